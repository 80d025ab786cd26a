#!/usr/bin/env bash
# quibren ended from outside (SIGTERM, SIGHUP, SIGUSR1 and the other ending signals, a lost
# terminal) or by a fatal signal (SIGSEGV, SIGABRT) with a modified text: the text is in report.SAV (then report-1.SAV, ... as each is
# taken), mode 0600, the file itself untouched, the terminal put back, and the next start
# names the rescue files.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
work="$E2E_DIR/work"
printf 'hello\r\n' >report.txt

fresh_run() { e2e_start_watched quibren "$QUIBREN_BIN_DIR/quibren report.txt"; }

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
    e2e_expect_restored "$way"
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
