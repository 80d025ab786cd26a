#!/usr/bin/env bash
# The built-in spell check in tmux: one unknown word replaced from the list by clicking a
# suggestion twice, one added to the supplemental dictionary (and then known to the next run
# and to tarnwick), and Esc stopping a run at once with the selection dropped.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/espell_lib.sh"

printf 'Hello wrold, the quizzleplox is here.\r\n' >doc.txt
[ -n "$(unknown_to_tarnwick quizzleplox)" ] || e2e_fail "quizzleplox is known before the test"

quibren_run doc.txt
e2e_wait "doc.txt"
spell_check
e2e_wait "Spell Checker"
spell_wait_word "wrold"
e2e_wait "║  world "
# The first click focuses the suggestion and copies it into the word line; the second replaces.
r=$(screen_row "║  world ")
click "$r" 28
spell_wait_word "world"
e2e_screen | grep -qF "Hello wrold," || e2e_fail "one click replaced already"
click "$r" 28
spell_wait_word "quizzleplox"
e2e_screen | grep -qF "Hello world, the quizzleplox is here." || e2e_fail "no replacement"
e2e_keys M-a
e2e_wait_gone "Spell Checker"
# Two unknown words were shown, so no closing box.
e2e_screen | grep -qF "There were no misspelled words." && e2e_fail "box after unknown words"

# The added word is known to a new run, and to tarnwick.
spell_check
e2e_wait "There were no misspelled words."
e2e_keys Enter
e2e_wait_gone "There were no misspelled words."
[ -z "$(unknown_to_tarnwick quizzleplox)" ] || e2e_fail "tarnwick does not know the added word"
[ -n "$(unknown_to_tarnwick wrold)" ] || e2e_fail "tarnwick knows wrold"

# Esc at the first of two unknown words ends the run there; the cursor stays after the word.
e2e_keys C-End
e2e_text " zorpo blickl"
spell_check
spell_wait_word "zorpo"
e2e_keys Escape
e2e_wait_gone "Spell Checker"
e2e_text "X"
e2e_wait " zorpoX blickl"
e2e_screen | grep -qF "Spell Checker" && e2e_fail "the run went on after Esc"

# The replacement is in the saved file.
e2e_keys F2
for ((i = 0; i < 200; i++)); do
    grep -qF "zorpoX" doc.txt 2>/dev/null && break
    sleep 0.05
done
grep -qF "Hello world, the quizzleplox is here." doc.txt || e2e_fail "saved text: $(cat doc.txt)"
echo "espell_correct: ok"
