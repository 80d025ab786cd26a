#!/usr/bin/env bash
# Options on the command line: /NB, /NI, /CQ, /D: and a colour, in any case; the exit codes
# without arguments and for a missing file.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"
cd "$E2E_DIR/work"

# /nb: no backup; /ni: no summary, the program ends after the check; a colour option.
printf 'a speling here\n' >nb.txt
tarnwick_run /nb /ni /S:112 nb.txt "/d:$AUX"
e2e_wait "Look Up Word : speling"
e2e_keys m
tarnwick_exit 0
expect_file nb.txt "a ~speling here"
[ -e nb.BAK ] && e2e_fail "/NB still made a backup"
e2e_screen | grep -q "Spell Check Complete" && e2e_fail "/NI still showed the summary"

# Quoted lines are skipped, and then indented box lines too; with /CQ they are checked.
printf 'NK> a speling here\n  \xb3 wrld\nplain wrld\n' >quoted.txt
tarnwick_run quoted.txt /NI "/D:$AUX"
e2e_wait "Look Up Word : wrld"
e2e_screen | grep -q "Look Up Word : speling" && e2e_fail "a quoted line was checked"
e2e_keys s
tarnwick_exit 0
tarnwick_run /cq quoted.txt /NI "/D:$AUX"
e2e_wait "Look Up Word : NK"
e2e_keys s
e2e_wait "Look Up Word : speling"
e2e_keys s
e2e_wait "Look Up Word : wrld"
e2e_keys s
e2e_wait "Look Up Word : wrld"
e2e_keys s
tarnwick_exit 0

# A path that contains an option's letters is still the file argument.
mkdir -p sub/NI
printf 'the cat\n' >sub/NI/note.txt
tarnwick_run "$E2E_DIR/work/sub/NI/note.txt" "/D:$AUX"
e2e_wait " Spell Check Complete "
e2e_screen | grep -q "File Name      : .*/sub/NI/note.txt" || e2e_fail "file name"
e2e_keys Space
tarnwick_exit 0

# No argument at all: 255. Options only: "Can NOT find file - " and 0.
tarnwick_run
tarnwick_exit 255
tarnwick_run /NI
e2e_wait "Can NOT find file -  .. Any key continues .."
e2e_keys Space
tarnwick_exit 0
# The full path of the name, its front cut where the message would not fit the row.
tarnwick_run missing.txt
e2e_wait "/work/missing.txt .. Any key continues .."
e2e_screen | grep -Eq "^ *Can NOT find file - (\.\.\.)?.*/work/missing\.txt \.\. Any key continues \.\.$" ||
    e2e_fail "missing file message"
e2e_keys Space
tarnwick_exit 0

# A terminal smaller than the checker's fixed layout is told so plainly.
printf 'the cat\n' >small.txt
e2e_fresh
e2e_start 70 20 "$QUIBREN_BIN_DIR/tarnwick small.txt"
e2e_wait "needs a terminal of at least 80 x 25 (this one is 70 x 20)"
tarnwick_exit 1
echo PASS
