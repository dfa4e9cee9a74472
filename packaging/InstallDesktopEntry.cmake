# Runs at install time: writes the launcher for the installed paths and installs it next to the
# executable, and with ALMANOVA_INSTALL_MENU_ENTRY also into the user's application menu.

# A path as one quoted argument of an Exec line: the quoting escapes of a desktop entry, then the
# escapes of its string values, and "%" doubled so it is no field code.
function(almanova_quoted_exec path out)
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${path}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

if(CMAKE_INSTALL_PREFIX MATCHES "[\r\n]")
  message(FATAL_ERROR "The install prefix holds a line break, which a launcher cannot name")
endif()
get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
almanova_quoted_exec("${prefix}/Almanova" ALMANOVA_DESKTOP_EXEC)
string(REPLACE "\\" "\\\\" ALMANOVA_DESKTOP_ICON "${prefix}/almanova.svg")
configure_file("${ALMANOVA_DESKTOP_TEMPLATE}" "${ALMANOVA_DESKTOP_FILE}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}" TYPE FILE FILES "${ALMANOVA_DESKTOP_FILE}")

if(ALMANOVA_INSTALL_MENU_ENTRY)
  set(data_home "$ENV{XDG_DATA_HOME}")
  if(NOT IS_ABSOLUTE "${data_home}")
    if(NOT IS_ABSOLUTE "$ENV{HOME}")
      message(FATAL_ERROR "No application menu folder: neither XDG_DATA_HOME nor HOME is an absolute path")
    endif()
    set(data_home "$ENV{HOME}/.local/share")
  endif()
  file(INSTALL DESTINATION "${data_home}/applications" TYPE FILE FILES "${ALMANOVA_DESKTOP_FILE}")
endif()
