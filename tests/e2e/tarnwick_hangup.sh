#!/usr/bin/env bash
# The terminal going away in the middle of a check, with no hangup signal to tell of it (the
# checker runs in a session of its own): the program ends, the text file is as it was and no
# work file stays behind.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
printf 'one wrld here\ntwo wrld there\n' >text.txt
cp text.txt original.txt

e2e_fresh
e2e_start 80 25 "setsid -w $QUIBREN_BIN_DIR/tarnwick text.txt /D:$AUX"
e2e_wait "Look Up Word : wrld"
e2e_keys m
e2e_wait "one ~wrld here"
ls xxx*.\$\$\$ >/dev/null 2>&1 || e2e_fail "no work file while checking"
tmux -S "$E2E_SOCK" kill-server
for ((i = 0; i < 100; i++)); do
    ls xxx*.\$\$\$ >/dev/null 2>&1 || break
    sleep 0.05
done
ls xxx*.\$\$\$ 2>/dev/null && { echo "FAIL: the work file was left behind" >&2; exit 1; }
cmp -s text.txt original.txt || { echo "FAIL: the text changed" >&2; exit 1; }
echo PASS
