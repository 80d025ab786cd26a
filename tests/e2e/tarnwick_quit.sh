#!/usr/bin/env bash
# Quitting with Esc while the checker walks the file: N keeps the corrections made so far and
# copies the rest unchanged; Y leaves the file untouched and shows no summary. An Esc typed on
# its own during a long walk is seen as well.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
{
    echo "one speling here"
    # Enough known lines that the scan is still walking when the Esc arrives.
    awk 'BEGIN { for (i = 0; i < 20000; i++) print "the cat sat on the mat" }'
    echo "two wrld there"
} >original.txt
cp original.txt keep.txt
cp original.txt drop.txt

tarnwick_run keep.txt "/D:$AUX"
e2e_wait "Look Up Word : speling"
e2e_keys m Escape
e2e_wait " Abandon Changes !! (Y/N) N"
e2e_keys n
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "Total Lines    : 20002" || e2e_fail "the rest was not counted"
e2e_screen | grep -q "Corrections    : 1" || e2e_fail "corrections"
e2e_keys Space
tarnwick_exit 0
head -1 keep.txt | grep -qx "one ~speling here" || e2e_fail "the mark was not kept"
tail -n +2 keep.txt | cmp -s - <(tail -n +2 original.txt) || e2e_fail "the rest was not copied"
cmp -s keep.BAK original.txt || e2e_fail "no backup of the original"

tarnwick_run drop.txt "/D:$AUX"
e2e_wait "Look Up Word : speling"
e2e_keys m Escape
e2e_wait " Abandon Changes !! (Y/N) N"
e2e_keys y
tarnwick_exit 0
e2e_screen | grep -q " Spell Check Complete " && e2e_fail "a summary after abandoning"
cmp -s drop.txt original.txt || e2e_fail "the abandoned file changed"
[ -e drop.BAK ] && e2e_fail "a backup after abandoning"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "the work file was left behind"

# An Esc typed alone while a long file of known words is walked stops the walk after the
# line; it is not left over for the correction menu of the last line or for the summary.
{
    awk 'BEGIN { for (i = 0; i < 300000; i++) print "the cat sat on the mat" }'
    echo "two wrld there"
} >long.txt
tarnwick_run long.txt "/D:$AUX"
e2e_wait "the cat sat on the mat"
sleep 0.3
e2e_keys Escape
e2e_wait " Abandon Changes !! (Y/N) N" 5
e2e_keys n
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "Bad Words      : 0" || e2e_fail "the last line was checked after the Esc"
e2e_screen | grep -q "Total Lines    : 300001" || e2e_fail "the rest was not counted"
sleep 0.3
e2e_screen | grep -q " Spell Check Complete " || e2e_fail "the summary did not wait for its key"
e2e_keys Space
tarnwick_exit 0
[ -e long.BAK ] && e2e_fail "a backup without corrections"

# Ended by a signal in the middle of a check: the file is as it was and no work file stays.
tarnwick_run drop.txt "/D:$AUX"
e2e_wait "Look Up Word : speling"
shell=$(tmux -S "$E2E_SOCK" display-message -p -t "$E2E_TARGET" '#{pane_pid}')
checker=$(pgrep -P "$shell" tarnwick) || e2e_fail "no tarnwick process"
kill -TERM "$checker"
e2e_wait "[exit 143]"
cmp -s drop.txt original.txt || e2e_fail "the file changed after the signal"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "a signal left the work file behind"
echo PASS
