# Helpers for the desktop file's tmux runs; source after lib.sh.
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
dsk="$XDG_CONFIG_HOME/quibren/QUIBREN.DSK"

# desktop_of_two: apple.txt and berry.txt in the work folder, open in a run that enables
# desktop saving and ends with Alt+X, which leaves their desktop file behind.
desktop_of_two() {
    printf 'apple text\r\n' >"$E2E_DIR/work/apple.txt"
    printf 'berry text\r\n' >"$E2E_DIR/work/berry.txt"
    e2e_start 80 25 "$Q apple.txt berry.txt"
    e2e_wait "berry text"
    e2e_keys M-d
    e2e_wait "Enable Desktop"
    e2e_keys e
    e2e_keys M-x
    e2e_wait "[exit 0]"
    [ -f "$dsk" ] || e2e_fail "no desktop file written at exit"
}
