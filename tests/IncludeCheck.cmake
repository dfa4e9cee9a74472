cmake_policy(VERSION 3.25)
# The include layering, checked on the sources: cmake -DROOT=<repository> -P IncludeCheck.cmake
# - a source folder includes headers of its own folder and of the folders listed for it below, nothing
#   else; a folder that holds sources and is not listed fails too, so a new folder is placed on purpose;
# - inside mainwindow/, the components the window wires (the memo panel, the settings panel, the
#   reminder bars, the weather feed) include neither the window's header nor each other's; only the
#   window includes theirs. The small widgets and icons of the folder are shared by all.
# The same table, in words, is the README's "Layout".
set(below_windows core storage calendar net weather holidays ical monthview platform dialogs)
set(may_core "")
set(may_calendar core)
set(may_storage core)
set(may_net core)
set(may_weather net core)
set(may_holidays net calendar core)
set(may_ical calendar storage core)
set(may_monthview calendar holidays core)
set(may_platform core)
set(may_dialogs platform storage calendar core)
set(may_mainwindow ${below_windows})
set(may_app ${below_windows} mainwindow)
set(may_pic core)
set(may_fuzz ${below_windows})
set(may_bench ${below_windows} mainwindow tests) # tests: the one way into the window, tests/support
set(folders core calendar storage net weather holidays ical monthview platform dialogs mainwindow app pic fuzz bench)
# Folders that hold no program sources of a layer: the tests, the generators, the package, build trees.
set(outside tests tools packaging scripts)

set(components MemoPanel SettingsPanel ReminderBars WeatherFeed)
set(failures "")

set(sources "")
file(GLOB children RELATIVE ${ROOT} LIST_DIRECTORIES true ${ROOT}/*)
foreach(top IN LISTS children)
  if(NOT IS_DIRECTORY ${ROOT}/${top} OR top IN_LIST outside OR top MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${top}/*.h ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.h.in)
  if(found AND NOT top IN_LIST folders)
    list(APPEND failures "${top}/ holds sources but has no place in the layering table")
  else()
    list(APPEND sources ${found})
  endif()
endforeach()

foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" top "${source}")
  file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  get_filename_component(stem ${source} NAME_WE)
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
    string(REGEX MATCH "^[^/]+" target "${header}")
    if(NOT header MATCHES "/" OR target STREQUAL top)
      # A header of the own folder, or one beside the source.
    elseif(NOT target IN_LIST may_${top})
      list(JOIN may_${top} ", " allowed)
      list(APPEND failures "${source} includes ${header}: ${top}/ may include only its own folder and: ${allowed}")
    endif()
    if(top STREQUAL "mainwindow" AND NOT stem STREQUAL "Frm_ToolBar" AND target STREQUAL "mainwindow")
      get_filename_component(included ${header} NAME_WE)
      if(NOT included STREQUAL stem AND (included STREQUAL "Frm_ToolBar" OR included IN_LIST components))
        list(APPEND failures "${source} includes ${header}: the window's components speak through signals")
      endif()
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
message(STATUS "include layering holds in ${ROOT}")
