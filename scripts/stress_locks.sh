#!/usr/bin/env bash
# Lock stress: several writers add words to one supplemental dictionary at the same moment, and
# not one word may be lost. The writers are tarnwick processes in pipe mode ("tarnwick -a -p
# FILE" fed "*word" lines), programs that add words through the spelling engine with the
# editor's retry settings (tests/rescue_add_words), and, with QUIBREN_EDITORS > 0, quibren
# editors in tmux adding the unknown words of a text with F4 and the "Add" button of the
# "Spell Checker" dialog (answering OK when it asks to retry a locked file).
#
# Usage: scripts/stress_locks.sh [BUILD_DIR]
#   STRESS_TARNWICKS (4)  STRESS_ENGINES (2)  STRESS_WORDS (40 per writer)
#   QUIBREN_EDITORS (0)   QUIBREN_WORDS (8 per editor)   STRESS_SECONDS (120, the bound)
# Prints the figures; exits 1 when a word was lost, a writer failed, or the time ran out.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bin=$build/bin
tarnwicks=${STRESS_TARNWICKS:-4}
engines=${STRESS_ENGINES:-2}
words=${STRESS_WORDS:-40}
editors=${QUIBREN_EDITORS:-0}
editorWords=${QUIBREN_WORDS:-8}
seconds=${STRESS_SECONDS:-120}
for f in "$bin/tarnwick" "$bin/MASTER.SPL" "$bin/NAMES.SPL" "$bin/AUXILARY.SPL"; do
    [ -e "$f" ] || { echo "stress_locks: $f is missing; build first" >&2; exit 2; }
done
adder=$build/tests/rescue_add_words
if [ "$engines" -gt 0 ] && [ ! -x "$adder" ]; then
    echo "stress_locks: $adder is missing; build the target rescue_add_words" >&2
    exit 2
fi
if [ "$editors" -gt 0 ] && { [ ! -x "$bin/quibren" ] || ! command -v tmux >/dev/null; }; then
    echo "stress_locks: quibren editors need $bin/quibren and tmux" >&2
    exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/stress-locks.XXXXXX")
cleanup() {
    for s in "$dir"/tmux.*.sock; do
        [ -e "$s" ] && tmux -S "$s" kill-server 2>/dev/null || true
    done
    rm -rf "$dir"
}
trap cleanup EXIT
cp "$bin/MASTER.SPL" "$bin/NAMES.SPL" "$bin/AUXILARY.SPL" "$dir/"
chmod u+w "$dir/AUXILARY.SPL"
aux=$dir/AUXILARY.SPL

# Words of letters only, distinct for every writer and none in the main dictionaries:
# "zq" + the writer's letter pair + a three-letter count.
letters=abcdefghijklmnopqrstuvwxyz
word_of() {
    local w=$1 n=$2
    printf 'zq%s%s%s%s%s\n' "${letters:w/26%26:1}" "${letters:w%26:1}" \
        "${letters:n/676%26:1}" "${letters:n/26%26:1}" "${letters:n%26:1}"
}
writers=0
make_words() { # writer count file
    local w=$1 count=$2 n
    for ((n = 0; n < count; n++)); do word_of "$w" "$n"; done >"$3"
    cat "$3" >>"$dir/all.words"
}

: >"$dir/all.words"
pids=()
start=$(date +%s%N)
# Every writer waits for the same go file, so they all start together.
for ((i = 0; i < tarnwicks; i++)); do
    make_words $writers "$words" "$dir/w$writers.words"
    sed 's/^/*/' "$dir/w$writers.words" >"$dir/w$writers.in"
    (
        while [ ! -e "$dir/go" ]; do sleep 0.01; done
        exec "$bin/tarnwick" -a -p "$aux" <"$dir/w$writers.in" >/dev/null 2>"$dir/w$writers.err"
    ) &
    pids+=($!)
    writers=$((writers + 1))
done
for ((i = 0; i < engines; i++)); do
    make_words $writers "$words" "$dir/w$writers.words"
    (
        while [ ! -e "$dir/go" ]; do sleep 0.01; done
        exec "$adder" "$dir/MASTER.SPL;$dir/NAMES.SPL" "$aux" <"$dir/w$writers.words" \
            2>"$dir/w$writers.err"
    ) &
    pids+=($!)
    writers=$((writers + 1))
done

