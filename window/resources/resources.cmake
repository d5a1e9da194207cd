# The program's resources, included by window/CMakeLists.txt after the
# program's target: its icon, made at build time from szegmens.svg, its
# version as shown, the Windows resource script and application manifest,
# and, on Linux, the desktop entry, the AppStream metainfo, the manual page,
# the licence and changelog as Debian reads them; their install rules.

# The window's title, written once, in window/texts.h (window/texts.cmake
# reads it): the resource script, the desktop entry and the metainfo take
# it from there, so a change to it configures them anew.
set(SZEGMENS_TITLE "${SZEGMENS_TEXT_kTitle}")
# As XML text, for the metainfo.
string(REPLACE "&" "&amp;" SZEGMENS_TITLE_XML "${SZEGMENS_TITLE}")
string(REPLACE "<" "&lt;" SZEGMENS_TITLE_XML "${SZEGMENS_TITLE_XML}")
string(REPLACE ">" "&gt;" SZEGMENS_TITLE_XML "${SZEGMENS_TITLE_XML}")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IMAGEMAGICK_CONVERT convert REQUIRED) # used by make-ico
find_program(ICOTOOL icotool REQUIRED) # used by make-ico

set(icon_svg ${CMAKE_CURRENT_LIST_DIR}/szegmens.svg)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icons)
set(icon_ico ${CMAKE_CURRENT_BINARY_DIR}/szegmens.ico)
set(manifest ${CMAKE_CURRENT_LIST_DIR}/szegmens.exe.manifest)

# The Windows icon. Made on every platform: the tests read it.
add_custom_command(OUTPUT ${icon_ico}
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/make-ico ${icon_svg} ${icon_ico}
    DEPENDS ${icon_svg} ${CMAKE_CURRENT_LIST_DIR}/make-ico
    COMMENT "Making the Windows icon"
    VERBATIM)
add_custom_target(szegmens_ico ALL DEPENDS ${icon_ico})

# The manifest, the icon and the version block of the Windows program; the
# script names the icon and the manifest by their paths.
set(SZEGMENS_ICO ${icon_ico})
set(SZEGMENS_MANIFEST ${manifest})
configure_file(${CMAKE_CURRENT_LIST_DIR}/szegmens.rc.in ${CMAKE_CURRENT_BINARY_DIR}/szegmens.rc
    @ONLY)

# What the tests read, in the scope of the top-level CMakeLists.txt.
set(SZEGMENS_ICO ${icon_ico} PARENT_SCOPE)
set(SZEGMENS_RC ${CMAKE_CURRENT_BINARY_DIR}/szegmens.rc PARENT_SCOPE)
set(SZEGMENS_MANIFEST ${manifest} PARENT_SCOPE)

if(WIN32)
    # Compiled into the program, as UTF-8 (code page 65001) so that the
    # title's "ó" survives. The program is a GUI program: no console.
    if(TARGET szegmens)
        set(rc ${CMAKE_CURRENT_BINARY_DIR}/szegmens.rc)
        target_sources(szegmens PRIVATE ${rc})
        set_source_files_properties(${rc} TARGET_DIRECTORY szegmens PROPERTIES
            OBJECT_DEPENDS "${icon_ico};${manifest}"
            COMPILE_OPTIONS --codepage=65001)
        add_dependencies(szegmens szegmens_ico)
        set_target_properties(szegmens PROPERTIES WIN32_EXECUTABLE ON)
        # Unzipped beside the README: the one file a user needs.
        install(TARGETS szegmens RUNTIME DESTINATION .)
    endif()
    return()
endif()

# Full-colour PNGs for the desktop's icon theme, and the same images as
# raw RGBA bytes for the window.
set(icon_sizes 16 32 48)
set(icon_pngs "")
set(icon_rgbas "")
foreach(size IN LISTS icon_sizes)
    add_custom_command(OUTPUT ${icon_dir}/${size}.png
        COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
        COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${icon_dir}/${size}.png ${icon_svg}
        DEPENDS ${icon_svg}
        COMMENT "Rendering the ${size} px icon"
        VERBATIM)
    add_custom_command(OUTPUT ${icon_dir}/${size}.rgba
        COMMAND ${IMAGEMAGICK_CONVERT} ${icon_dir}/${size}.png -depth 8 RGBA:${icon_dir}/${size}.rgba
        DEPENDS ${icon_dir}/${size}.png
        COMMENT "Unpacking the ${size} px icon"
        VERBATIM)
    list(APPEND icon_pngs ${icon_dir}/${size}.png)
    list(APPEND icon_rgbas ${icon_dir}/${size}.rgba)
