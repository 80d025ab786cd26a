#!/usr/bin/env bash
# A UTF-8 text in the screen check: its characters are shown as they are (a wide one in two
# cells), its accented words offered whole, a word added in UTF-8 (through the pipe mode) is
# known, a suggestion and a word typed with an accent go into the file as UTF-8, and every
# other byte stays as it was.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
printf 'Caf\xc3\xa9 na\xc3\xafve teh Stra\xc3\x9fe\n\xe6\xbc\xa2\xe5\xad\x97 wrold \xf0\x9f\x98\x80 qick\tteh\na caf\xc3\xa8\n' >mixed.txt
cp mixed.txt original.txt
printf '*caf\xc3\xa9\n' | "$QUIBREN_BIN_DIR/tarnwick" -a -p "$AUX" >/dev/null

tarnwick_run mixed.txt "/D:$AUX"
e2e_wait "Look Up Word : naïve"
row 2 | grep -qF "Café naïve teh Straße" || e2e_fail "the first line is not shown as written"
e2e_keys s
e2e_wait "Look Up Word : teh"
e2e_keys l
e2e_wait "Accept"
e2e_text the
e2e_keys Enter
e2e_wait "Look Up Word : Straße"
e2e_keys s
e2e_wait "Look Up Word : wrold"
e2e_keys s
e2e_wait "Look Up Word : qick"
# The wide characters take two cells each, so the frame still stands in column 80.
[ "$(row 3)" = "│漢字 wrold 😀 qick○teh$(printf '%56s')│" ] ||
    e2e_fail "the second line is not shown as written: '$(row 3)'"
# A letter code page 437 lacks is typed too; such a word is not the dictionaries' to refuse.
e2e_keys e
e2e_wait "Edit Word :"
e2e_text "Łódź"
e2e_wait "Edit Word : Łódź"
e2e_keys Enter
e2e_wait "Look Up Word : teh "
e2e_keys s
e2e_wait "Look Up Word : cafè"
e2e_keys e
e2e_wait "Edit Word :"
e2e_text "café"
e2e_wait "Edit Word : café"
e2e_keys Enter
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "Bad Words      : 7" || e2e_fail "bad words"
e2e_screen | grep -q "Corrections    : 3" || e2e_fail "corrections"
e2e_keys Space
tarnwick_exit 0

printf 'Caf\xc3\xa9 na\xc3\xafve the Stra\xc3\x9fe\n\xe6\xbc\xa2\xe5\xad\x97 wrold \xf0\x9f\x98\x80 \xc5\x81\xc3\xb3d\xc5\xba\tteh\na caf\xc3\xa9\n' >want.txt
cmp -s mixed.txt want.txt || e2e_fail "the file holds $(od -c mixed.txt | head -5)"
cmp -s mixed.BAK original.txt || e2e_fail "the backup is not the original"

# The same words in code page 437 bytes: shown through the code page, and cut at the national
# letters as they always were.
cp "$QUIBREN_SOURCE_DIR/tests/checker/data/cp437.txt" pc.txt
tarnwick_run pc.txt "/D:$AUX"
e2e_wait "Look Up Word : Caf "
row 2 | grep -qF "Café naïve teh Straße" || e2e_fail "the code page 437 line is not shown"
for word in "ve " "teh " "Stra " "wrold "; do
    e2e_keys s
    e2e_wait "Look Up Word : $word"
done
row 3 | grep -qF "╔═╗ wrold │ qick○teh" || e2e_fail "the code page 437 line is not shown"
e2e_keys q
e2e_wait "Abandon Changes"
e2e_keys y
tarnwick_exit 0
cmp -s pc.txt "$QUIBREN_SOURCE_DIR/tests/checker/data/cp437.txt" || e2e_fail "pc.txt changed"
echo PASS
