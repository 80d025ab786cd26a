#!/bin/bash
# The editor's answers without a terminal: --help, --version, the settings file made on the
# first start; and a start where the settings cannot be written, which still runs.
. "$(dirname "$0")/lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"

out=$("$Q" --help) || e2e_fail "--help failed"
grep -q "Usage: quibren" <<<"$out" || e2e_fail "--help said: $out"
out=$("$Q" --version) || e2e_fail "--version failed"
grep -q "quibren v3.00b" <<<"$out" || e2e_fail "--version said: $out"

# A path below a regular file can never be made, not even by root: the editor still starts
# (here it finds no terminal), with no word about the settings on its way out.
touch "$E2E_DIR/plain"
set +e
out=$(QUIBREN_CFG="$E2E_DIR/plain/QUIBREN.CFG" "$Q" </dev/null 2>&1)
code=$?
set -e
[ "$code" = 2 ] || e2e_fail "exit code $code for an unwritable settings file"
grep -q "CAN NOT FIND CONFIG FILE" <<<"$out" && e2e_fail "said: $out"

# Without HOME and any settings path a file can still be viewed: the editor says once that
# settings will not be saved, shows the file, and ends normally.
printf 'a text to view\n' >"$E2E_DIR/view.txt"
e2e_start 80 25 "env -u HOME -u XDG_CONFIG_HOME -u QUIBREN_CFG $Q $E2E_DIR/view.txt"
e2e_wait "Settings will not be saved:"
e2e_wait "(set HOME or QUIBREN_CFG)."
e2e_keys Enter
e2e_wait "a text to view"
e2e_screen | grep -qF "Settings will not be saved" && e2e_fail "the notice stayed"
e2e_keys M-x
e2e_wait "[exit 0]"

# Without a terminal the program refuses to start, but the settings block is written first.
set +e
"$Q" </dev/null >/dev/null 2>&1
set -e
cfg="$XDG_CONFIG_HOME/quibren/QUIBREN.CFG"
[ "$(stat -c %s "$cfg")" = 273 ] || e2e_fail "settings file not 273 bytes"
head -c 14 "$cfg" | grep -q "NE CONFIG FILE" || e2e_fail "no marker in the settings file"
echo PASS
