#!/usr/bin/env bash
# A terminal made smaller in the middle of a check and then larger again: the scan still reads
# whole words past the small terminal's edge, and everything shown comes back.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"

# The second line's long known word lies partly beyond column 60.
printf 'a wrld here\nthe cat sat on the mat and then they all went to internationalization\n' >text.txt
cp text.txt original.txt
tarnwick_run text.txt /NI "/D:$AUX"
e2e_wait "Look Up Word : wrld"
e2e_resize 60 20
e2e_wait_gone "SPELL CHECK - $E2E_DIR/work/text.txt "
e2e_keys s
tarnwick_exit 0
e2e_screen | grep -q "Look Up Word" && e2e_fail "a word cut at the terminal's edge was taken as unknown"
cmp -s text.txt original.txt || e2e_fail "the file changed"

# Back at full size the window's right frame and bottom line are shown again.
tarnwick_run text.txt /NI "/D:$AUX"
e2e_wait "Look Up Word : wrld"
e2e_resize 60 20
e2e_wait_gone "SPELL CHECK - $E2E_DIR/work/text.txt "
e2e_resize 80 25
e2e_wait "└──────"
row 25 | grep -q "─┘$" || e2e_fail "the bottom-right corner did not come back"
row 2 | grep -q "^│a wrld here  *│$" || e2e_fail "the right frame did not come back"
e2e_keys s
tarnwick_exit 0
echo PASS
