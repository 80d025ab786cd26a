#!/usr/bin/env bash
# A file with three unknown words: one replaced from the look-up list, one edited from the
# keyboard, one added to the (copied) supplemental dictionary. The file is rewritten with a
# ".BAK" of the original and the summary counts the run.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
printf 'This speling is wrld zorbix.\n' >letter.txt

tarnwick_run letter.txt "/D:$AUX"
e2e_wait " Select Option "
e2e_wait "Look Up Word : speling"
e2e_keys l
e2e_wait "Accept"
e2e_text spelling
e2e_keys Enter
e2e_wait "Look Up Word : wrld"
e2e_keys e
e2e_wait "Edit Word :"
e2e_text world
e2e_keys Enter
e2e_wait "Look Up Word : zorbix"
e2e_keys a
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "Bad Words      : 3" || e2e_fail "bad words"
e2e_screen | grep -q "Corrections    : 2" || e2e_fail "corrections"
e2e_screen | grep -q "Total Lines    : 1" || e2e_fail "total lines"
e2e_screen | grep -q "Total Words    : 5" || e2e_fail "total words"
e2e_screen | grep -q "File Size      : 29 Bytes" || e2e_fail "file size"
e2e_screen | grep -Eq "RAM Free       : [0-9]+ Bytes" || e2e_fail "free memory"
e2e_keys Space
tarnwick_exit 0

expect_file letter.txt "This spelling is world zorbix."
expect_file letter.BAK "This speling is wrld zorbix."
grep -q ZORBIX "$AUX" || e2e_fail "zorbix was not added to the supplemental dictionary"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "the work file was left behind"

# The added word is known from now on: a second run finds nothing and leaves the file alone.
tarnwick_run letter.txt "/D:$AUX"
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "Bad Words      : 0" || e2e_fail "zorbix is still unknown"
e2e_keys Space
tarnwick_exit 0
echo PASS
