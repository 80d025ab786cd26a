# Helpers for the editor's tmux runs; source after lib.sh.
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"
export QUIBREN_CFG="$E2E_DIR/home/QUIBREN.CFG"

# quibren_run ARGS...: starts the editor on an 80 x 25 pane.
quibren_run() { e2e_start 80 25 "$QUIBREN_BIN_DIR/quibren $*"; }

# quibren_past_about: starts the editor with nothing to open and closes the About box it shows
# first.
quibren_past_about() {
    quibren_run
    e2e_wait "About The Program"
    e2e_keys Enter
    e2e_wait_gone "About The Program"
}

# quibren_exit CODE: waits for the program to end with CODE.
quibren_exit() { e2e_wait "[exit $1]"; }

# expect_bytes FILE TEXT: the file holds exactly TEXT (printf escapes allowed).
expect_bytes() {
    local want
    want=$(printf "$2" | od -An -c)
    [ "$(od -An -c <"$1")" = "$want" ] || e2e_fail "$1 holds $(od -An -c <"$1"), not $want"
}
