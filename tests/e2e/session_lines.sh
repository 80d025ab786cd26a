#!/bin/bash
# The 43/50-line switch on a tall terminal: the editor starts on the full height, switches to 25
# rows and back, and the clock and free-memory figure follow the top and bottom rows' right ends.
# Any height above 25 rows is used whole, and every resize, larger or smaller, is followed.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
printf 'tall text\r\n' >"$E2E_DIR/work/notes.txt"

clock_on_row() { e2e_screen | sed -n "$(($1 + 1))p" | grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2} ?$'; }
memory_on_row() { e2e_screen | sed -n "$(($1 + 1))p" | grep -qE '[0-9]+ ?$'; }
wait_for() {
    local i
    for ((i = 0; i < 200; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    e2e_fail "condition never held: $*"
}

e2e_start 80 50 "$Q notes.txt"
e2e_wait "tall text"
wait_for clock_on_row 0
wait_for memory_on_row 49

e2e_keys M-d
e2e_wait "43/50 Lines"
e2e_keys 4
wait_for memory_on_row 24
wait_for clock_on_row 0
# Below the 25 rows the editor no longer draws.
e2e_screen | sed -n '27,50p' | grep -qE '[0-9]{2}:[0-9]{2}:[0-9]{2}' && e2e_fail "a clock below row 25"

e2e_keys M-d
e2e_wait "43/50 Lines"
e2e_keys 4
wait_for memory_on_row 49

e2e_fresh
e2e_start 120 40 "$Q notes.txt"
e2e_wait "tall text"
wait_for memory_on_row 39
# The edit window fills the desktop: its bottom frame is just above the status line.
e2e_screen | sed -n 39p | grep -q "^╚" || e2e_fail "the window does not reach row 39"
for size in "132 45" "100 30" "90 26"; do
    set -- $size
    e2e_resize "$1" "$2"
    wait_for memory_on_row $(($2 - 1))
    wait_for clock_on_row 0
done
# The switch gives 25 rows; the next resize uses the whole height again.
e2e_keys M-d
e2e_wait "43/50 Lines"
e2e_keys 4
wait_for memory_on_row 24
e2e_resize 110 35
wait_for memory_on_row 34
e2e_resize 80 25
wait_for memory_on_row 24
echo PASS
