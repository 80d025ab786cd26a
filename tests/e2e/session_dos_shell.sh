#!/bin/bash
# The DOS shell: the texts go to a hidden swap file while the shell runs, the hint stands on the
# user's screen, "exit" brings the editor back with its unsaved text intact and no swap file left.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work" "$E2E_DIR/swap"
printf 'first line of notes\r\n' >"$E2E_DIR/work/notes.txt"

e2e_start 80 25 "TMP=$E2E_DIR/swap COMSPEC=/bin/sh PS1='child\$ ' $Q notes.txt"
e2e_wait "first line of notes"
e2e_text "UNSAVED "
e2e_wait "UNSAVED first line"

e2e_keys M-f
e2e_wait "Shell To DOS"
e2e_keys s
e2e_wait "Type 'exit' to return..."
e2e_wait 'child$'
# The hint ends its line: the shell's prompt starts on the next one.
e2e_screen | grep -A1 -F "Type 'exit' to return..." | tail -1 | grep -q '^child\$' ||
    e2e_fail "the prompt does not start the line after the hint"
e2e_text 'ls -A "$TMP" | sed "s/^/seen: /"'
e2e_keys Enter
e2e_wait "seen: .qsw"
e2e_text "exit"
e2e_keys Enter
e2e_wait "UNSAVED first line of notes"
e2e_screen | grep -qF "DOS Reports an error" && e2e_fail "an error was reported after a good run"
[ -z "$(ls -A "$E2E_DIR/swap")" ] || e2e_fail "swap file left behind: $(ls -A "$E2E_DIR/swap")"
grep -q UNSAVED "$E2E_DIR/work/notes.txt" && e2e_fail "the text was saved by the shell run"

# A command interpreter that does not exist runs nothing and says so.
e2e_keys M-x
e2e_wait "Save"
e2e_keys n
e2e_wait "[exit 0]"
e2e_fresh
e2e_start 80 25 "TMP=$E2E_DIR/swap COMSPEC=$E2E_DIR/no-such-shell $Q notes.txt"
e2e_wait "first line of notes"
e2e_keys M-f
e2e_wait "Shell To DOS"
e2e_keys s
e2e_wait "DOS Reports an error!"
echo PASS
