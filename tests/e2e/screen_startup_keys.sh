#!/usr/bin/env bash
# Keys sent the moment the first screen shows, while the programs may still be settling their
# terminal (the start-up queries, the key-reporting switch) and before any idle pass: none is
# lost, reordered or read as another key, in either program.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"

# first_screen TEXT: returns as soon as TEXT shows, looking far more often than e2e_wait.
first_screen() {
    local i
    for ((i = 0; i < 1000; i++)); do
        e2e_screen | grep -qF -- "$1" && return 0
        sleep 0.01
    done
    e2e_fail "no first screen with: $1"
}

# The editor: two letters and F4 at once. The letters go into the text in their order, then
# Spell Check stops at the word they made.
printf 'apple text\r\n' >apple.txt
for run in 1 2 3; do
    e2e_fresh
    # Each run its own settings, so the rescue files the ending leaves are no notice next time.
    mkdir -p "$E2E_DIR/home/run$run"
    export QUIBREN_CFG="$E2E_DIR/home/run$run/QUIBREN.CFG"
    e2e_start 80 25 "$QUIBREN_BIN_DIR/quibren apple.txt"
    first_screen "apple text"
    e2e_text "zq"
    e2e_keys F4
    e2e_wait "Spell Checker"
    e2e_wait "zqapple"
done

# The spell checker: "e" (edit the word), the new word and Enter at once.
for run in 1 2 3; do
    printf 'This speling is fine.\n' >letter.txt
    tarnwick_run letter.txt "/D:$AUX"
    first_screen "Look Up Word : speling"
    e2e_keys e
    e2e_text spelling
    e2e_keys Enter
    e2e_wait " Spell Check Complete "
    e2e_keys Space
    tarnwick_exit 0
    expect_file letter.txt "This spelling is fine."
done
echo PASS