endforeach()
add_custom_target(szegmens_icon_pngs ALL DEPENDS ${icon_pngs})

# The icon, the version and the desktop entry name for the program's
# QApplication. The window's icon is raw RGBA, uncompressed in the program,
# which Qt takes as it is: no image to decode, and so no image plugin, no
# PNG decoder and no inflating of a compressed resource, which cost
# instructions and, done once the window has drawn its first frame, peak
# memory.
qt_add_library(programresources STATIC
    ${CMAKE_CURRENT_LIST_DIR}/programresources.cpp
    ${CMAKE_CURRENT_LIST_DIR}/programresources.h
)
qt_add_resources(programresources icons PREFIX /icons BASE ${icon_dir} FILES ${icon_rgbas}
    OPTIONS --no-compress)
string(REPLACE ";" "," icon_size_list "${icon_sizes}")
target_compile_definitions(programresources PRIVATE
    SZEGMENS_VERSION_TEXT="${SZEGMENS_VERSION_TEXT}"
    SZEGMENS_APP_ID="${SZEGMENS_APP_ID}"
    SZEGMENS_ICON_SIZES=${icon_size_list})
target_include_directories(programresources PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(programresources PUBLIC Qt6::Widgets)
target_link_libraries(szegmens PRIVATE programresources)

find_program(GZIP gzip REQUIRED)

# The manual page and the changelog, compressed as Debian ships them: at
# the highest level, without the time of compression in the header.
configure_file(${CMAKE_CURRENT_LIST_DIR}/szegmens.1.in ${CMAKE_CURRENT_BINARY_DIR}/szegmens.1 @ONLY)
set(SZEGMENS_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/szegmens.1 PARENT_SCOPE)
set(doc_gz "")
foreach(doc szegmens.1 changelog)
    if(doc STREQUAL changelog)
        set(doc_source ${CMAKE_CURRENT_LIST_DIR}/${doc})
    else()
        set(doc_source ${CMAKE_CURRENT_BINARY_DIR}/${doc})
    endif()
    add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
        COMMAND ${GZIP} -9nc ${doc_source} > ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
        DEPENDS ${doc_source}
        COMMENT "Compressing ${doc}"
        VERBATIM)
    list(APPEND doc_gz ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz)
endforeach()
add_custom_target(szegmens_docs ALL DEPENDS ${doc_gz})

# The copyright file in Debian's machine-readable format, with the terms of
# the licence in LICENSE (cmake/license.cmake reads them).
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)

# The desktop entry and the metainfo, under the names they are installed as.
set(desktop_file ${CMAKE_CURRENT_BINARY_DIR}/${SZEGMENS_APP_ID}.desktop)
set(metainfo_file ${CMAKE_CURRENT_BINARY_DIR}/${SZEGMENS_APP_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${SZEGMENS_APP_ID}.desktop.in ${desktop_file} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${SZEGMENS_APP_ID}.metainfo.xml.in ${metainfo_file} @ONLY)
set(SZEGMENS_DESKTOP_FILE ${desktop_file} PARENT_SCOPE)
set(SZEGMENS_METAINFO_FILE ${metainfo_file} PARENT_SCOPE)

# The program, its menu entry, its icons in the hicolor theme, its
# AppStream metainfo, its manual page, copyright file and changelog.
include(GNUInstallDirs)
install(TARGETS szegmens RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# An install with --strip, as the package's is, also drops what Debian's
# own stripping drops: the compilers' notes in .comment and .note.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/szegmens\"
            COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/szegmens.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${metainfo_file}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48)
    install(FILES ${icon_dir}/${size}.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
        RENAME ${SZEGMENS_APP_ID}.png)
endforeach()
install(FILES ${icon_svg}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME ${SZEGMENS_APP_ID}.svg)
