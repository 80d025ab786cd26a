#!/usr/bin/env bash
# A document without unknown words (numbers, contractions and a possessive included) ends the
# spell check with the closing box, and an empty document does too.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/espell_lib.sh"

printf "It's the 21st of May 1990, don't worry about John's dog.\r\n" >clean.txt
quibren_run clean.txt
e2e_wait "clean.txt"
spell_check
e2e_wait "There were no misspelled words."
e2e_screen | grep -qF "Spell Checker" && e2e_fail "the dialog was shown"
e2e_keys Enter
e2e_wait_gone "There were no misspelled words."

# An empty new window.
e2e_keys F3
e2e_wait "Edit A File"
e2e_text "empty.txt"
e2e_keys Enter
e2e_wait "empty.txt"
spell_check
e2e_wait "There were no misspelled words."
e2e_keys Enter
e2e_wait_gone "There were no misspelled words."
echo "espell_clean: ok"
