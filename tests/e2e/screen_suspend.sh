#!/usr/bin/env bash
# Job control: a stop (SIGTSTP, as a shell's Ctrl+Z sends; the program's own Ctrl+Z is a key
# in raw mode and leads to the same path) gives the shell back with its screen and settings;
# fg brings the program back, fully redrawn.
. "$(dirname "$0")/lib.sh"
demo="$QUIBREN_BIN_DIR/../tests/screen_demo"
e2e_start 80 25 "PS1='prompt> ' bash --norc --noprofile -i"
e2e_wait "prompt>"
e2e_text "stty -g > $E2E_DIR/before; SCREEN_DEMO_PIDFILE=$E2E_DIR/pid $demo"
e2e_keys Enter
e2e_wait "Size 80x25"
e2e_keys m n
e2e_wait "keys 2"

kill -TSTP "$(cat "$E2E_DIR/pid")"
e2e_wait "Stopped"
[ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen while stopped"
e2e_text "stty -g > $E2E_DIR/after; fg"
e2e_keys Enter
e2e_wait "Size 80x25"
[ "$(e2e_display '#{alternate_on}')" = 1 ] || e2e_fail "not back on the alternate screen"
cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "terminal settings not restored while stopped"
e2e_screen | grep -qF "keys 2" || e2e_fail "not redrawn after fg"

# The program's own stop key path.
e2e_keys z
e2e_wait "Stopped"
e2e_text "fg"
e2e_keys Enter
e2e_wait "Size 80x25"
e2e_keys q
e2e_wait "prompt>"
[ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after quitting"
echo PASS
