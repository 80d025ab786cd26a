#!/bin/bash
# Alt-F5 shows the terminal as it was before the editor started; any key returns to the editor
# and does nothing there.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
printf 'text of the file\r\n' >"$E2E_DIR/work/notes.txt"

e2e_start 80 25 "sh -c 'echo BEFORE-THE-EDITOR-MARK; exec $Q notes.txt'"
e2e_wait "text of the file"
e2e_screen | grep -qF "BEFORE-THE-EDITOR-MARK" && e2e_fail "the user screen shows while editing"
e2e_keys M-F5
e2e_wait "BEFORE-THE-EDITOR-MARK"
e2e_screen | grep -qF "text of the file" && e2e_fail "the editor still shows on the user screen"
e2e_keys q
e2e_wait "text of the file"
e2e_screen | grep -qF "qtext of the file" && e2e_fail "the key that ended the user screen was typed"
# The next key is the editor's again.
e2e_text "Z"
e2e_wait "Ztext of the file"
echo PASS
