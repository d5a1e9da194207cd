# The Windows program's resources and its package, checked once the
# program's target is there. Included by CMakeLists.txt in Windows builds.

find_program(OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)
find_program(WRESTOOL wrestool REQUIRED)

# The headers, imports and resources of szegmens.exe, read on the host.
add_test(NAME program_exe
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_exe.sh
            $<TARGET_FILE:szegmens> ${SZEGMENS_ICO} ${SZEGMENS_MANIFEST})

# The same resources as Windows reads them, under Wine.
add_executable(tst_exeresources tst_exeresources.cpp)
target_link_libraries(tst_exeresources PRIVATE layout GTest::gtest_main version)
# utf16.h: the window's texts made UTF-16 as Windows makes them.
target_include_directories(tst_exeresources PRIVATE ${PROJECT_SOURCE_DIR}/tests/window/win32)
target_compile_definitions(tst_exeresources PRIVATE UNICODE _UNICODE
    SZEGMENS_EXE="Z:$<TARGET_FILE:szegmens>")
add_dependencies(tst_exeresources szegmens)
add_wine_test(NAME exe_resources COMMAND tst_exeresources)

# The zip a user downloads, made and unpacked.
find_program(UNZIP unzip REQUIRED)
add_test(NAME zip_package
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/check_zip.sh ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}
            $<TARGET_FILE:szegmens> ${SZEGMENS_VERSION_TEXT})
set_tests_properties(zip_package PROPERTIES
    ENVIRONMENT CPACK=${CMAKE_CPACK_COMMAND} TIMEOUT 120)
