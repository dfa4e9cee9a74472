cmake_policy(VERSION 3.25)
# The include layering, checked on the sources: cmake -DROOT=<repository> -P IncludeCheck.cmake
# - nothing outside app/ includes a header of app/;
# - inside mainwindow/, the components the window wires (the memo panel, the settings panel, the
#   reminder bars, the weather feed) include neither the window's header nor each other's; only the
#   window includes theirs. The small widgets and icons of the folder are shared by all.
set(components MemoPanel SettingsPanel ReminderBars WeatherFeed)
set(failures "")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/core/* ${ROOT}/storage/* ${ROOT}/calendar/* ${ROOT}/net/* ${ROOT}/weather/* ${ROOT}/monthview/* ${ROOT}/platform/*
  ${ROOT}/mainwindow/* ${ROOT}/dialogs/* ${ROOT}/pic/* ${ROOT}/fuzz/*)
list(FILTER sources INCLUDE REGEX "\\.(h|cpp|in)$")
foreach(source IN LISTS sources)
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(stem ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    if(header MATCHES "^app/")
      list(APPEND failures "${source} includes ${header}")
    endif()
    if(folder STREQUAL "mainwindow" AND NOT stem STREQUAL "Frm_ToolBar")
      get_filename_component(included ${header} NAME_WE)
      if(header MATCHES "^mainwindow/" AND NOT included STREQUAL stem
         AND (included STREQUAL "Frm_ToolBar" OR included IN_LIST components))
        list(APPEND failures "${source} includes ${header}")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "include layering holds in ${ROOT}")
