# Shared helpers for whole-program runs in tmux. Source it from a test script:
#   . "$(dirname "$0")/lib.sh"
#   e2e_start 80 25 "$QUIBREN_BIN_DIR/quibren notes.txt"
#   e2e_wait "Untitled"; e2e_keys C-k b; e2e_screen
# Every session gets its own tmux server socket, so parallel tests never meet.
set -euo pipefail
: "${QUIBREN_BIN_DIR:?QUIBREN_BIN_DIR must name build/bin}"
# TMPDIR when it is short, else /tmp: the programs hold a file name to 79 characters, and the
# runs name files close to that limit.
e2e_base=${TMPDIR:-/tmp}
[ ${#e2e_base} -le 16 ] || e2e_base=/tmp
E2E_DIR=$(mktemp -d "$e2e_base/quibren-e2e.XXXXXX")
E2E_SOCK="$E2E_DIR/tmux.sock"
E2E_TARGET=main
export HOME="$E2E_DIR/home" XDG_CONFIG_HOME="$E2E_DIR/home/.config"
mkdir -p "$HOME"

e2e_cleanup() {
    # Each pane is a session of its own; its programs get SIGHUP with the server and may
    # still be writing (an editor saves its rescue files then), so wait for them to end
    # before the directory goes.
    local sessions
    sessions=$(tmux -S "$E2E_SOCK" list-panes -a -F '#{pane_pid}' 2>/dev/null || true)
    tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true
    local sid i
    for sid in $sessions; do
        for ((i = 0; i < 100; i++)); do
            [ -z "$(ps -o pid= -s "$sid" 2>/dev/null)" ] && break
            sleep 0.05
        done
    done
    for ((i = 0; i < 20; i++)); do
        rm -rf "$E2E_DIR" 2>/dev/null && break
        sleep 0.1
    done
}
trap e2e_cleanup EXIT

e2e_fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    e2e_screen >&2 || true
    exit 1
}

# e2e_start COLS ROWS COMMAND: runs COMMAND in a detached pane of that size, in E2E_DIR/work.
e2e_start() {
    local cols=$1 rows=$2
    shift 2
    mkdir -p "$E2E_DIR/work"
    # A tmux server that is just starting on a busy machine now and then dies at once
    # ("server exited unexpectedly"); nothing has run yet then, so starting again is safe.
    local try
    for try in 1 2 3; do
        tmux -S "$E2E_SOCK" -f /dev/null new-session -d -s "$E2E_TARGET" -x "$cols" -y "$rows" \
            -c "$E2E_DIR/work" "env TERM=xterm-256color $*; echo \"[exit \$?]\"; sleep 600" &&
            break
        [ "$try" -lt 3 ] || e2e_fail "tmux would not start"
        tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true
        sleep 0.3
    done
    tmux -S "$E2E_SOCK" set-option -t "$E2E_TARGET" remain-on-exit on >/dev/null
}

e2e_keys() { tmux -S "$E2E_SOCK" send-keys -t "$E2E_TARGET" "$@"; }
e2e_text() { tmux -S "$E2E_SOCK" send-keys -t "$E2E_TARGET" -l "$1"; }
e2e_screen() { tmux -S "$E2E_SOCK" capture-pane -t "$E2E_TARGET" -p "$@"; }
# e2e_paste FILE: pastes FILE's bytes as a terminal does, between bracketed-paste marks when
# the program asked for them (tmux turns each LF into CR, as xterm does).
e2e_paste() {
    tmux -S "$E2E_SOCK" load-buffer "$1"
    tmux -S "$E2E_SOCK" paste-buffer -p -t "$E2E_TARGET"
}
e2e_resize() { tmux -S "$E2E_SOCK" resize-window -t "$E2E_TARGET" -x "$1" -y "$2"; }

# e2e_wait TEXT [SECONDS]: waits until TEXT (a fixed string) is on the screen.
e2e_wait() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        e2e_screen | grep -qF -- "$text" && return 0
        sleep 0.05
    done
    e2e_fail "did not see: $text"
}

# e2e_wait_gone TEXT [SECONDS]: waits until TEXT has left the screen.
e2e_wait_gone() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        e2e_screen | grep -qF -- "$text" || return 0
        sleep 0.05
    done
    e2e_fail "still seeing: $text"
}

# e2e_display FORMAT: a tmux format of the pane, such as #{alternate_on} or #{cursor_flag}.
e2e_display() { tmux -S "$E2E_SOCK" display -t "$E2E_TARGET" -p "$1"; }

# e2e_fresh: ends the tmux server of the last run and takes a socket of its own for the next,
# so a new server never meets one that is still going down.
e2e_runs=0
e2e_fresh() {
    tmux -S "$E2E_SOCK" kill-server 2>/dev/null || true
    e2e_runs=$((e2e_runs + 1))
    E2E_SOCK="$E2E_DIR/tmux.$e2e_runs.sock"
}

# e2e_start_watched NAME COMMAND: starts COMMAND on a fresh server in an 80 x 25 pane between
# two records of the terminal settings (stty -g into E2E_DIR/before and E2E_DIR/after), its
# process id in E2E_DIR/pid; "[NAME exit STATUS]" shows when it has ended.
e2e_start_watched() {
    local name=$1 command=$2
    e2e_fresh
    rm -f "$E2E_DIR/pid" "$E2E_DIR/before" "$E2E_DIR/after"
    cat >"$E2E_DIR/run.sh" <<EOS
stty -g > $E2E_DIR/before
bash -c 'echo \$\$ > $E2E_DIR/pid; exec $command'
echo "[$name exit \$?]"
stty -g > $E2E_DIR/after
EOS
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
}

# e2e_expect_restored WHAT: after a watched program has ended, the terminal is as it was: the
# same settings, the normal screen, a visible cursor. WHAT names the case in a failure.
e2e_expect_restored() {
    local i
    for ((i = 0; i < 200; i++)); do
        [ -s "$E2E_DIR/after" ] && break
        sleep 0.05
    done
    cmp -s "$E2E_DIR/before" "$E2E_DIR/after" || e2e_fail "$1: terminal settings not restored"
    [ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "$1: still on the alternate screen"
    [ "$(e2e_display '#{cursor_flag}')" = 1 ] || e2e_fail "$1: cursor hidden"
}
