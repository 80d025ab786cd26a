#!/usr/bin/env bash
# tarnwick ended from outside in the middle of a check, by SIGTERM or by any other signal that
# ends a program unasked (SIGUSR1, SIGALRM, SIGXCPU, ...): the terminal is put back, the work
# file is removed, the text is as it was, and the status is the signal's.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
tm() { tmux -S "$E2E_SOCK" display -t "$E2E_TARGET" -p "$1"; }
cd "$E2E_DIR/work"
printf 'one wrld here\ntwo wrld there\n' >text.txt
cp text.txt original.txt

for way in TERM:143 USR1:138 USR2:140 ALRM:142 PIPE:141 XCPU:152 VTALRM:154 PROF:155; do
    signal=${way%:*} status=${way#*:}
    tarnwick_fresh
    rm -f "$E2E_DIR/pid" "$E2E_DIR/before" "$E2E_DIR/after"
    cat >"$E2E_DIR/run.sh" <<EOS
stty -g > $E2E_DIR/before
bash -c 'echo \$\$ > $E2E_DIR/pid; exec $QUIBREN_BIN_DIR/tarnwick text.txt /D:$AUX'
echo "[tarnwick exit \$?]"
stty -g > $E2E_DIR/after
EOS
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
    e2e_wait "Look Up Word : wrld"
    e2e_keys m
    e2e_wait "one ~wrld here"
    ls xxx*.\$\$\$ >/dev/null 2>&1 || e2e_fail "$signal: no work file while checking"
    kill "-$signal" "$(cat "$E2E_DIR/pid")"
    e2e_wait "[tarnwick exit $status]"
    for _ in $(seq 50); do [ -s "$E2E_DIR/after" ] && break; sleep 0.05; done
    cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$signal: terminal settings not restored"
    [ "$(tm '#{alternate_on}')" = 0 ] || e2e_fail "$signal: still on the alternate screen"
    [ "$(tm '#{cursor_flag}')" = 1 ] || e2e_fail "$signal: cursor hidden"
    ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "$signal: the work file was left behind"
    cmp -s text.txt original.txt || e2e_fail "$signal: the text changed"
done
echo PASS
