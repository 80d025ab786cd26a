#!/usr/bin/env bash
# The key tester in tmux: the keys tmux sends come out as the right PC key words and shift
# states; Esc twice quits.
. "$(dirname "$0")/lib.sh"
e2e_start 90 40 "$QUIBREN_BIN_DIR/keytest"
e2e_wait "Key tester"
e2e_keys C-Left F1 S-F6 M-x C-a Home C-End BTab
e2e_keys -H 1b 5b 32 3b 32 7e   # Shift+Ins
e2e_keys -H 08                  # Ctrl+H
e2e_text "é"
e2e_wait "key 0082"
e2e_keys -H 1b 5b 3c 30 3b 31 30 3b 35 4d   # left button down at column 10, row 5
e2e_keys -H 1b 5b 3c 30 3b 31 30 3b 35 6d   # and up
e2e_wait "mouse up"
screen=$(e2e_screen)
for want in "key 7300  Ctrl+Left        char 00  shift 04" \
    "key 3B00  F1               char 00  shift 00" \
    "key 5900  Shift+F6         char 00  shift 02" \
    "key 2D00  Alt+X            char 00  shift 08" \
    "key 1E01  Ctrl+A           char 01  shift 04" \
    "key 4700  Home             char 00  shift 00" \
    "key 7500  Ctrl+End         char 00  shift 04" \
    "key 0F00  Shift+Tab        char 00  shift 02" \
    "key 0500  Shift+Ins        char 00  shift 02" \
    "key 2308  Ctrl+H           char 08  shift 04" \
    "key 0082  'é'              char 82  shift 00" \
    "mouse down       row   4 col   9  buttons 1  shift 00" \
    "mouse up         row   4 col   9  buttons 0  shift 00"; do
    grep -qF -- "$want" <<<"$screen" || e2e_fail "missing: $want"
done
e2e_keys Escape
sleep 0.2
e2e_keys Escape
e2e_wait "[exit 0]"
echo PASS
