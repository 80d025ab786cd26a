#!/bin/bash
# The editor's answers without a terminal: --help, --version, the settings file made on the
# first start, and the message and exit code when the settings cannot be written.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"

out=$("$Q" --help) || e2e_fail "--help failed"
grep -q "Usage: quibren" <<<"$out" || e2e_fail "--help said: $out"
out=$("$Q" --version) || e2e_fail "--version failed"
grep -q "quibren v3.00b" <<<"$out" || e2e_fail "--version said: $out"

# A path below a regular file can never be made, not even by root.
touch "$E2E_DIR/plain"
set +e
out=$(QUIBREN_CFG="$E2E_DIR/plain/QUIBREN.CFG" "$Q" </dev/null 2>&1)
code=$?
set -e
[ "$code" = 1 ] || e2e_fail "exit code $code for an unwritable settings file"
[ "$out" = "CAN NOT FIND CONFIG FILE !!" ] || e2e_fail "said: $out"

# Without a terminal the program refuses to start, but the settings block is written first.
set +e
"$Q" </dev/null >/dev/null 2>&1
set -e
cfg="$XDG_CONFIG_HOME/quibren/QUIBREN.CFG"
[ "$(stat -c %s "$cfg")" = 273 ] || e2e_fail "settings file not 273 bytes"
head -c 14 "$cfg" | grep -q "NE CONFIG FILE" || e2e_fail "no marker in the settings file"
echo PASS
