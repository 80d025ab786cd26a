# Helpers for the editor's spell-check runs in tmux; source after lib.sh.
# Each run checks against its own copies of the built dictionaries, found through ZEPSPELL, so
# the supplemental dictionary in build/bin is never changed by a test.
. "$(dirname "$0")/quibren_lib.sh"

DICT="$E2E_DIR/dict"
mkdir -p "$DICT"
for f in MASTER.SPL NAMES.SPL AUXILARY.SPL; do
    cp "$QUIBREN_BIN_DIR/$f" "$DICT/$f"
done
chmod u+w "$DICT"/*.SPL
export ZEPSPELL="$DICT/MASTER.SPL"
TESTS_BIN_DIR="$QUIBREN_BIN_DIR/../tests"

# spell_check: presses F4 until the run shows something. The command is enabled by the first
# idle pass after a window opens, and a key for a disabled command is dropped.
spell_check() {
    local i j
    for ((i = 0; i < 10; i++)); do
        e2e_keys F4
        for ((j = 0; j < 20; j++)); do
            e2e_screen | grep -qE "Spell Checker|There were no misspelled words|Error +[0-9]+:" &&
                return 0
            sleep 0.05
        done
    done
    e2e_fail "F4 started no spell check"
}

# spell_wait_word WORD: waits until the dialog shows WORD in its word line.
spell_wait_word() { e2e_wait "Word: $1"; }

# click ROW COL: a left click at the 1-based screen cell.
click() {
    e2e_keys -l $'\e[<0;'"$2;$1"'M'
    e2e_keys -l $'\e[<0;'"$2;$1"'m'
}

# screen_row TEXT: the 1-based row of the first screen line holding TEXT.
screen_row() { e2e_screen | grep -nF -- "$1" | head -1 | cut -d: -f1; }

# unknown_to_tarnwick WORD...: the words tarnwick's list mode reports with our supplemental copy.
unknown_to_tarnwick() {
    printf '%s\n' "$@" | "$QUIBREN_BIN_DIR/tarnwick" -l "/D:$DICT/AUXILARY.SPL"
}
