# Run by `cmake --install` after the program is in place: makes the master archive and the icon,
# writes the desktop entry naming the installed program, and installs the three.
execute_process(COMMAND "${ORB_INSTALL_TOOL}" "${ORB_INSTALL_DATA}" "${ORB_INSTALL_STAGING}" RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make-install-files could not make the installed files (${made})")
endif()
set(ORB_PROGRAM "${CMAKE_INSTALL_PREFIX}/lib/orbalith/Orbalith")
configure_file("${ORB_INSTALL_DESKTOP_ENTRY}" "${ORB_INSTALL_STAGING}/orbalith.desktop" @ONLY)
file(INSTALL "${ORB_INSTALL_STAGING}/Data.ZIP" DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/orbalith")
file(INSTALL "${ORB_INSTALL_STAGING}/orbalith.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
file(INSTALL "${ORB_INSTALL_STAGING}/orbalith.png"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/128x128/apps")
