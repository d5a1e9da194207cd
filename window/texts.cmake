# The window's texts, written once, in window/texts.h, read at configure
# time for everything that is not C++: each
#   inline constexpr char kName[] = "...";   (UTF-8, no escapes)
#   inline constexpr int kName = N;
# becomes the variable SZEGMENS_TEXT_kName, which the resources and the
# zips' READMEs are configured from, and a member of texts.json in the build
# folder (SZEGMENS_TEXTS_JSON), `{"kName": value, ...}` in UTF-8, which every
# test, script and benchmark that needs a text reads, through the
# environment variable SZEGMENS_TEXTS. A text added to texts.h is there
# with no other edit; a line of another form stops the configure step.
# Included by the top-level CMakeLists.txt; a change of texts.h configures
# the build anew.
set(texts_h ${PROJECT_SOURCE_DIR}/window/texts.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${texts_h})
file(STRINGS ${texts_h} texts_lines ENCODING UTF-8 REGEX "^inline constexpr ")
set(texts_json "")
foreach(line IN LISTS texts_lines)
    if(line MATCHES "^inline constexpr char (k[A-Za-z0-9]+)\\[\\] = \"([^\"\\\\]*)\";$")
        # No quote, backslash or tab: the text is a JSON string as it is.
        string(FIND "${CMAKE_MATCH_2}" "\t" tab)
        if(NOT tab EQUAL -1)
            message(FATAL_ERROR "${texts_h}: ${CMAKE_MATCH_1} holds a tab")
        endif()
        set(value "\"${CMAKE_MATCH_2}\"")
    elseif(line MATCHES "^inline constexpr int (k[A-Za-z0-9]+) = (-?[0-9]+);$")
        set(value "${CMAKE_MATCH_2}")
    else()
        message(FATAL_ERROR "${texts_h}: a line that is neither "
            "'inline constexpr char kName[] = \"...\";' (UTF-8 with no escapes) nor "
            "'inline constexpr int kName = N;': ${line}\n"
            "Everything that is not C++ reads the texts from those lines (window/texts.cmake).")
    endif()
    set(name ${CMAKE_MATCH_1})
    set(SZEGMENS_TEXT_${name} "${CMAKE_MATCH_2}")
    if(NOT texts_json STREQUAL "")
        string(APPEND texts_json ",\n")
    endif()
    string(APPEND texts_json "  \"${name}\": ${value}")
endforeach()
if(NOT DEFINED SZEGMENS_TEXT_kTitle)
    message(FATAL_ERROR "${texts_h} has no kTitle: the window's title")
endif()
set(SZEGMENS_TEXTS_JSON ${PROJECT_BINARY_DIR}/window/texts.json)
set(texts_json "{\n${texts_json}\n}\n")
# Written only when it changes.
set(written "")
if(EXISTS ${SZEGMENS_TEXTS_JSON})
    file(READ ${SZEGMENS_TEXTS_JSON} written)
endif()
if(NOT written STREQUAL texts_json)
    file(WRITE ${SZEGMENS_TEXTS_JSON} "${texts_json}")
endif()
