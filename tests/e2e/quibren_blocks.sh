#!/bin/bash
# The Ctrl+K prefix keys: mark a block, cut it, paste it at the end, and save and close.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'one two three' >words.txt
quibren_run words.txt
e2e_wait "words.txt"
e2e_keys C-k b
e2e_keys C-f C-f
e2e_keys C-k y
e2e_wait_gone "one two three"
e2e_keys C-q c
e2e_keys C-k c
e2e_wait "threeone two "
e2e_keys C-k x
e2e_wait_gone "words.txt"
expect_bytes words.txt 'threeone two'
e2e_keys M-x
quibren_exit 0
echo PASS
