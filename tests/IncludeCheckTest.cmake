cmake_policy(VERSION 3.25)
# The layering check checked: cmake -DCHECK=<IncludeCheck.cmake> -DWORK=<scratch folder> -P IncludeCheckTest.cmake
# Runs the check on small trees: one that keeps every rule must pass, and each tree with one broken rule
# must fail and name the include that breaks it.

# tree <name> <file> <included header> [<file> <included header>...]
function(tree name)
  file(REMOVE_RECURSE ${WORK}/${name})
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs file header)
    file(WRITE ${WORK}/${name}/${file} "#pragma once\n#include \"${header}\"\n#include <QString>\n")
  endwhile()
endfunction()

function(run name expect_pass expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK}/${name} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_pass AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check refused the good tree ${name}:\n${err}")
  elseif(NOT expect_pass AND result EQUAL 0)
    message(FATAL_ERROR "the check passed the tree ${name}, which breaks a rule")
  elseif(NOT expect_pass AND NOT err MATCHES "${expected}")
    message(FATAL_ERROR "the check refused ${name} without naming \"${expected}\":\n${err}")
  endif()
endfunction()

# Every folder at its place, includes only downward, a component including a shared widget, a test, a
# generator and a build tree that include anything.
tree(good
  core/Text.h core/Clock.h
  calendar/Lunar.h core/Text.h
  holidays/HolidayStore.h calendar/Lunar.h
  monthview/DateGrid.h holidays/HolidayStore.h
  dialogs/Frm_Set.h storage/SqlLiteDB.h
  mainwindow/MemoPanel.h mainwindow/CaptionSlider.h
  mainwindow/Frm_ToolBar.h mainwindow/MemoPanel.h
  app/main.cpp mainwindow/Frm_ToolBar.h
  tests/core/TextTest.cpp app/DataMain.h
  tools/x/gen.cpp app/DataMain.h
  build/test/moc.cpp mainwindow/Frm_ToolBar.h)
run(good TRUE "")

# One broken rule per tree: the file, the header it includes, what the message must name.
set(cases
  "core_up|core/Text.cpp|mainwindow/Frm_ToolBar.h|core/Text.cpp includes mainwindow/Frm_ToolBar.h"
  "holidays_app|holidays/HolidayFeed.cpp|app/DataMain.h|holidays/HolidayFeed.cpp includes app/DataMain.h"
  "ical_app|ical/CalendarExport.h|app/DataMain.h|ical/CalendarExport.h includes app/DataMain.h"
  "monthview_db|monthview/DateGrid.cpp|storage/SqlLiteDB.h|monthview/DateGrid.cpp includes storage/SqlLiteDB.h"
  "dialogs_up|dialogs/Frm_Set.cpp|mainwindow/Icons.h|dialogs/Frm_Set.cpp includes mainwindow/Icons.h"
  "storage_side|storage/Settings.cpp|calendar/Lunar.h|storage/Settings.cpp includes calendar/Lunar.h"
  "component|mainwindow/MemoPanel.cpp|mainwindow/ReminderBars.h|mainwindow/MemoPanel.cpp includes mainwindow/ReminderBars.h"
  "window|mainwindow/WeatherFeed.cpp|mainwindow/Frm_ToolBar.h|mainwindow/WeatherFeed.cpp includes mainwindow/Frm_ToolBar.h"
  "new_folder|sync/Sync.cpp|core/Text.h|sync/ holds sources but has no place")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 file)
  list(GET fields 2 header)
  list(GET fields 3 expected)
  tree(${name} core/Clock.h core/Text.h ${file} ${header})
  run(${name} FALSE "${expected}")
endforeach()
message(STATUS "the layering check refuses each broken rule")
