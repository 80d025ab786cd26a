#!/usr/bin/env bash
# tarnwick's rewrite failing: past a file size limit the work file cannot be written; a text
# that turns read-only during the check cannot be replaced at the end. Each time the program
# says "File Error - " and ends with that number, the terminal is put back, the text file and
# its ".BAK" are as they were, and a late failure names the work file that keeps the
# corrections. A read-only text, or a folder that takes no backup, is said before the check
# starts; without a backup (/NB) such a folder is no obstacle: the text is written in place.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"
{
    echo "This speling is bad."
    for _ in $(seq 100); do echo "the cat sat on the mat and the dog"; done
} >letter.txt
cp letter.txt original.txt

# Runs tarnwick ARGS after SETUP (a ulimit) and through RUNNER (a change of user), corrects
# the first word and waits for the file error; the status must be the number shown.
failing_run() {
    local setup=$1 runner=$2
    shift 2
    e2e_fresh
    printf '%s\n' "$setup" "exec $runner $QUIBREN_BIN_DIR/tarnwick $*" >"$E2E_DIR/run.sh"
    e2e_start 80 25 "bash $E2E_DIR/run.sh"
    e2e_wait "Look Up Word : speling"
    e2e_keys e
    e2e_wait "Edit Word :"
    e2e_text spelling
    e2e_keys Enter
    e2e_wait "File Error - "
    local number
    number=$(e2e_screen | sed -n 's/.*File Error - \([0-9]*\).*/\1/p' | head -1)
    e2e_keys Space
    e2e_wait "[exit $number]"
    [ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
    [ "$(e2e_display '#{cursor_flag}')" = 1 ] || e2e_fail "cursor hidden"
}

# A file size limit of 2 KiB: the work file of this 3.5 KB text cannot be written.
failing_run "ulimit -f 2" "" letter.txt "/D:$AUX"
cmp -s letter.txt original.txt || e2e_fail "the text changed under the size limit"
[ ! -e letter.BAK ] || e2e_fail "a backup was made although nothing was replaced"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "the work file of a failed check was left behind"

# The text turns read-only while the user is at the first word: the corrections are kept in
# the work file the message names.
e2e_fresh
e2e_start 80 25 "$QUIBREN_BIN_DIR/tarnwick letter.txt /D:$AUX"
e2e_wait "Look Up Word : speling"
chmod 444 letter.txt
e2e_keys e
e2e_wait "Edit Word :"
e2e_text spelling
e2e_keys Enter
e2e_wait "File Error - 5, corrections kept in"
work=$(e2e_screen | sed -n 's/.*corrections kept in "\([^"]*\)".*/\1/p' | head -1)
grep -qx "This spelling is bad." "$work" || e2e_fail "the work file '$work' lacks the corrections"
e2e_keys Space
e2e_wait "[exit 5]"
cmp -s letter.txt original.txt || e2e_fail "the read-only text changed"
[ ! -e letter.BAK ] || e2e_fail "a backup was made although nothing was replaced"
rm -f "$work"

# A read-only text is said at once, before any word is shown.
tarnwick_run letter.txt "/D:$AUX"
e2e_wait "Can NOT write file - "
e2e_screen | grep -q "Look Up Word" && e2e_fail "the check started on a read-only text"
e2e_keys Space
tarnwick_exit 5
chmod 644 letter.txt

# A directory closed to new files, as a user who cannot get round that (root can).
chmod 755 "$E2E_DIR" "$E2E_DIR/work"
mkdir ro
cp original.txt ro/letter.txt
printf 'the backup\n' >ro/letter.BAK
as_nobody=""
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup . "$AUX"
    as_nobody="setpriv --reuid=nobody --regid=nogroup --clear-groups"
fi
chmod 555 ro
# With backups: said at once.
e2e_fresh
e2e_start 80 25 "$as_nobody $QUIBREN_BIN_DIR/tarnwick ro/letter.txt /D:$AUX"
e2e_wait "Can NOT write backup of - "
e2e_keys Space
tarnwick_exit 5
cmp -s ro/letter.txt original.txt || e2e_fail "the text changed"
[ "$(cat ro/letter.BAK)" = "the backup" ] || e2e_fail "the backup changed"
# Without: the corrected text goes in place.
e2e_fresh
e2e_start 80 25 "$as_nobody $QUIBREN_BIN_DIR/tarnwick ro/letter.txt /D:$AUX /NB /NI"
e2e_wait "Look Up Word : speling"
e2e_keys e
e2e_wait "Edit Word :"
e2e_text spelling
e2e_keys Enter
tarnwick_exit 0
[ "$(head -1 ro/letter.txt)" = "This spelling is bad." ] || e2e_fail "/NB: the text was not corrected"
[ "$(cat ro/letter.BAK)" = "the backup" ] || e2e_fail "/NB: the backup changed"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "a work file was left behind"
echo PASS
