#!/usr/bin/env bash
# quibren saving past a file size limit: the program says the write failed and goes on, the
# file and its ".BAK" are as they were, the text is still there and still marked modified. A
# rescue file that the same limit cuts short is not left behind to pass for the whole text, and
# a SIGTERM that cannot rescue the text asks the save question instead of dropping it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
for _ in $(seq 30); do printf 'a line of the old text, forty bytes in all\r\n'; done >big.txt
cp big.txt original.txt
printf 'older\r\n' >big.BAK
cat >"$E2E_DIR/run.sh" <<EOS
ulimit -f 1
bash -c 'echo \$\$ > $E2E_DIR/pid; exec $QUIBREN_BIN_DIR/quibren big.txt'
echo "[quibren exit \$?]"
EOS
e2e_start 80 25 "bash $E2E_DIR/run.sh"
e2e_wait "big.txt"
e2e_text "NEW "
e2e_wait "NEW a line"
e2e_keys F2
e2e_wait "Error writing file"
e2e_keys Enter
e2e_wait_gone "Error writing file"
e2e_wait "NEW a line"
e2e_screen | grep -q "╚═IMW═" || e2e_fail "the text is no longer marked modified"
cmp -s big.txt original.txt || e2e_fail "the file changed"
expect_bytes big.BAK 'older\r\n'
# SIGTERM cannot rescue the text past the same limit: the editor asks instead of dropping it.
kill -TERM "$(cat "$E2E_DIR/pid")"
e2e_wait "has been modified. Save?"
[ ! -e big.SAV ] || e2e_fail "a cut-off rescue file was left"
e2e_keys Escape
e2e_wait_gone "has been modified. Save?"
e2e_wait "NEW a line"
e2e_keys M-x
e2e_wait "has been modified. Save?"
e2e_keys n
e2e_wait "[quibren exit 0]"
echo PASS
