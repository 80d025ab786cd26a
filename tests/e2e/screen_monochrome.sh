#!/usr/bin/env bash
# Without colours (NO_COLOR set, or a terminal such as vt100 that has none): both programs send
# no colour code at all, and their highlights show as reverse, bold and underline. Everything
# the program writes is recorded, and every SGR number in it is checked.
. "$(dirname "$0")/lib.sh"
mkdir -p "$E2E_DIR/work"
cd "$E2E_DIR/work"
printf 'first line\r\nsecond line\r\n' >notes.txt
printf 'a wrld here\n' >text.txt
cp "$QUIBREN_BIN_DIR/AUXILARY.SPL" aux.spl
chmod u+w aux.spl

# start WHO ENV...: runs quibren or tarnwick under ENV with its output recorded in out.bin.
start() {
    local who=$1
    shift
    e2e_fresh
    rm -f "$E2E_DIR/out.bin" "$E2E_DIR/go"
    local cmd="$QUIBREN_BIN_DIR/quibren notes.txt"
    [ "$who" = tarnwick ] && cmd="$QUIBREN_BIN_DIR/tarnwick text.txt /NI /D:aux.spl"
    # The program waits for the recording to start.
    printf 'while [ ! -e %s/go ]; do sleep 0.05; done\nenv %s %s\n' "$E2E_DIR" "$*" "$cmd" \
        >"$E2E_DIR/run.sh"
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
    tmux -S "$E2E_SOCK" pipe-pane -t "$E2E_TARGET" -O "cat >>$E2E_DIR/out.bin"
    touch "$E2E_DIR/go"
}

# The SGR numbers in bytes: only 0 (reset), 1 bold, 2 faint, 4 underline, 5 blink, 7 reverse
# and their resets; tmux's capture adds 39 and 49 (default colours) at line ends.
check_sgr() {
    local what=$1 allowed=$2 bad
    bad=$(grep -ao $'\e\[[0-9;]*m' | sed 's/^\x1b\[//; s/m$//' | tr ';' '\n' |
        grep -vxE "$allowed" | sort -u | tr '\n' ' ' || true)
    [ -z "$bad" ] || e2e_fail "$what: SGR $bad"
}
plain_sgr='|0|1|2|4|5|7|22|24|25|27'

for way in "NO_COLOR=1" "TERM=vt100" "NO_COLOR=yes TERM=xterm-256color"; do
    start quibren "$way"
    e2e_wait "first line"
    e2e_keys M-f
    e2e_wait "Save Continue"
    shown=$(e2e_screen -e)
    grep -q $'\e\\[[0-9;]*7[;m]' <<<"$shown" || e2e_fail "$way: no reverse video on the screen"
    grep -q $'\e\\[[0-9;]*4[;m]' <<<"$shown" || e2e_fail "$way: no underlined shortcut"
    check_sgr "$way: the screen" "$plain_sgr|39|49" <<<"$shown"
    e2e_keys Escape Escape M-x
    e2e_wait "[exit 0]"
    check_sgr "$way: the bytes quibren sent" "$plain_sgr" <"$E2E_DIR/out.bin"
done

start tarnwick NO_COLOR=1
e2e_wait "Look Up Word : wrld"
shown=$(e2e_screen -e)
grep -q $'\e\\[[0-9;]*7[;m]wrld' <<<"$shown" || e2e_fail "tarnwick: the word under check is not reverse"
check_sgr "tarnwick: the screen" "$plain_sgr|39|49" <<<"$shown"
e2e_keys q
e2e_wait "Abandon Changes"
e2e_keys y
e2e_wait "[exit"
check_sgr "tarnwick: the bytes it sent" "$plain_sgr" <"$E2E_DIR/out.bin"

# With colours the same run does send them (the check above can fail).
start quibren TERM=xterm-256color
e2e_wait "first line"
e2e_keys M-x
e2e_wait "[exit 0]"
grep -aq $'\e\\[[0-9;]*3[0-7][;m]' "$E2E_DIR/out.bin" || e2e_fail "no colours with colours on"
echo PASS
