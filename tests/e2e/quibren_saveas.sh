#!/bin/bash
# A new window saved under a name it asks for: the title follows the name, and leaving then
# asks nothing.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
quibren_past_about
e2e_keys M-f
e2e_wait "Open a file for editing."
e2e_keys n
e2e_wait "Untitled"
e2e_text "hello"
e2e_keys C-k f
e2e_wait "Save file as"
e2e_text "new.txt"
e2e_keys Enter
e2e_wait "$E2E_DIR/work/new.txt"
expect_bytes new.txt 'hello'
e2e_keys M-x
quibren_exit 0
echo PASS
