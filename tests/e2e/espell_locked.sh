#!/usr/bin/env bash
# Adding a word while another process holds the supplemental dictionary's lock: after the
# silent retries the editor asks whether to try again. Cancel gives up on that word, which is
# then accepted for the rest of the run, and the check goes on; OK after the lock is gone adds
# the word.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/espell_lib.sh"

mkfifo "$E2E_DIR/hold"
"$TESTS_BIN_DIR/espell_lock_holder" "$DICT/AUXILARY.SPL" <"$E2E_DIR/hold" >"$E2E_DIR/holder.out" &
holder=$!
exec 3>"$E2E_DIR/hold"
for ((i = 0; i < 100; i++)); do
    grep -q locked "$E2E_DIR/holder.out" 2>/dev/null && break
    sleep 0.05
done
grep -q locked "$E2E_DIR/holder.out" || e2e_fail "the lock holder did not take the lock"

printf 'zorpish blickle\r\n' >doc.txt
quibren_run doc.txt 3>&- # the pane must not keep the lock holder's input open
e2e_wait "doc.txt"

# First run: Cancel on the question.
spell_check
spell_wait_word "zorpish"
e2e_keys M-a
e2e_wait "Someone else is using" 15
e2e_wait "Try again?"
e2e_screen | grep -qF "AUXILARY.SPL" || e2e_fail "the question does not name the file"
e2e_keys Escape
e2e_wait_gone "Try again?"
e2e_wait "is in use by someone else."
e2e_keys Enter
spell_wait_word "blickle"
e2e_keys Escape
e2e_wait_gone "Spell Checker"
e2e_screen | grep -qF "There were no misspelled words." && e2e_fail "box after a cancelled run"
[ -n "$(unknown_to_tarnwick zorpish)" ] || e2e_fail "added although the question was cancelled"

# Second run: the lock goes away while the question is up; OK tries again and adds the word.
spell_check
spell_wait_word "zorpish"
e2e_keys M-a
e2e_wait "Try again?" 15
exec 3>&-
wait "$holder"
e2e_keys Enter
e2e_wait_gone "Try again?"
spell_wait_word "blickle"
e2e_keys Escape
e2e_wait_gone "Spell Checker"
[ -z "$(unknown_to_tarnwick zorpish)" ] || e2e_fail "the word was not added after OK"
echo "espell_locked: ok"
