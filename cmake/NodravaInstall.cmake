# What `cmake --install` puts where, and the Debian package `cpack -G DEB`
# builds from it.
include(GNUInstallDirs)

set(NODRAVA_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

foreach(program nodrava nodrava-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The user guide, which the Help menu opens, and the example schedule.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/help/ DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/nodrava)
install(FILES ${PROJECT_SOURCE_DIR}/examples/office-building.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/nodrava/examples)

if(TARGET nodrava)
  install(FILES ${NODRAVA_PACKAGING}/nodrava.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${NODRAVA_PACKAGING}/nodrava-mime.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages
          RENAME nodrava.xml)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${NODRAVA_PACKAGING}/icons/nodrava-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps RENAME nodrava.png)
  endforeach()
endif()

if(TARGET nodrava-cli)
  set(NODRAVA_CLI_MAN ${PROJECT_BINARY_DIR}/man/nodrava-cli.1)
  add_custom_command(OUTPUT ${NODRAVA_CLI_MAN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:nodrava-cli> -DOUT=${NODRAVA_CLI_MAN}
            -DVERSION=${PROJECT_VERSION} -DGUIDE=${CMAKE_INSTALL_FULL_DATAROOTDIR}/doc/nodrava -P ${PROJECT_SOURCE_DIR}/cmake/CliManPage.cmake
    DEPENDS nodrava-cli ${PROJECT_SOURCE_DIR}/cmake/CliManPage.cmake
    COMMENT "Writing the manual page of nodrava-cli")
  add_custom_target(nodrava_cli_man ALL DEPENDS ${NODRAVA_CLI_MAN})
  install(FILES ${NODRAVA_CLI_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# cpack -G DEB: the dependencies are the Debian packages of the shared
# libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_PACKAGE_NAME nodrava)
set(CPACK_PACKAGE_VENDOR "Trevask")
set(CPACK_PACKAGE_CONTACT "Trevask <support@trevask.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reads the logic of a project schedule saved as Project XML")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Traces forward and backward through a schedule's dependencies, retrieves its\nmajor events, computes the total slack against their target dates and reports\nredundant links; with its own schedule window and a command-line program.")
set(CPACK_STRIP_FILES ON)
include(CPack)
