#!/bin/bash
# A paste from the terminal goes in as it was copied: indented code keeps its indentation
# (auto-indent and word wrap stay out of it), one undo takes it out, it is saved with CR LF
# line ends, a dialog's input line takes its first line. Bracketed paste is on only while the
# editor has the terminal: after it quits, during the shell escape and while it is stopped,
# a paste reaches the program that reads it without the marks.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
Q="$QUIBREN_BIN_DIR/quibren"
printf 'def f():\n    if x:\n        return 1\n    return 2\n' >"$E2E_DIR/code.txt"
printf 'XY\n' >"$E2E_DIR/xy.txt"
printf '# notes\r\n' >notes.txt # a text with CR LF line ends keeps them
# Shells that would switch bracketed paste on for their own prompt leave it alone.
printf 'set enable-bracketed-paste off\n' >"$E2E_DIR/inputrc"
export INPUTRC="$E2E_DIR/inputrc"

# No marks: what cat -v shows of a paste when the mode is off.
unmarked() {
    e2e_paste "$E2E_DIR/xy.txt"
    e2e_wait "XY"
    e2e_screen | grep -qF '^[[200~' && e2e_fail "$1: bracketed paste left on"
    return 0
}

code_at() {
    local top=$1 want got
    want=$(printf '%s\n' '║def f():' '║    if x:' '║        return 1' '║    return 2')
    got=$(e2e_screen | sed -n "$((top + 1)),$((top + 4))p" | sed 's/ *[▲■▒▼║]*$//')
    [ "$got" = "$want" ] || e2e_fail "pasted code shows as: $got"
}

e2e_start 80 25 "COMSPEC=/bin/sh PS1='child\$ ' $Q notes.txt; cat -v"
e2e_wait "# notes"
e2e_paste "$E2E_DIR/code.txt"
e2e_wait "return 2"
code_at 2
e2e_keys C-u
e2e_wait_gone "return 2"
e2e_paste "$E2E_DIR/code.txt"
e2e_wait "return 2"
e2e_keys F2
for _ in $(seq 100); do [ -s notes.BAK ] && break; sleep 0.05; done
expect_bytes notes.txt 'def f():\r\n    if x:\r\n        return 1\r\n    return 2\r\n# notes\r\n'

# The Open dialog's name field takes the first line only.
printf 'code.txt\nsecond line\n' >"$E2E_DIR/name.txt"
e2e_keys F3
e2e_wait "Edit A File"
e2e_paste "$E2E_DIR/name.txt"
e2e_wait "code.txt"
e2e_screen | grep -qF "second line" && e2e_fail "the name field took a second line"
e2e_keys Escape
e2e_wait_gone "Edit A File"

# The shell escape: off for the child, on again when the editor is back.
e2e_keys M-f
e2e_wait "Shell To DOS"
e2e_keys s
e2e_wait 'child$'
e2e_text "cat -v"
e2e_keys Enter
sleep 0.2
unmarked "shell escape"
e2e_keys C-d
e2e_wait 'child$'
e2e_text "exit"
e2e_keys Enter
e2e_wait "return 2"
e2e_keys C-q c
e2e_paste "$E2E_DIR/code.txt"
for _ in $(seq 40); do e2e_screen | sed -n 10p | grep -qF "return 2" && break; sleep 0.05; done
code_at 7

# Quitting: the shell's cat after the editor gets the paste unmarked.
e2e_keys M-x
e2e_wait "Save"
e2e_keys n
e2e_wait_gone "notes.txt"
sleep 0.2
unmarked "exit"

# A stop: off while stopped.
e2e_fresh
e2e_start 80 25 "PS1='prompt> ' bash --norc --noprofile -i"
e2e_wait "prompt>"
e2e_text "sh -c 'echo \$\$ >$E2E_DIR/pid; exec $Q notes.txt'"
e2e_keys Enter
e2e_wait "return 2"
pid=$(cat "$E2E_DIR/pid")
kill -TSTP "$pid"
e2e_wait "Stopped"
e2e_text "cat -v"
e2e_keys Enter
sleep 0.2
unmarked "stop"
e2e_keys C-d
e2e_wait "prompt>"
e2e_text "fg"
e2e_keys Enter
e2e_wait "return 2"
e2e_paste "$E2E_DIR/code.txt"
sleep 0.3
code_at 2
e2e_keys M-x
e2e_wait "Save"
e2e_keys n
e2e_wait "prompt>"
echo PASS
