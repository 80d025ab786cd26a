# Generates the code page 437 table source from data/cp437.tsv.
# Usage: cmake -DINPUT=cp437.tsv -DOUTPUT=cp437_table.cpp -P gen_cp437.cmake
# Only the first two columns are read (byte, code point); the third column may hold any
# character, a semicolon or a space included, so it is never split on.
file(READ "${INPUT}" text)
string(REGEX MATCHALL "\n[0-9A-F][0-9A-F]\t[0-9A-F][0-9A-F][0-9A-F][0-9A-F]" rows "${text}")
list(LENGTH rows count)
if(NOT count EQUAL 256)
    message(FATAL_ERROR "${INPUT}: expected 256 rows, found ${count}")
endif()
set(body "")
set(expected 0)
foreach(row IN LISTS rows)
    string(SUBSTRING "${row}" 1 2 byteHex)
    string(SUBSTRING "${row}" 4 4 cpHex)
    math(EXPR byte "0x${byteHex}")
    if(NOT byte EQUAL expected)
        message(FATAL_ERROR "${INPUT}: row for byte ${byteHex} out of order")
    endif()
    math(EXPR expected "${expected} + 1")
    string(APPEND body "    0x${cpHex},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from data/cp437.tsv at build time; do not edit.
#include \"platform/unicode/cp437_internal.h\"

namespace unicode::detail {

const char32_t cp437CodePoints[256] = {
${body}};

} // namespace unicode::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
