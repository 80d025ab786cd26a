#!/usr/bin/env bash
# A terminal made smaller in the middle of a check and then larger again: the scan still reads
# whole words past the small terminal's edge, and everything shown comes back. In a terminal
# larger than 80 x 25 the screens stand in its middle, and follow it when it changes size.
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

# 120 x 40: the 80 x 25 layout 7 rows down and 20 columns in, the rest blank.
e2e_fresh
e2e_start 120 40 "$QUIBREN_BIN_DIR/tarnwick text.txt /NI /D:$AUX"
e2e_wait "Look Up Word : wrld"
row 8 | grep -q "^ \{20\}┌" || e2e_fail "the layout's top left corner is not at row 8, column 21"
row 32 | grep -q "^ \{20\}└─*┘$" || e2e_fail "the frame's bottom line is not centred"
[ -z "$(row 7 | tr -d ' ')" ] || e2e_fail "row 7, above the layout, is not blank"
e2e_resize 100 31
for _ in $(seq 40); do row 4 | grep -q "^ \{10\}┌" && break; sleep 0.05; done
row 4 | grep -q "^ \{10\}┌" || e2e_fail "after a resize the layout is not centred again"
e2e_keys s
tarnwick_exit 0
echo PASS
