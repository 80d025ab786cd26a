#!/usr/bin/env bash
# quibren ended from outside (SIGTERM, SIGHUP, SIGUSR1 and the other ending signals, a lost
# terminal) or by a fatal signal (SIGSEGV, SIGABRT) with a modified text: the text is in report.SAV (then report-1.SAV, ... as each is
# taken), mode 0600, the file itself untouched, the terminal put back, and the next start
# names the rescue files.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
tm() { tmux -S "$E2E_SOCK" display -t "$E2E_TARGET" -p "$1"; }
work="$E2E_DIR/work"
printf 'hello\r\n' >report.txt
runs=0

# A fresh server for each run; reusing a socket races with the old server's end.
fresh_run() {
    tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    E2E_SOCK="$E2E_DIR/tmux.$runs.sock"
    rm -f "$E2E_DIR/pid" "$E2E_DIR/before" "$E2E_DIR/after"
    cat >"$E2E_DIR/run.sh" <<EOS
stty -g > $E2E_DIR/before
bash -c 'echo \$\$ > $E2E_DIR/pid; exec $QUIBREN_BIN_DIR/quibren report.txt'
echo "[quibren exit \$?]"
stty -g > $E2E_DIR/after
EOS
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
}

wait_for_file() {
    local i
    for ((i = 0; i < 200; i++)); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    e2e_fail "no $1"
}

# way: the signal sent; status: the exit status; sav: the rescue file it must write; told:
# the rescue file of the run before, which this start must name.
check() {
    local way=$1 status=$2 sav=$3 told=${4:-}
    fresh_run
    e2e_wait "report.txt"
    if [ -n "$told" ]; then
        e2e_wait "Unsaved texts of the last run were kept in:"
        e2e_wait "$work/$told"
        e2e_keys Enter
        e2e_wait_gone "Unsaved texts of the last run"
    fi
    e2e_text "$way "
    e2e_wait "$way hello"
    kill "-$way" "$(cat "$E2E_DIR/pid")"
    e2e_wait "[quibren exit $status]"
    wait_for_file "$E2E_DIR/after"
    cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$way: terminal settings not restored"
    [ "$(tm '#{alternate_on}')" = 0 ] || e2e_fail "$way: still on the alternate screen"
    [ "$(tm '#{cursor_flag}')" = 1 ] || e2e_fail "$way: cursor hidden"
    expect_bytes "$sav" "$way hello\r\n"
    [ "$(stat -c %a "$sav")" = 600 ] || e2e_fail "$sav has mode $(stat -c %a "$sav")"
    expect_bytes report.txt 'hello\r\n'
}

check TERM 143 report.SAV
check HUP 129 report-1.SAV report.SAV
check SEGV 139 report-2.SAV report-1.SAV
check ABRT 134 report-3.SAV report-2.SAV
# The other signals that end a program unasked are a SIGTERM here: the text is rescued.
n=3
for way in USR1:138 USR2:140 ALRM:142 PIPE:141 XCPU:152 VTALRM:154 PROF:155; do
    check "${way%:*}" "${way#*:}" "report-$((n + 1)).SAV" "report-$n.SAV"
    n=$((n + 1))
done

# The notice comes once: after it is read, the next start is quiet.
fresh_run
e2e_wait "Unsaved texts of the last run were kept in:"
e2e_wait "$work/report-$n.SAV"
e2e_keys Enter
e2e_wait_gone "Unsaved texts of the last run"
e2e_keys M-x
e2e_wait "[quibren exit 0]"
[ ! -e "$HOME/RESCUE.LST" ] || e2e_fail "the list of rescue files is still there"
fresh_run
e2e_wait "report.txt"
e2e_screen | grep -qF "Unsaved texts" && e2e_fail "the notice came twice"

# The terminal itself goes away (the tmux server ends): the hangup rescues the text as well.
e2e_text "gone "
e2e_wait "gone hello"
pid=$(cat "$E2E_DIR/pid")
tmux -S "$E2E_SOCK" kill-server
wait_for_file "report-$((n + 1)).SAV"
expect_bytes "report-$((n + 1)).SAV" 'gone hello\r\n'
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$pid" 2>/dev/null && e2e_fail "quibren still running after the hangup"
echo PASS
