#!/usr/bin/env bash
# tarnwick's rewrite failing half way: past a file size limit the work file cannot be written,
# and in a directory that takes no new file the ".BAK" copy (or, without backups, the copy
# onto the text) cannot be made. Each time the program says "File Error - " and ends with that
# number, the terminal is put back, and the text file and its ".BAK" are as they were.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
tm() { tmux -S "$E2E_SOCK" display -t "$E2E_TARGET" -p "$1"; }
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
    tarnwick_fresh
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
    [ "$(tm '#{alternate_on}')" = 0 ] || e2e_fail "still on the alternate screen"
    [ "$(tm '#{cursor_flag}')" = 1 ] || e2e_fail "cursor hidden"
}

# A file size limit of 2 KiB: the work file of this 3.5 KB text cannot be written.
failing_run "ulimit -f 2" "" letter.txt "/D:$AUX"
cmp -s letter.txt original.txt || e2e_fail "the text changed under the size limit"
[ ! -e letter.BAK ] || e2e_fail "a backup was made although nothing was replaced"
ls xxx*.\$\$\$ 2>/dev/null && e2e_fail "the work file of a failed check was left behind"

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
for options in "" "/NB"; do
    failing_run "" "$as_nobody" ro/letter.txt "/D:$AUX" $options
    cmp -s ro/letter.txt original.txt || e2e_fail "$options: the text changed"
    [ "$(cat ro/letter.BAK)" = "the backup" ] || e2e_fail "$options: the backup changed"
    # The corrections are not lost: the work file keeps them.
    grep -qx "This spelling is bad." xxx*.\$\$\$ || e2e_fail "$options: the corrected text is gone"
    rm -f xxx*.\$\$\$
done
echo PASS
