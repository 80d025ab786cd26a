#!/bin/bash
# A file deep in long directory names: the window title and the save question keep the end of
# its path, so the file name shows, and the question keeps "has been modified. Save?" in its box.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
deep="$E2E_DIR/work/a_very_long_directory_name/another_quite_long_subdirectory/one_more_level"
mkdir -p "$deep"
printf 'keep\r\n' >"$deep/notes.txt"
[ ${#deep} -gt 90 ] || e2e_fail "the path is not long enough to show the fault"
quibren_run "$deep/notes.txt"
e2e_wait "keep"
e2e_screen | sed -n 2p | grep -qF "/notes.txt" || e2e_fail "no file name in the title"
e2e_text "x"
e2e_keys M-F3
e2e_wait "has been modified. Save?"
# The path's end, whole on one row of the box: box rows hold a ║ on each side.
e2e_screen | grep -F "║" | grep -qF "/one_more_level/notes.txt" ||
    e2e_fail "no file name in the question"
e2e_keys n
e2e_wait_gone "notes.txt"
e2e_keys M-x
quibren_exit 0
echo PASS
