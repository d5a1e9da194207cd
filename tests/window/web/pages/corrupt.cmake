# Test only: a copy of the page's script whose embedded module is no
# WebAssembly: its first bytes, the magic word "\0asm", made "\0asn".
#   cmake -DIN=szegmens.js -DOUT=szegmens-corrupt.js -P corrupt.cmake
file(READ ${IN} script)
string(FIND "${script}" "base64,AGFzbQ" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${IN} carries no module in a data: URL")
endif()
string(REPLACE "base64,AGFzbQ" "base64,AGFzbg" script "${script}")
file(WRITE ${OUT} "${script}")
