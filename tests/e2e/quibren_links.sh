#!/bin/bash
# Saving a text opened through a symbolic link: the link stays a link, the file it names gets
# the text and its .BAK stands beside that file. Then another program changes the file while
# it is open: F2 asks before writing over that change, No leaves it, Yes saves.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
mkdir real
printf 'old\n' >real/notes.txt
ln -s real/notes.txt notes.txt
quibren_run notes.txt
e2e_wait "$E2E_DIR/work/notes.txt"
e2e_wait "F2:Save"
e2e_text "new "
e2e_wait "new old"
e2e_keys F2
for _ in $(seq 50); do [ -f real/notes.BAK ] && break; sleep 0.05; done
[ -L notes.txt ] || e2e_fail "notes.txt is no longer a link"
[ "$(readlink notes.txt)" = real/notes.txt ] || e2e_fail "the link points elsewhere"
expect_bytes real/notes.txt 'new old\n'
expect_bytes real/notes.BAK 'old\n'
[ ! -e notes.BAK ] || e2e_fail "a backup beside the link"

# Another program writes the file; the editor's next save asks first.
printf 'theirs\n' >real/notes.txt
e2e_text "more "
e2e_wait "new more old"
e2e_keys F2
e2e_wait "changed by another"
e2e_keys n
e2e_wait_gone "changed by another"
expect_bytes real/notes.txt 'theirs\n'
e2e_keys F2
e2e_wait "changed by another"
e2e_keys y
e2e_wait_gone "changed by another"
for _ in $(seq 50); do grep -q more real/notes.txt && break; sleep 0.05; done
expect_bytes real/notes.txt 'new more old\n'
expect_bytes real/notes.BAK 'theirs\n'
[ -L notes.txt ] || e2e_fail "notes.txt is no longer a link"
e2e_keys M-x
quibren_exit 0
echo PASS
