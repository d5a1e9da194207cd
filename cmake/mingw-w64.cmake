# Cross-building the Windows program on Debian with MinGW-w64, 64-bit.
# The posix thread model compiler: GoogleTest needs std::mutex, which the
# win32 thread model lacks. Everything links statically, so the program
# needs no DLL of the compiler's beside it. Test programs run under Wine
# through wine-run, which the build writes (cmake/WineTests.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)
# CMake guesses the binutils from the compiler's name, which the -posix
# ending defeats: name them.
set(CMAKE_AR ${mingw_prefix}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_prefix}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${mingw_prefix}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${mingw_prefix}-objdump CACHE FILEPATH "")

# Libraries and headers from the MinGW tree only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libstdc++, libgcc and winpthread linked into every executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
