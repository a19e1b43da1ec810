# Run by `cmake --install` after the program is in place: makes the master archive and the icon,
# writes the desktop entry naming the installed program, and installs the three. Each prefix has
# a staging folder of its own, removed afterwards: installs into several prefixes at once (the
# tests install into temporary ones) never write the same files.
string(SHA1 _orb_prefix_key "${CMAKE_INSTALL_PREFIX}")
set(ORB_INSTALL_STAGING "${ORB_INSTALL_STAGING}/${_orb_prefix_key}")
file(MAKE_DIRECTORY "${ORB_INSTALL_STAGING}")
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
file(REMOVE_RECURSE "${ORB_INSTALL_STAGING}")
