# Installation into the standard freedesktop places, and a Debian package through CPack.
include(GNUInstallDirs)

install(TARGETS lunaro RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (the package's) also drops the compilers' notes, as Debian's dh_strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/lunaro\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lunaro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lunaro.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME io.github.lunaro.lunaro.metainfo.xml)
foreach(size 16 32 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/assets/icon/lunaro-${size}.png)
  if(EXISTS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME lunaro.png)
  endif()
endforeach()
# The manual page and the changelog compressed as Debian keeps them (gzip -9n: no name, no time,
# so the same text gives the same bytes); the copyright file in Debian's machine-readable form.
find_program(LUNARO_GZIP gzip REQUIRED)
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/lunaro)
foreach(doc lunaro.1 changelog)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
                     COMMAND ${LUNARO_GZIP} -9n -c ${PROJECT_SOURCE_DIR}/packaging/${doc}
                             > ${PROJECT_BINARY_DIR}/packaging/${doc}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${doc} VERBATIM)
endforeach()
add_custom_target(lunaro_docs ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/lunaro.1.gz
                                          ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/lunaro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lunaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Lunaro developers <lunaro-devel@lunaro.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Moon phases, rise and set times and good fishing days")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lunaro shows a photograph of the Moon in the phase of a chosen day, lists the\n"
    "days of new moon, first quarter, full moon and last quarter of the month and\n"
    "marks the good fishing days in a month calendar. For a place chosen on a world\n"
    "map or from coordinate lists it shows moonrise, moonset, sunrise and sunset in\n"
    "the chosen time zone. The calendar shows the German public holidays, and the\n"
    "program lives in the notification area with an icon of the day's phase.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/lunaro/lunaro")
# The package carries the program without its debug symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's font; the shared libraries' packages follow from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
# Qt's Wayland platform is a plugin, which the library dependencies do not bring: a Wayland session
# needs it.
string(APPEND CPACK_DEBIAN_PACKAGE_RECOMMENDS ", qt6-wayland")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
