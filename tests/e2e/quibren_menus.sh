#!/bin/bash
# The status line follows the menus: the hint of the highlighted item, F1 for its help.
# Below 80 x 24 the program says so instead of drawing.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
quibren_past_about
e2e_wait "F10:SaveExit"
e2e_keys M-f
e2e_wait "Open a file for editing."
e2e_screen | tail -1 | grep -q "F1:Help" || e2e_fail "menu status line"
e2e_keys Down
e2e_wait "Create a new file for editing."
e2e_keys F1
e2e_wait "Tab:Next │ HELP"
e2e_wait 'empty window titled "Untitled".'
e2e_keys Escape
e2e_wait_gone "Tab:Next │ HELP"
e2e_keys Escape
e2e_wait_gone "Save Continue"
e2e_keys Escape
e2e_wait "F10:SaveExit"
e2e_resize 70 20
e2e_wait "too small"
e2e_resize 80 25
e2e_wait "F10:SaveExit"
e2e_keys M-x
quibren_exit 0
echo PASS
