# Test only: a copy of the page's script whose embedded module is no
# WebAssembly: its first bytes, the magic word "\0asm", made "\0asn".
#   cmake -DIN=szegmens.js -DOUT=szegmens-corrupt.js -P corrupt.cmake
file(READ ${IN} script)
string(FIND "${script}" "'AGFzbQ" at)
if(at EQUAL -1)
    message(FATAL_ERROR "${IN} carries no module in base64 text")
endif()
string(REPLACE "'AGFzbQ" "'AGFzbg" script "${script}")
file(WRITE ${OUT} "${script}")
