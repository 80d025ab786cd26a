#!/bin/bash
# Ctrl+F3 closes every window; System files closes them too and opens the shell start-up files
# of the home directory (and the system's that exist) for editing.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
printf 'apple text\r\n' >"$E2E_DIR/work/apple.txt"
printf 'export FROM_PROFILE=1\n' >"$HOME/.profile"
printf 'alias from_bashrc=true\n' >"$HOME/.bashrc"

e2e_start 80 25 "$Q apple.txt"
e2e_wait "apple text"
e2e_keys C-F3
e2e_wait_gone "apple text"

e2e_keys M-f
e2e_wait "Shell To DOS"
e2e_keys Left
e2e_wait "System files"
e2e_keys s
e2e_wait "FROM_PROFILE"
e2e_wait "from_bashrc"
# An empty start-up file (/etc/environment often is) opens as an empty text, without a message.
e2e_wait "/etc/profile"
sleep 0.3
e2e_screen | grep -qF "Not enough memory" && e2e_fail "opening the start-up files reported no memory"
echo PASS
