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

# print_to DESTINATION OUT: prints with QUIBREN_PRINTER=DESTINATION; the bytes arrive in OUT.
print_to() {
    local destination=$1 out=$2 i
    e2e_start 80 25 "QUIBREN_PRINTER='$destination' $Q notes.txt"
    e2e_wait "second"
    e2e_keys C-k p
    for ((i = 0; i < 100; i++)); do
        cmp -s "$expected" "$out" 2>/dev/null && break
        sleep 0.05
    done
    cmp "$expected" "$out" || e2e_fail "$destination: bytes differ: $(od -c "$out" | head)"
    e2e_keys M-x
    e2e_wait "[exit 0]"
    e2e_fresh
}
print_to "$E2E_DIR/printed" "$E2E_DIR/printed"
print_to "|cat > $E2E_DIR/piped" "$E2E_DIR/piped"

e2e_start 80 25 "QUIBREN_PRINTER=$E2E_DIR/no/such/dir/lp $Q notes.txt"
e2e_wait "second"
e2e_keys C-k p
e2e_wait "Your Printer Is NOT Ready !!"
e2e_keys Escape
e2e_wait_gone "Your Printer Is NOT Ready !!"
echo PASS
