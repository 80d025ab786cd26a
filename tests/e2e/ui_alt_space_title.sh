#!/bin/bash
# Alt+Space from a real terminal opens the system menu; a window on a path too long for its
# frame shows the end of the path, led by "...".
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/quibren_lib.sh"
# A full path of 76 characters, within the 79 a file name holds but past the 59 columns the
# title has beside the icons and the kind of text (" UTF-8 ") of an 80-column window.
long="letters-to-the-council-and-the-answers-that-came-back-over-the-years-of-it"
n=$((76 - ${#PWD} - 1 - 15))
[ "$n" -ge 8 ] || { echo "SKIP: the work directory's path is too long"; exit 0; }
deep=${long:0:n}
mkdir -p "$deep"
printf 'hello\r\n' >"$deep/the-letter.txt"
quibren_run "$deep/the-letter.txt"
e2e_wait "hello"
full="$PWD/$deep/the-letter.txt"
e2e_screen | sed -n 2p | grep -qF -- "] ...${full:76-56} ═ UTF-8 ═[" || e2e_fail "the title keeps its end"
e2e_keys M-Space
e2e_wait "Info About The Author"
e2e_wait "System files"
e2e_keys Down
e2e_wait "Redraw the screen"
e2e_keys Escape Escape
e2e_wait_gone "System files"
e2e_screen | grep -q "hello" || e2e_fail "the text is as it was"
e2e_keys M-x
quibren_exit 0
echo PASS
