# The licence, written once, in LICENSE, read at configure time for what
# states it elsewhere: its name (its first line, "MIT License"), its
# copyright line's years and holder, and its terms. Debian's copyright file,
# the Windows program's version block and the zips' READMEs are configured
# from these. Included by the top-level CMakeLists.txt.
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license_text)
string(REGEX MATCH "^[^\n]*" SZEGMENS_LICENSE_NAME "${license_text}")
# "2026 The szegmens authors": the years and the holder, as Debian's
# Copyright field takes them.
if(NOT license_text MATCHES "\nCopyright \\(c\\) ([^\n]*)")
    message(FATAL_ERROR "${license_file} has no line 'Copyright (c) YEARS HOLDER'")
endif()
set(SZEGMENS_COPYRIGHT "${CMAKE_MATCH_1}")
# The terms, what follows the copyright line, in Debian's form: each line
# indented, each blank line a lone point.
string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" license_terms "${license_text}")
string(STRIP "${license_terms}" license_terms)
string(REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REPLACE "\n" "\n " SZEGMENS_LICENSE_TERMS " ${license_terms}")
