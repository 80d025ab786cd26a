#!/bin/bash
# Ctrl+K P prints the whole text to the printer destination: a file here, then a command that
# reads the bytes on its standard input; a destination that cannot be opened warns first.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
mkdir -p "$E2E_DIR/work"
printf 'first\r\n\tsecond\r\nlast' >"$E2E_DIR/work/notes.txt"
expected="$E2E_DIR/expected"
{
    printf '\033x1\033M'
    printf '\r\n\r\n\r\n\r\n\r\n'
    printf '     first\r\n     \tsecond\r\n     last\r\n'
    printf '\014\033@'
} >"$expected"

e2e_start 80 25 "QUIBREN_PRINTER=$E2E_DIR/printed $Q notes.txt"
e2e_wait "second"
e2e_keys C-k p
for ((i = 0; i < 100; i++)); do
    cmp -s "$expected" "$E2E_DIR/printed" 2>/dev/null && break
    sleep 0.05
done
cmp "$expected" "$E2E_DIR/printed" || e2e_fail "printed bytes differ: $(od -c "$E2E_DIR/printed" | head)"
e2e_keys M-x
e2e_wait "[exit 0]"
e2e_fresh

e2e_start 80 25 "QUIBREN_PRINTER='|cat > $E2E_DIR/piped' $Q notes.txt"
e2e_wait "second"
e2e_keys C-k p
for ((i = 0; i < 100; i++)); do
    cmp -s "$expected" "$E2E_DIR/piped" 2>/dev/null && break
    sleep 0.05
done
cmp "$expected" "$E2E_DIR/piped" || e2e_fail "piped bytes differ"
e2e_keys M-x
e2e_wait "[exit 0]"
e2e_fresh

e2e_start 80 25 "QUIBREN_PRINTER=$E2E_DIR/no/such/dir/lp $Q notes.txt"
e2e_wait "second"
e2e_keys C-k p
e2e_wait "Your Printer Is NOT Ready !!"
e2e_keys Escape
e2e_wait_gone "Your Printer Is NOT Ready !!"
echo PASS
