# cmake -DFROM=<text> -DTO=<text> -P crlf-text.cmake
# Copies a text file with every line ending in CR LF, as Windows editors
# expect: a line that ends in LF alone gets its CR, one in CR LF stays so.
file(READ ${FROM} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TO}.tmp "${text}")
file(RENAME ${TO}.tmp ${TO})
