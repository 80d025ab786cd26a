#!/bin/bash
# Closing a changed window asks: Cancel keeps it, No drops the changes, Yes saves them.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'keep\r\n' >a.txt
quibren_run a.txt
e2e_wait "a.txt"
e2e_text "x"
e2e_keys M-F3
e2e_wait "has been modified. Save?"
e2e_keys Escape
e2e_wait_gone "has been modified. Save?"
e2e_wait "xkeep"
e2e_keys M-F3
e2e_wait "has been modified. Save?"
e2e_keys n
e2e_wait_gone "a.txt"
expect_bytes a.txt 'keep\r\n'
e2e_keys F3
e2e_wait "Edit A File"
e2e_text "a.txt"
e2e_keys Enter
e2e_wait "a.txt"
e2e_text "y"
e2e_keys M-F3
e2e_wait "has been modified. Save?"
e2e_keys y
e2e_wait_gone "a.txt"
expect_bytes a.txt 'ykeep\r\n'
e2e_keys M-x
quibren_exit 0
echo PASS
