#!/bin/bash
# A UTF-8 text and a code page 437 text, each as the user meets it: a UTF-8 file (accents
# precomposed and combining, a TAB, wide characters, a four-byte emoji) is shown as written,
# saves byte for byte when unchanged, and its moves, Backspace, Delete, typing, the column in
# the position indicator, word wrap, reformat and centring at a margin and find with and
# without case all go by character and screen cell; the saved bytes are checked exactly. A
# file that is no UTF-8 is code page 437 and behaves as it always did.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"

row() { e2e_screen | sed -n "$1p"; }
# The text area of a window row: the frame's left edge and the scroll bar dropped, blanks at
# the end trimmed.
text_row() { row "$1" | sed 's/^║//; s/.$//; s/ *$//'; }
expect_row() { [ "$(text_row "$1")" = "$2" ] || e2e_fail "row $1 is '$(text_row "$1")', not '$2'"; }
# save FILE: F2, and waits until the backup F2 makes first is there again.
save() {
    local i
    rm -f "${1%.*}.BAK"
    e2e_keys F2
    for ((i = 0; i < 100; i++)); do
        [ -f "${1%.*}.BAK" ] && return 0
        sleep 0.05
    done
    e2e_fail "F2 did not save $1"
}
# same_bytes A B: A comes to hold B's bytes within two seconds (the write follows the backup).
same_bytes() {
    local i
    for ((i = 0; i < 40; i++)); do
        cmp -s "$1" "$2" && return 0
        sleep 0.05
    done
    return 1
}
# Bells rung in the pane leave a mark here.
bell_mark="$E2E_DIR/bell"
watch_bells() { tmux -S "$E2E_SOCK" set-hook -g alert-bell "run-shell 'touch $bell_mark'"; }

# Line 1: café, e + combining acute, té, TAB, x, 日本, the emoji, !. Line 2 for find; a
# paragraph for reformat; a line to centre.
e1=$'e\xcc\x81'
printf 'caf\xc3\xa9 %st\xc3\xa9\tx \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80!\r\n' "$e1" >mixed.txt
printf 'Stra\xc3\x9fe NA\xc3\x8fVE na\xc3\xafve\r\n\r\n' >>mixed.txt
printf '\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac %st\xc3\xa9 \xf0\x9f\x98\x80 caf\xc3\xa9\r\n\r\n' \
    "$e1" >>mixed.txt
printf '\xe6\x97\xa5\xe6\x9c\xac\xf0\x9f\x98\x80\r\n' >>mixed.txt
cp mixed.txt original.txt

quibren_run mixed.txt
e2e_wait " UTF-8 "
e2e_wait "F2:Save"
expect_row 3 "café ${e1}té        x 日本 😀!"
expect_row 4 "Straße NAÏVE naïve"
expect_row 6 "été 日本 ${e1}té 😀 café"
expect_row 8 "日本😀"
# Two cells for each wide character: the scroll bar still stands in column 80.
[ "$(row 3 | sed 's/.*\(.\)$/\1/')" = "▲" ] || e2e_fail "the first row is not 80 cells wide"

# Unchanged, F2 writes the bytes as they came.
save mixed.txt
same_bytes mixed.txt original.txt || e2e_fail "an unchanged UTF-8 file did not save byte for byte"

# End counts cells: 8 letters, the TAB to 16, x, blank, two wide characters, blank, the
# emoji, ! end in column 26.
e2e_keys End
e2e_wait " 1:27 "
e2e_keys Left
e2e_wait " 1:26 "
e2e_keys Left
e2e_wait " 1:24 "
# Backspace takes the blank before the emoji, Delete the whole emoji, and a typed check mark
# goes in its place.
e2e_keys BSpace
e2e_wait "日本😀!"
e2e_keys DC
e2e_wait "日本!"
e2e_text "✓"
e2e_wait " 1:24 "
expect_row 3 "café ${e1}té        x 日本✓!"
# Word moves and single moves step over whole characters: Home, Ctrl+F to été, Delete takes
# e with its mark, and é typed in its place is the precomposed letter.
e2e_keys Home
e2e_keys C-f
e2e_wait " 1:6 "
e2e_keys DC
e2e_wait "café té"
e2e_text "é"
e2e_wait " 1:7 "
expect_row 3 "café été        x 日本✓!"
e2e_keys Right Right
e2e_wait " 1:9 "
e2e_keys Right
e2e_wait " 1:17 "

