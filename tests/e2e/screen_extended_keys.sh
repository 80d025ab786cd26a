#!/usr/bin/env bash
# With tmux's extended keys on, the program's modifyOtherKeys request brings the keys a
# plain terminal cannot tell apart: Ctrl+Tab, Ctrl+Enter, Ctrl+Backspace, Ctrl+Shift+letter.
. "$(dirname "$0")/lib.sh"
e2e_start 90 30 "$QUIBREN_BIN_DIR/keytest"
tmux -S "$E2E_SOCK" set-option -s extended-keys on
e2e_wait "Key tester"
# The request is sent at start, possibly before the option was set: restart the program.
e2e_keys C-c
e2e_wait "[exit 0]"
tmux -S "$E2E_SOCK" respawn-pane -k -t "$E2E_TARGET" \
    "env TERM=xterm-256color $QUIBREN_BIN_DIR/keytest; echo \"[exit \$?]\"; sleep 600"
e2e_wait "Key tester"
e2e_keys C-Tab C-Enter C-BSpace M-Enter C-S-Right
e2e_wait "Ctrl+Right"
screen=$(e2e_screen)
for want in "key 9400  Ctrl+Tab         char 00  shift 04" \
    "key 1C0A  Ctrl+Enter       char 0A  shift 04" \
    "key 0E7F  Ctrl+Backspace   char 7F  shift 04" \
    "key 1C00  Alt+Enter        char 00  shift 08" \
    "key 7400  Ctrl+Right       char 00  shift 06"; do
    grep -qF -- "$want" <<<"$screen" || e2e_fail "missing: $want"
done
echo PASS
