#!/usr/bin/env bash
# Every way out of a program on the terminal device puts the terminal back: the termios
# settings (compared with stty -g), the normal screen, the visible cursor, and the exit status.
. "$(dirname "$0")/lib.sh"
demo="$QUIBREN_BIN_DIR/../tests/screen_demo"
tm() { tmux -S "$E2E_SOCK" display -t "$E2E_TARGET" -p "$1"; }

runs=0

# way: a signal name for kill, or key:K to press key K. status: the expected exit status.
check() {
    local way=$1 status=$2
    rm -f "$E2E_DIR/pid" "$E2E_DIR/before" "$E2E_DIR/after"
    cat > "$E2E_DIR/run.sh" <<EOS
stty -g > $E2E_DIR/before
SCREEN_DEMO_PIDFILE=$E2E_DIR/pid $demo 2>/dev/null
echo "[demo exit \$?]"
stty -g > $E2E_DIR/after
EOS
    # A fresh server for each way out; reusing a socket races with the old server's end.
    tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true
    runs=$((runs + 1))
    E2E_SOCK="$E2E_DIR/tmux.$runs.sock"
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
    e2e_wait "Size 80x25"
    if [[ $way == key:* ]]; then
        e2e_keys "${way#key:}"
    else
        kill "-$way" "$(cat "$E2E_DIR/pid")"
    fi
    e2e_wait "[demo exit $status]"
    for _ in $(seq 50); do [ -s "$E2E_DIR/after" ] && break; sleep 0.05; done
    cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$way: terminal settings not restored"
    [ "$(tm '#{alternate_on}')" = 0 ] || e2e_fail "$way: still on the alternate screen"
    [ "$(tm '#{cursor_flag}')" = 1 ] || e2e_fail "$way: cursor hidden"
}

check key:q 0
check key:x 134   # an exception nobody catches
check key:a 134   # abort
check key:s 139   # SIGSEGV
check INT 130
check HUP 129
check QUIT 131
check TERM 143
# Signals nobody handles on purpose end the program as SIGTERM does.
check USR1 138
check USR2 140
check ALRM 142
check PIPE 141
check XCPU 152
check VTALRM 154
check PROF 155
echo PASS
