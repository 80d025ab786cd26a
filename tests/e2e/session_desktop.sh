#!/bin/bash
# The desktop file across runs: with desktop saving enabled, the windows open at exit come back
# at the next start without file names, with their texts read again from disk.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
printf 'apple text\r\n' >"$E2E_DIR/work/apple.txt"
printf 'berry text\r\n' >"$E2E_DIR/work/berry.txt"
dsk="$XDG_CONFIG_HOME/quibren/QUIBREN.DSK"

e2e_start 80 25 "$Q apple.txt berry.txt"
e2e_wait "berry text"
e2e_keys M-d
e2e_wait "Enable Desktop"
e2e_keys e
e2e_keys M-x
e2e_wait "[exit 0]"
[ -f "$dsk" ] || e2e_fail "no desktop file written at exit"
tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true

printf 'berry changed on disk\r\n' >"$E2E_DIR/work/berry.txt"
e2e_start 80 25 "$Q"
e2e_wait "berry changed on disk"
e2e_wait "apple.txt"
e2e_screen | grep -qF "About" && e2e_fail "the About box came although a desktop was read"
echo PASS
