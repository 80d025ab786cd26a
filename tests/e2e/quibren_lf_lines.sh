#!/bin/bash
# A file whose lines end with LF alone opens as proper lines, not one line of LF glyphs; an
# edit saved with F2 keeps LF line ends, and a file nobody edited is left byte for byte.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'first line\nsecond line\nthird line\n' >lf.txt
printf 'dos one\r\ndos two\r\n' >crlf.txt
quibren_run lf.txt crlf.txt
e2e_wait "crlf.txt"
e2e_keys F6
e2e_wait "lf.txt ═"
screen=$(e2e_screen)
grep -qE '║first line +' <<<"$screen" || e2e_fail "first line not on a row of its own"
grep -qE '║second line +' <<<"$screen" || e2e_fail "second line not on a row of its own"
grep -qF '◙' <<<"$screen" && e2e_fail "LF drawn as a glyph"
e2e_keys C-Home Down End
e2e_text "!"
e2e_keys Down End Enter
e2e_text "new"
e2e_wait "IMW"
e2e_keys F2
e2e_wait_gone "IMW"
e2e_keys M-x
quibren_exit 0
expect_bytes lf.txt 'first line\nsecond line!\nthird line\nnew\n'
expect_bytes crlf.txt 'dos one\r\ndos two\r\n'
echo PASS
