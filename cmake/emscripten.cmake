# Building the page with Debian's emscripten: its own toolchain file, found
# through em-config so that no path of this machine is written down here or
# in the presets. Programs built for the tests run under node, the
# emulator. Debian's toolchain file points the install prefix into
# emscripten's own cache: the web preset sets a prefix of its own.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT
    OUTPUT_VARIABLE emscripten_root
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE em_config_status)
if(NOT em_config_status EQUAL 0 OR NOT EXISTS "${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
    message(FATAL_ERROR "em-config does not name an emscripten with its CMake toolchain file "
                        "(is Debian's emscripten installed?)")
endif()

# The emulator: emscripten's output of this version loads its .wasm with
# node's fetch() when node has one, which fails on a file path; without it,
# it reads the file. Set before the toolchain file, which keeps a set one.
find_program(NODE_JS_EXECUTABLE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${NODE_JS_EXECUTABLE};--no-experimental-fetch"
    CACHE STRING "How programs built for the browser run on the build machine")

include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# emcc's optimiser runs under node and needs Debian's acorn, which a node
# from elsewhere than Debian does not find by itself.
foreach(modules IN ITEMS /usr/share/nodejs /usr/lib/nodejs)
    if(EXISTS ${modules}/acorn/package.json)
        set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${modules})
        break()
    endif()
endforeach()