# Find without case stops after NAÏVE, with case after naïve.
e2e_keys C-q f
e2e_wait "Text to find"
e2e_text "naïve"
e2e_keys Enter
e2e_wait_gone "Text to find"
e2e_wait " 2:13 "
e2e_keys C-q s
e2e_wait " 2:1 "
e2e_keys C-q f
e2e_wait "Text to find"
e2e_keys M-c
e2e_wait "[X] Case sensitive"
e2e_keys Enter
e2e_wait_gone "Text to find"
e2e_wait " 2:19 "

# Margin 12: reformat breaks the paragraph on cells, as "abc defg abc xy cafe" breaks after
# defg (counted in bytes it would break after the first été), and centring puts (12 - 6) / 2 blanks before six cells.
e2e_keys C-o r
e2e_wait "Page Right Margin"
e2e_text 12
e2e_keys Enter
e2e_wait_gone "Page Right Margin"
e2e_keys Down Down Home
e2e_wait " 4:1 "
e2e_keys C-b
e2e_wait "${e1}té 😀 café"
expect_row 6 "été 日本"
expect_row 7 "${e1}té 😀 café"
e2e_wait " 6:1 "
e2e_keys Down
e2e_wait " 7:1 "
expect_row 9 "日本😀"
e2e_keys C-o c
e2e_wait "   日本😀"
expect_row 9 "   日本😀"
# Typing past the margin wraps on cells too.
e2e_keys C-q c
e2e_text "été été été été"
e2e_wait "été été été"
e2e_wait " 9:4 "
expect_row 10 "été été été"
expect_row 11 "été"

save mixed.txt
e2e_keys M-x
quibren_exit 0
{
    printf 'caf\xc3\xa9 \xc3\xa9t\xc3\xa9\tx \xe6\x97\xa5\xe6\x9c\xac\xe2\x9c\x93!\r\n'
    printf 'Stra\xc3\x9fe NA\xc3\x8fVE na\xc3\xafve\r\n\r\n'
    printf '\xc3\xa9t\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\r\n%st\xc3\xa9 \xf0\x9f\x98\x80 caf\xc3\xa9\r\n\r\n' \
        "$e1"
    printf '   \xe6\x97\xa5\xe6\x9c\xac\xf0\x9f\x98\x80\r\n'
    printf '\xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9 \xc3\xa9t\xc3\xa9\r\n\xc3\xa9t\xc3\xa9'
} >want.txt
cmp -s mixed.txt want.txt || e2e_fail "the UTF-8 file holds $(od -An -tx1 -c mixed.txt)"
cmp -s mixed.BAK original.txt || e2e_fail "the backup is not the original"

# A code page 437 file: shown through the code page, saved unchanged byte for byte; é typed
# is its byte 82h, ✓ rings, says so and stores nothing.
e2e_fresh
printf 'caf\x82 na\x8bve \x81ber\r\n\xb0\xdb\r\n' >pc.txt
cp pc.txt pc.orig
quibren_run pc.txt
watch_bells
e2e_wait " CP437 "
e2e_wait "F2:Save"
expect_row 3 "café naïve über"
expect_row 4 "░█"
save pc.txt
same_bytes pc.txt pc.orig || e2e_fail "an unchanged code page 437 file did not save byte for byte"
e2e_keys End
e2e_wait " 1:16 "
e2e_text "é"
e2e_wait " 1:17 "
rm -f "$bell_mark"
e2e_text "✓"
e2e_wait "not in code page 437, not typed (File > Character Set)"
for ((i = 0; i < 40; i++)); do [ -f "$bell_mark" ] && break; sleep 0.05; done
[ -f "$bell_mark" ] || e2e_fail "no bell for a character code page 437 lacks"
e2e_wait " 1:17 "
expect_row 3 "café naïve überé"
save pc.txt
e2e_keys M-x
quibren_exit 0
expect_bytes pc.txt 'caf\202 na\213ve \201ber\202\r\n\260\333\r\n'
echo PASS
