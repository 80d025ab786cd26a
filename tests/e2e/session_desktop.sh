#!/bin/bash
# The desktop file across runs: with desktop saving enabled, the windows open at exit come back
# at the next start without file names, with their texts read again from disk.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktop_lib.sh"
desktop_of_two
e2e_fresh

printf 'berry changed on disk\r\n' >"$E2E_DIR/work/berry.txt"
e2e_start 80 25 "$Q"
e2e_wait "berry changed on disk"
e2e_wait "apple.txt"
e2e_screen | grep -qF "About" && e2e_fail "the About box came although a desktop was read"
echo PASS
