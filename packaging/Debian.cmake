# The Debian package: cmake --build <dir> --target package gives almanova_<version>_<arch>.deb with the
# files of the install component "deb" under /usr. Its dependencies come from the shared libraries the
# program links (dpkg-shlibdeps).

set(ALMANOVA_DESKTOP_EXEC almanova)
set(ALMANOVA_DESKTOP_ICON almanova)
configure_file(almanova.desktop.in ${CMAKE_CURRENT_BINARY_DIR}/deb/almanova.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/deb/almanova.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES almanova.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT deb EXCLUDE_FROM_ALL)

# Debian wants a copyright file and a compressed changelog and manual page, compressed reproducibly.
find_program(ALMANOVA_GZIP gzip REQUIRED)
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/deb)
add_custom_command(
  OUTPUT ${doc_dir}/changelog.gz ${doc_dir}/almanova.1.gz
  COMMAND ${ALMANOVA_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${doc_dir}/changelog.gz
  COMMAND ${ALMANOVA_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/almanova.1 > ${doc_dir}/almanova.1.gz
  DEPENDS changelog almanova.1
  VERBATIM)
add_custom_target(almanova_deb_docs ALL DEPENDS ${doc_dir}/changelog.gz ${doc_dir}/almanova.1.gz)
install(FILES copyright ${doc_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/almanova
        COMPONENT deb EXCLUDE_FROM_ALL)
install(FILES ${doc_dir}/almanova.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT deb EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Almanova;deb;/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_NAME almanova)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Almanova Studio")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop month calendar with lunar dates, festivals and memos")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A small see-through window at the edge of the screen shows one month
with the Chinese lunar date or festival under every day, your own festivals,
day memos, a year plan, time-stamped notes and the weather of the next days.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Almanova Studio <packages@almanova.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://almanova.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The keyring library the keyring client loads at run time, which the shared-library scan cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsecret-1-0")
# Not shared libraries of the program: the Wayland platform for sessions without XWayland, the
# Song-style font the calendar is drawn in, Qt's translations of its own buttons and dialogs, and a
# keyring that keeps the database's key.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-wayland, fonts-noto-cjk, qt6-translations-l10n, gnome-keyring | kwalletmanager | keepassxc")
set(CPACK_STRIP_FILES ON)
include(CPack)
