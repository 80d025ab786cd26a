#!/bin/bash
# Find and replace through the dialogs, with the question at each place found.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'a cat, a cat and a cat\r\n' >pets.txt
quibren_run pets.txt
e2e_wait "pets.txt"
e2e_keys C-q f
e2e_wait "Text to find"
# F1 in the dialog explains the focused control.
e2e_keys F1
e2e_wait "the text to look for"
e2e_keys Escape
e2e_wait_gone "the text to look for"
e2e_text "and"
e2e_keys Enter
e2e_wait_gone "Text to find"
e2e_wait " 1:17 "
# Replacing starts at the cursor: back to the start of the text first.
e2e_keys C-q r
e2e_keys C-q a
e2e_wait "New text"
e2e_text "cat"
e2e_keys M-n
e2e_text "dog"
e2e_keys M-r
e2e_keys Enter
e2e_wait "Replace this occurence?"
e2e_keys y
e2e_wait "a dog, a cat and a cat"
e2e_wait "Replace this occurence?"
e2e_keys n
e2e_wait "Replace this occurence?"
e2e_keys y
e2e_wait "a dog, a cat and a dog"
e2e_keys F2
e2e_keys M-x
quibren_exit 0
expect_bytes pets.txt 'a dog, a cat and a dog\r\n'
echo PASS
