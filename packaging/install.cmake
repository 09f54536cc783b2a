# Two ways to install, both honouring DESTDIR.
#
# cmake --install (make install PREFIX=/opt/tarnwick): the executables and their bin/ folder
# together under the prefix (the program finds bin/ beside itself), the desktop's files
# (launcher entry, icons, polkit policy, AppStream data, man page, completion) under /usr/share.
#
# make package (packaging/package.cmake): the executables in /usr/lib/tarnwick, whose bin/ is a
# link to /var/lib/tarnwick, where everything the program changes lives (options, backups,
# add-ons, failed-attempts log, registry). The files the package brings (language files, sound,
# default options) are in /usr/share/tarnwick and linked into /var/lib/tarnwick. A remove
# leaves /var/lib/tarnwick to the user; only a purge deletes it (packaging/debian/).

find_program(RSVG_CONVERT rsvg-convert)
find_program(SCDOC scdoc)
set(TARNWICK_ICON_SIZES 16 24 32 48 64 128 256)
set(packaging ${CMAKE_SOURCE_DIR}/packaging)
set(staged ${CMAKE_BINARY_DIR}/packaging)

# Icons in the hicolor sizes, rendered from the one drawing.
set(rendered_icons)
if(RSVG_CONVERT)
    foreach(size ${TARNWICK_ICON_SIZES})
        set(png ${staged}/icons/${size}x${size}/tarnwick.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${staged}/icons/${size}x${size}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${packaging}/tarnwick.svg
            DEPENDS ${packaging}/tarnwick.svg VERBATIM)
        list(APPEND rendered_icons ${png})
    endforeach()
else()
    message(WARNING "rsvg-convert not found (package librsvg2-bin): only the scalable icon is installed")
endif()

# The man page, from its scdoc source, compressed as Debian keeps man pages.
set(man_page ${staged}/tarnwick-cli.1.gz)
if(SCDOC)
    add_custom_command(OUTPUT ${man_page}
        COMMAND sh -c "${SCDOC} < '${packaging}/tarnwick-cli.1.scd' | gzip -9n > '${man_page}'"
        DEPENDS ${packaging}/tarnwick-cli.1.scd VERBATIM)
else()
    message(WARNING "scdoc not found (package scdoc): the man page is not built")
    set(man_page)
endif()
add_custom_target(tarnwick_desktop_files ALL DEPENDS ${rendered_icons} ${man_page})

# Links of the package layout, made here and installed as links.
file(MAKE_DIRECTORY ${staged}/links/lng ${staged}/links/res)
file(CREATE_LINK /var/lib/tarnwick ${staged}/links/bin SYMBOLIC)
file(CREATE_LINK ../lib/tarnwick/tarnwick ${staged}/links/tarnwick SYMBOLIC)
file(CREATE_LINK ../lib/tarnwick/tarnwick-cli ${staged}/links/tarnwick-cli SYMBOLIC)
file(GLOB shipped_languages RELATIVE ${CMAKE_SOURCE_DIR}/bin/lng ${CMAKE_SOURCE_DIR}/bin/lng/*)
foreach(f ${shipped_languages})
    file(CREATE_LINK /usr/share/tarnwick/lng/${f} ${staged}/links/lng/${f} SYMBOLIC)
endforeach()
file(GLOB shipped_resources RELATIVE ${CMAKE_SOURCE_DIR}/bin/res ${CMAKE_SOURCE_DIR}/bin/res/*)
foreach(f ${shipped_resources})
    file(CREATE_LINK /usr/share/tarnwick/res/${f} ${staged}/links/res/${f} SYMBOLIC)
endforeach()

# The executables: in the prefix (cmake --install) or in /usr/lib/tarnwick (the package's
# prefix).
install(TARGETS tarnwick tarnwick-cli RUNTIME DESTINATION . COMPONENT program)

# bin/ beside them, as a folder of its own (cmake --install only).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bin/ DESTINATION bin COMPONENT data
        PATTERN ".keep" EXCLUDE)

# The desktop's files. The launcher entry and the policy name the installed executable, which
# is only known at install time (cmake --install --prefix).
install(CODE "
    set(exe \"\${CMAKE_INSTALL_PREFIX}/tarnwick\")
    configure_file(${packaging}/tarnwick.desktop.in ${staged}/tarnwick.desktop @ONLY)
    configure_file(${packaging}/org.tarnwick.policy.in ${staged}/org.tarnwick.policy @ONLY)
" COMPONENT desktop)
install(FILES ${staged}/tarnwick.desktop DESTINATION /usr/share/applications COMPONENT desktop)
install(FILES ${staged}/org.tarnwick.policy DESTINATION /usr/share/polkit-1/actions
        COMPONENT desktop)
install(FILES ${packaging}/org.tarnwick.Tarnwick.metainfo.xml DESTINATION /usr/share/metainfo
        COMPONENT desktop)
install(FILES ${packaging}/tarnwick.svg DESTINATION /usr/share/icons/hicolor/scalable/apps
        COMPONENT desktop)
foreach(size ${TARNWICK_ICON_SIZES})
    if(RSVG_CONVERT)
        install(FILES ${staged}/icons/${size}x${size}/tarnwick.png
                DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps COMPONENT desktop)
    endif()
endforeach()
if(man_page)
    install(FILES ${man_page} DESTINATION /usr/share/man/man1 COMPONENT desktop)
endif()
install(FILES ${packaging}/tarnwick-cli.bash-completion DESTINATION
        /usr/share/bash-completion/completions RENAME tarnwick-cli COMPONENT desktop)

# The package layout (make package only).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/bin/lng ${CMAKE_SOURCE_DIR}/bin/res
        DESTINATION /usr/share/tarnwick COMPONENT layout EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_SOURCE_DIR}/bin/options.ini DESTINATION /usr/share/tarnwick
        COMPONENT layout EXCLUDE_FROM_ALL)
install(FILES ${staged}/links/bin DESTINATION /usr/lib/tarnwick COMPONENT layout
        EXCLUDE_FROM_ALL)
install(FILES ${staged}/links/tarnwick ${staged}/links/tarnwick-cli DESTINATION /usr/bin
        COMPONENT layout EXCLUDE_FROM_ALL)
install(DIRECTORY ${staged}/links/lng ${staged}/links/res DESTINATION /var/lib/tarnwick
        COMPONENT layout EXCLUDE_FROM_ALL)

include(${packaging}/package.cmake)
