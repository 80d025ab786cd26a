#!/usr/bin/env bash
# An installed copy used by an ordinary user. The shipped AUXILARY.SPL is not theirs to write,
# so the first word they add, in either program, makes their own
# $XDG_DATA_HOME/quibren/AUXILARY.SPL as a copy of it; both programs know the word from then on,
# and the shipped file never changes. A user dictionary named with /D: that cannot be written is
# said to be read-only, and the check goes on with the word accepted.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/tarnwick_lib.sh"

inst="$E2E_DIR/inst"
cmake --install "$QUIBREN_BIN_DIR/.." --prefix "$inst" >/dev/null || e2e_fail "install failed"
shipped="$inst/lib/quibren/AUXILARY.SPL"
cp "$shipped" "$E2E_DIR/shipped.before"

# The user: nobody when the tests run as root, else the one running them, with the shipped
# dictionary made read-only as an installed one is for them.
home="$E2E_DIR/home"
data="$home/data"
personal="$data/quibren/AUXILARY.SPL"
mkdir -p "$home" "$E2E_DIR/work"
chmod 755 "$E2E_DIR"
as_user=""
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$home" "$E2E_DIR/work"
    as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
else
    chmod a-w "$shipped"
fi
user_env="HOME=$home XDG_DATA_HOME=$data XDG_CONFIG_HOME=$home/.config PATH=/usr/bin:/bin"
as_the_user() { $as_user env $user_env "$@"; }
unknown() { printf '%s\n' "$@" | as_the_user "$inst/bin/tarnwick" -l; }

as_the_user test -w "$shipped" && e2e_fail "the user may write the shipped dictionary"
[ -n "$(unknown zorbixate glorbiquux snorfblat)" ] || e2e_fail "a test word is known already"

# tarnwick -a: the first addition makes the user's own copy of the shipped dictionary.
out=$(printf '*zorbixate\nzorbixate\n' | as_the_user "$inst/bin/tarnwick" -a 2>"$E2E_DIR/err") ||
    e2e_fail "tarnwick -a ended with an error: $(cat "$E2E_DIR/err")"
[ "$(printf '%s\n' "$out" | tail -n +2)" = "*" ] || e2e_fail "tarnwick -a answered: $out"
[ -s "$E2E_DIR/err" ] && e2e_fail "tarnwick -a complained: $(cat "$E2E_DIR/err")"
[ -f "$personal" ] || e2e_fail "no per-user dictionary was made"
cmp -s -n 84 "$personal" "$shipped" || e2e_fail "the copy does not begin as the shipped one"
[ -z "$(unknown zorbixate)" ] || e2e_fail "the added word is not known afterwards"

# quibren adds to the same list.
printf 'glorbiquux\r\n' >"$E2E_DIR/work/doc.txt"
[ -z "$as_user" ] || chown 65534:65534 "$E2E_DIR/work/doc.txt"
e2e_start 80 25 "$as_user env $user_env $inst/bin/quibren doc.txt"
e2e_wait "doc.txt"
# F4 is enabled by the first idle pass after the window opens; a key before that is dropped.
for ((i = 0; i < 10; i++)); do
    e2e_keys F4
    for ((j = 0; j < 20; j++)); do
        e2e_screen | grep -qF "Spell Checker" && break 2
        sleep 0.05
    done
done
e2e_wait "Word: glorbiquux"
e2e_keys M-a
e2e_wait_gone "Spell Checker"
e2e_screen | grep -qF "Error" && e2e_fail "the editor reported an error"
e2e_keys M-x
e2e_wait "[exit 0]"
[ -z "$(unknown glorbiquux zorbixate)" ] || e2e_fail "quibren's word is not in the user's list"

# tarnwick on the screen finds the user's own list and adds to it.
printf 'the snorfblat\n' >"$E2E_DIR/work/letter.txt"
[ -z "$as_user" ] || chown 65534:65534 "$E2E_DIR/work/letter.txt"
e2e_fresh
e2e_start 80 25 "$as_user env $user_env $inst/bin/tarnwick letter.txt"
e2e_wait " Select Option "
e2e_keys a
e2e_wait " Spell Check Complete "
e2e_keys Space
e2e_wait "[exit 0]"
[ -z "$(unknown snorfblat)" ] || e2e_fail "tarnwick's word is not in the user's list"

# Named with /D:, the shipped dictionary is used as it is: the word is refused with a message,
# accepted for the rest of the check, and the check goes on.
printf 'the blivvet and the blivvet quux\n' >"$E2E_DIR/work/letter.txt"
e2e_fresh
e2e_start 80 25 "$as_user env $user_env $inst/bin/tarnwick letter.txt /D:$shipped"
e2e_wait " Select Option "
e2e_keys a
e2e_wait "User dictionary read-only - word accepted for this run .. Any key continues .."
e2e_keys Space
e2e_wait_gone "User dictionary read-only"
e2e_wait "Look Up Word : quux"
e2e_keys s
e2e_wait " Spell Check Complete "
e2e_screen | grep -qF "Bad Words      : 2" || e2e_fail "the second blivvet was flagged again"
e2e_keys Space
e2e_wait "[exit 0]"

cmp -s "$shipped" "$E2E_DIR/shipped.before" || e2e_fail "the shipped dictionary changed"
echo "userdict_installed: ok"
