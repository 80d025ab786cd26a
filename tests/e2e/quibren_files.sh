#!/bin/bash
# F10 saves the active window, ends the program and saves the other changed window without a
# question; a file over 65520 bytes does not open, and the message says why; without its help
# file F1 says so.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'aaa' >a.txt
printf 'bbb' >b.txt
head -c 65521 /dev/zero | tr '\0' x >big.txt
quibren_run a.txt b.txt big.txt
e2e_wait "This file is too large to edit:"
e2e_wait "It has 65521 bytes; a window holds"
e2e_keys Enter
e2e_wait_gone "This file is too large to edit:"
e2e_wait "b.txt"
e2e_text "2"
e2e_keys F6
e2e_wait "a.txt ═"
e2e_text "1"
e2e_keys F10
quibren_exit 0
expect_bytes a.txt '1aaa'
expect_bytes b.txt '2bbb'
[ "$(stat -c %s big.txt)" = 65521 ] || e2e_fail "big.txt changed"

# A program directory without QUIBREN.HLP, and none on PATH or in the current directory.
mkdir -p "$E2E_DIR/bare"
cp "$QUIBREN_BIN_DIR/quibren" "$E2E_DIR/bare/quibren"
tmux -S "$E2E_SOCK" kill-server
e2e_start 80 25 "PATH=/usr/bin:/bin $E2E_DIR/bare/quibren a.txt"
e2e_wait "a.txt"
e2e_keys F1
e2e_wait "Could not open help file."
e2e_keys Enter
e2e_wait_gone "Could not open help file."
e2e_keys M-x
quibren_exit 0
echo PASS
