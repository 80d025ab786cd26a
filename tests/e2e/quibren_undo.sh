#!/bin/bash
# Undo and redo past a cursor move: cut a block, move away, Ctrl+U brings it back and Ctrl+K R
# takes it away again; then the same from the Edit menu, whose Redo item has its hint.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'alpha beta gamma\ndelta\n' >undo.txt
quibren_run undo.txt
e2e_wait "undo.txt"
e2e_keys C-k b
e2e_keys C-f C-f
e2e_keys C-k y
e2e_wait_gone "alpha beta"
e2e_keys Down Down
e2e_wait " 3:1 "
e2e_keys C-u
e2e_wait "alpha beta gamma"
e2e_keys C-k r
e2e_wait_gone "alpha beta"
e2e_wait "gamma"
e2e_keys M-e
e2e_wait "Undo last non-wordwrap operation."
e2e_keys Enter
e2e_wait "alpha beta gamma"
e2e_keys M-e # with nothing left to undo, the menu opens on Redo
e2e_wait "Redo last undone operation."
e2e_keys Enter
e2e_wait_gone "alpha beta"
e2e_keys F2
e2e_wait_gone " M "
expect_bytes undo.txt 'gamma\ndelta\n'
e2e_keys M-x
quibren_exit 0
echo PASS
