#!/bin/bash
# Typing into a file opened from the command line: the line wraps at the right margin, Ctrl+H
# deletes the character before the cursor, F2 saves with the old text kept as the .BAK, and
# Alt-X leaves with exit code 0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
printf 'old\r\n' >notes.txt
chmod 640 notes.txt
quibren_run notes.txt
e2e_wait "$E2E_DIR/work/notes.txt"
e2e_wait "F2:Save"
# Fifteen five-letter words run past column 76 and wrap.
e2e_text "alpha bravo delta gamma kappa omega sigma theta alpha bravo delta gamma kappa omega sigma "
e2e_wait "kappa omega sigma"
# Ctrl+H takes back one character at a time, as Backspace does.
e2e_text "xy"
e2e_wait "sigma xyold"
e2e_keys C-h
e2e_wait "sigma xold"
e2e_keys C-h
e2e_wait "sigma old"
e2e_keys F2
for _ in $(seq 50); do [ -f notes.BAK ] && break; sleep 0.05; done
[ -f notes.BAK ] || e2e_fail "no notes.BAK after F2"
expect_bytes notes.BAK 'old\r\n'
# "kappa" would end past column 76, so it starts the second line; the blank before it goes.
line1="alpha bravo delta gamma kappa omega sigma theta alpha bravo delta gamma"
expect_bytes notes.txt "${line1}\r\nkappa omega sigma old\r\n"
[ "$(stat -c %a notes.txt)" = 640 ] || e2e_fail "permissions not kept"
e2e_keys M-x
quibren_exit 0
echo PASS