# Editors: each in a tmux server of its own, on a text of its words, one per line.
editor_ids=()
for ((i = 0; i < editors; i++)); do
    w=$writers
    make_words "$w" "$editorWords" "$dir/w$w.words"
    mkdir -p "$dir/e$w/home"
    cp "$dir/w$w.words" "$dir/e$w/text.txt"
    tmux -S "$dir/tmux.$w.sock" -f /dev/null new-session -d -s m -x 80 -y 25 -c "$dir/e$w" \
        "env TERM=xterm-256color HOME=$dir/e$w/home QUIBREN_CFG=$dir/e$w/home/QUIBREN.CFG \
         ZEPSPELL=$dir/ $bin/quibren text.txt; echo \"[exit \$?]\"; sleep 600"
    editor_ids+=("$w")
    writers=$((writers + 1))
done
screen_of() { tmux -S "$dir/tmux.$1.sock" capture-pane -t m -p 2>/dev/null || true; }
keys_to() { tmux -S "$dir/tmux.$1.sock" send-keys -t m "${@:2}"; }
for w in "${editor_ids[@]}"; do
    for ((t = 0; t < 200; t++)); do screen_of "$w" | grep -qF "text.txt" && break; sleep 0.05; done
done

deadline=$(($(date +%s) + seconds))
touch "$dir/go"

# Drive the editors word by word until each dialog has gone through its text. F4 is pressed
# until the dialog shows (a key for a command not yet enabled is dropped); the retry question
# for a locked dictionary is answered OK, as a user would.
declare -A next
for w in "${editor_ids[@]}"; do next[$w]=-2; done
editors_busy() {
    local w
    for w in "${editor_ids[@]}"; do [ "${next[$w]}" -ne -1 ] && return 0; done
    return 1
}
tick=0
while [ ${#editor_ids[@]} -gt 0 ] && editors_busy; do
    [ "$(date +%s)" -lt "$deadline" ] || break
    tick=$((tick + 1))
    for w in "${editor_ids[@]}"; do
        n=${next[$w]}
        [ "$n" -ne -1 ] || continue
        s=$(screen_of "$w")
        if grep -qF "Someone else is using" <<<"$s"; then
            keys_to "$w" Enter
        elif [ "$n" -eq -2 ]; then
            if grep -qF "Spell Checker" <<<"$s"; then
                next[$w]=0
            elif [ $((tick % 10)) -eq 1 ]; then
                keys_to "$w" F4
            fi
        elif [ "$n" -lt "$editorWords" ]; then
            if grep -qF "Word: $(sed -n "$((n + 1))p" "$dir/w$w.words")" <<<"$s"; then
                keys_to "$w" M-a
                next[$w]=$((n + 1))
            fi
        elif ! grep -qF "Spell Checker" <<<"$s"; then
            keys_to "$w" M-x
            next[$w]=-1
        fi
    done
    sleep 0.05
done

status=0
for p in "${pids[@]}"; do
    while kill -0 "$p" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do sleep 0.05; done
    if kill -0 "$p" 2>/dev/null; then
        kill "$p" 2>/dev/null || true
        status=1
    fi
    wait "$p" || { echo "stress_locks: a writer failed (exit $?)" >&2; status=1; }
done
for w in "${editor_ids[@]}"; do
    for ((t = 0; t < 100; t++)); do screen_of "$w" | grep -qF "[exit" && break; sleep 0.05; done
    screen_of "$w" | grep -qF "[exit 0]" || {
        echo "stress_locks: editor $w did not finish its words" >&2
        screen_of "$w" >&2
        status=1
    }
done
end=$(date +%s%N)
[ "$(date +%s)" -lt "$deadline" ] || { echo "stress_locks: the time bound of ${seconds}s ran out" >&2; status=1; }
cat "$dir"/w*.err 2>/dev/null | head -5 >&2 || true

# Every word must be known now; tarnwick -l lists those that are not.
lost=$(tr '\n' ' ' <"$dir/all.words" | "$bin/tarnwick" -l "/D:$aux" | wc -w)
total=$(wc -l <"$dir/all.words")
ms=$(((end - start) / 1000000))
printf 'stress_locks: %d tarnwick, %d engine and %d editor writers, %d words, %d lost, %d.%03d s\n' \
    "$tarnwicks" "$engines" "$editors" "$total" "$lost" $((ms / 1000)) $((ms % 1000))
[ "$lost" -eq 0 ] || status=1
exit $status
