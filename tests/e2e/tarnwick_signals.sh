#!/usr/bin/env bash
# tarnwick ended from outside in the middle of a check, by SIGTERM or by any other signal that
# ends a program unasked (SIGUSR1, SIGALRM, SIGXCPU, ...): the terminal is put back, the work
# file is removed, the text is as it was, and the status is the signal's.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
printf 'one wrld here\ntwo wrld there\n' >text.txt
cp text.txt original.txt

for way in TERM:143 USR1:138 USR2:140 ALRM:142 PIPE:141 XCPU:152 VTALRM:154 PROF:155; do
    signal=${way%:*} status=${way#*:}
    e2e_start_watched tarnwick "$QUIBREN_BIN_DIR/tarnwick text.txt /D:$AUX"
    e2e_wait "Look Up Word : wrld"
    e2e_keys m
    e2e_wait "one ~wrld here"
    ls xxx*.\$\$\$ >/dev/null 2>&1 || e2e_fail "$signal: no work file while checking"
    kill "-$signal" "$(cat "$E2E_DIR/pid")"
    e2e_wait "[tarnwick exit $status]"
    e2e_expect_restored "$signal"
    ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "$signal: the work file was left behind"
    cmp -s text.txt original.txt || e2e_fail "$signal: the text changed"
done
echo PASS
