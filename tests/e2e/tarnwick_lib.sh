# Helpers shared by the tarnwick runs in tmux. Source after lib.sh.
# Each run gets a fresh copy of the supplemental dictionary, so build/bin/AUXILARY.SPL is never
# changed by a test; "/D:" points the checker at the copy.

AUX="$E2E_DIR/work/AUX.SPL"
cp "$QUIBREN_BIN_DIR/AUXILARY.SPL" "$AUX" 2>/dev/null || { mkdir -p "$E2E_DIR/work"; cp "$QUIBREN_BIN_DIR/AUXILARY.SPL" "$AUX"; }
chmod u+w "$AUX"

# tarnwick_run ARGS...: starts tarnwick in a fresh 80 x 25 pane in $E2E_DIR/work.
tarnwick_run() {
    e2e_fresh
    e2e_start 80 25 "$QUIBREN_BIN_DIR/tarnwick $*"
}

# tarnwick_exit CODE: waits for the program to end with CODE.
tarnwick_exit() {
    e2e_wait "[exit $1]" 10
}

# row N: the text of screen row N (1-based).
row() { e2e_screen | sed -n "${1}p"; }

expect_file() {
    local file=$1 want=$2
    [ "$(cat "$file")" = "$want" ] || e2e_fail "$file holds '$(cat "$file")', wanted '$want'"
}
