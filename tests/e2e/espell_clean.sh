#!/usr/bin/env bash
# A document without unknown words (numbers, contractions and a possessive included) ends the
# spell check with the closing box, and an empty document does too. Without a main dictionary
# the check says which file is missing.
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

# A dictionary directory without MASTER.SPL: error 2 with the file's full path.
e2e_fresh
mkdir -p "$E2E_DIR/nodict"
e2e_start 80 25 "env ZEPSPELL=$E2E_DIR/nodict/MASTER.SPL $QUIBREN_BIN_DIR/quibren clean.txt"
e2e_wait "clean.txt"
spell_check
e2e_wait "Error    2:"
# A path too long for a row of the box keeps its end there: the folder and the missing file.
e2e_screen | grep -F "║" | grep -qF "/nodict/MASTER.SPL" ||
    e2e_fail "the box does not name the missing file"
e2e_keys Enter
e2e_wait_gone "Error    2:"
echo "espell_clean: ok"
