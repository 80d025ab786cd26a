#!/usr/bin/env bash
# A main dictionary that is nowhere to be found ends in the fatal error box, and the program
# then ends with exit code 0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
# A program directory of its own without MASTER.SPL, and a PATH that does not lead to one.
mkdir -p "$E2E_DIR/lonely"
cp "$QUIBREN_BIN_DIR/tarnwick" "$QUIBREN_BIN_DIR/NAMES.SPL" "$E2E_DIR/lonely/"
printf 'the cat\n' >letter.txt
e2e_fresh
e2e_start 80 25 "PATH=/usr/bin:/bin $E2E_DIR/lonely/tarnwick letter.txt /D:$AUX"
e2e_wait " Disk Error "
e2e_screen | grep -q "Error Source      :  .*MASTER.SPL" || e2e_fail "source"
e2e_screen | grep -q "Error Code        :  2 - \$0002" || e2e_fail "code"
e2e_screen | grep -q "Error Description :  File not found" || e2e_fail "description"
e2e_screen | grep -q "Action To Take    :  Correct and Retry" || e2e_fail "action"
e2e_screen | grep -q "Any Key Continues" || e2e_fail "button"
e2e_keys Space
e2e_wait "[exit 0]"
[ "$(cat letter.txt)" = "the cat" ] || e2e_fail "the text file changed"
echo PASS
