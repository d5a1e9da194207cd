# Running the Windows build's tests under Wine. Included by the top-level
# CMakeLists.txt in Windows builds.
#
# ${CMAKE_BINARY_DIR}/wine-run PROGRAM.exe ARGS... runs a program in the
# build's Wine prefix; the toolchain file makes it the emulator, so a test
# whose command is an executable target runs under Wine. The `wine` test
# fixture (tests/wine/) starts the Xvfb and the wineserver these share and
# writes ${CMAKE_BINARY_DIR}/wine/env, which wine-run reads (a run of the
# tests beside the build's own puts its fixtures in SZEGMENS_FIXTURES_DIR
# instead).

find_program(WINE wine REQUIRED)
find_program(WINESERVER wineserver REQUIRED)
find_program(XVFB Xvfb REQUIRED)

configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)

# add_wine_test(NAME name COMMAND command args... [USES_DISPLAY] [TIMEOUT seconds])
# A test in the `wine` fixture, with a timeout (60 s unless given). A test
# that shows a window says USES_DISPLAY: such tests take turns on the
# fixture's one display. A command that is a target runs under Wine; a
# script gets the build folder and sources wine/env itself. Each runs in the
# POSIX locale (SZEGMENS_POSIX_LOCALE, tests/CMakeLists.txt): Wine gets its
# locale from the fixture.
function(add_wine_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "USES_DISPLAY" "NAME;TIMEOUT" "COMMAND")
    if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "add_wine_test(NAME name COMMAND command... [USES_DISPLAY] [TIMEOUT s])")
    endif()
    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT 60)
    endif()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set_tests_properties(${arg_NAME} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT ${arg_TIMEOUT}
        ENVIRONMENT_MODIFICATION "${SZEGMENS_POSIX_LOCALE}")
    if(arg_USES_DISPLAY)
        set_tests_properties(${arg_NAME} PROPERTIES RESOURCE_LOCK wine_display)
    endif()
endfunction()
