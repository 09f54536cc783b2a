# make package: tarnwick_<version>_<arch>.deb, built by CPack from the install rules of
# install.cmake (the executables, the desktop's files and the package layout; not the bin/
# folder, which the package lays out in /usr/share/tarnwick and /var/lib/tarnwick).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tarnwick maintainers <maintainers@tarnwick.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hosts file manager: block, boost and redirect domains")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnwick manages the system's hosts file from a window and from the command line\n(tarnwick-cli): it blocks and unblocks domains, pins a domain to the address it\nresolves to now, redirects one domain to another, edits the whole file and keeps\nbackups. It stays quick with million-line block lists.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr/lib/tarnwick)
# Files also go to /usr/share, /usr/bin and /var/lib: staged through DESTDIR.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr/lib/tarnwick)
# One package of these components: not "data", the bin/ folder of a prefix install.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};tarnwick;program;/" "${CMAKE_BINARY_DIR};tarnwick;desktop;/"
    "${CMAKE_BINARY_DIR};tarnwick;layout;/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION admin)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries found by SHLIBDEPS do not name: ping for the address lookup, and the SVG
# plugins that draw the window's pictures. pkexec starts the window as root; Liberation Sans
# stands in for Arial; Qt's translations put its standard buttons and dialogs in the chosen
# language.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "iputils-ping, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "pkexec, fonts-liberation2, x11-xserver-utils, xdg-utils, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_SOURCE_DIR}/packaging/debian/postinst;${CMAKE_SOURCE_DIR}/packaging/debian/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
