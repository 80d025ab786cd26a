#!/usr/bin/env bash
# Every way out of a program on the terminal device puts the terminal back: the termios
# settings (compared with stty -g), the normal screen, the visible cursor, and the exit status.
. "$(dirname "$0")/lib.sh"
demo="$QUIBREN_BIN_DIR/../tests/screen_demo"

# way: a signal name for kill, or key:K to press key K. status: the expected exit status.
check() {
    local way=$1 status=$2
    e2e_start_watched demo "$demo 2>/dev/null"
    e2e_wait "Size 80x25"
    if [[ $way == key:* ]]; then
        e2e_keys "${way#key:}"
    else
        kill "-$way" "$(cat "$E2E_DIR/pid")"
    fi
    e2e_wait "[demo exit $status]"
    e2e_expect_restored "$way"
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
