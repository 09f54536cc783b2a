# The executable and its bin/ folder go together under one prefix (for example /opt/tarnwick);
# the launcher, the icon and the polkit policy go where the desktop looks for them.
install(TARGETS tarnwick RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bin/ DESTINATION bin
        PATTERN ".keep" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tarnwick.svg
        DESTINATION /usr/share/icons/hicolor/scalable/apps)
install(CODE "
    set(exe \"\${CMAKE_INSTALL_PREFIX}/tarnwick\")
    configure_file(${CMAKE_SOURCE_DIR}/packaging/tarnwick.desktop.in
                   /usr/share/applications/tarnwick.desktop @ONLY)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/org.tarnwick.policy.in
                   /usr/share/polkit-1/actions/org.tarnwick.policy @ONLY)
    message(STATUS \"Installing: /usr/share/applications/tarnwick.desktop\")
    message(STATUS \"Installing: /usr/share/polkit-1/actions/org.tarnwick.policy\")
")
