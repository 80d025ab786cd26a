#!/bin/bash
# The mouse wheel, as the terminal reports it (SGR reports, since the editor asks for the
# mouse): the edit window under the pointer scrolls three lines a step and the cursor stays
# put; the help window and the Open dialog's file list scroll too.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
for i in $(seq 1 60); do printf 'line %d\r\n' "$i"; done >long.txt
for i in $(seq 10 59); do : >"file$i.txt"; done

# wheel up|down COLUMN ROW (1-based cells, as the report counts them)
wheel() {
    local code=64
    [ "$1" = down ] && code=65
    local report hex
    report=$(printf '\033[<%d;%d;%dM' "$code" "$2" "$3")
    hex=$(printf '%s' "$report" | od -An -tx1 | tr -s ' \n' ' ')
    # shellcheck disable=SC2086
    e2e_keys -H $hex
}
row() { e2e_screen | sed -n "$1p"; }

quibren_run long.txt
e2e_wait "line 1 "
wheel down 20 10
e2e_wait "line 4 "
row 3 | grep -qF "line 4 " || e2e_fail "one step did not scroll three lines"
wheel down 20 10
wheel down 20 10
for _ in $(seq 40); do row 3 | grep -qF "line 10 " && break; sleep 0.05; done
row 3 | grep -qF "line 10 " || e2e_fail "three steps did not scroll nine lines"
wheel up 20 10
for _ in $(seq 40); do row 3 | grep -qF "line 7 " && break; sleep 0.05; done
row 3 | grep -qF "line 7 " || e2e_fail "up did not scroll back"
# The cursor stays at the start of the text: the indicator still reads 1:1.
e2e_screen | grep -qF " 1:1 " || e2e_fail "the wheel moved the cursor"

# Help: the wheel over its text scrolls it (the editing keys fill more than a window).
e2e_keys F1
e2e_wait "HELP"
e2e_keys Tab Enter
e2e_wait_gone "The edit window shows one file"
before=$(e2e_screen)
wheel down 30 12
for _ in $(seq 40); do [ "$(e2e_screen)" != "$before" ] && break; sleep 0.05; done
[ "$(e2e_screen)" != "$before" ] || e2e_fail "the help text did not scroll"
e2e_keys Escape
e2e_wait_gone "HELP"

# The Open dialog's file list scrolls by a column, the focused name follows.
e2e_keys F3
e2e_wait "Edit A File"
e2e_wait "file10.txt"
listrow=$(e2e_screen | grep -n "file10.txt" | head -1 | cut -d: -f1)
listcol=$(e2e_screen | sed -n "${listrow}p" | awk '{ print index($0, "file10.txt") }')
wheel down "$listcol" "$listrow"
e2e_wait_gone "file10.txt"
e2e_keys Escape
e2e_wait_gone "Edit A File"
e2e_keys M-x
quibren_exit 0
echo PASS
