#!/usr/bin/env bash
# Measures quibren and tarnwick against the programs people use instead, in one run on one
# machine, and prints one table of medians with the ratios (peer / ours: above 1 means we are
# ahead; every figure is one where less is better, except words per second and the suggestion
# hit rates).
#
# Usage: bench/run.sh [-n RUNS] [BUILD_DIR]     (default 5 runs, build dir build-bench)
#
# Installs what it needs with apt-get when it is missing: the build tools, and the peers nano,
# joe (run as jstar), mc (mcedit), vim, hunspell, aspell, ispell and their American English
# dictionaries, bible-kjv (the text), codespell (the misspellings) and scowl (common words).
# Not part of the test suite.
#
# Editors run in a pseudo-terminal of 80 x 25 (bench/driver/ptydrive) with TERM=xterm-256color,
# LANG=C.UTF-8 and an empty home directory, so every program runs with its shipped defaults.
# - First complete screen: from the spawn to the last byte written before 200 ms of silence,
#   counted only once the file's first line has been written.
# - Per typed character, cursor line move (Down) and page move (PgDn): the bytes written and the
#   time from the key to the last byte before 60 ms of silence; median over 20 keys (10 pages).
#   vim gets "i" first so that it types. The same again in a UTF-8 file of the same size (the
#   text with every e as é, LORD as 主 and ", " as " — "), and characters typed at the end of
#   a short line, where nothing after them moves (vim gets "A").
# - Memory: peak resident set (VmHWM) once ten 60000-byte files are open and the screen is quiet.
# - Reformat: every paragraph of a 62 KB document of short lines rewrapped to margin 76, to the
#   last byte before 100 ms of silence: quibren Ctrl+Q U (Entire Document), nano M-J (justify the
#   whole file, --fill=76), jstar Ctrl+B on each paragraph from the last to the first (it has no
#   whole-document command; Ctrl+Q I goes to each paragraph's first line). The text is then
#   saved and checked for lines beyond the margin.
# - Spelling: the King James Bible (public domain, Debian's bible-kjv-text, 4.3 MB) through
#   tarnwick -l, hunspell -l, aspell list and ispell -l: wall time, words per second and peak
#   memory. Suggestions: two sets of 500 misspellings with their intended words, made by
#   bench/spelling/sets.sh: single-correction entries of codespell's list of common
#   misspellings (Debian's codespell), and slips of common words (scowl's smallest size
#   classes) generated with a fixed seed, first-letter slips among them; both keep a pair only
#   where tarnwick, hunspell and aspell know the intended word and none knows the typo. Each
#   typo goes on a line of its own, behind "^", to each -a mode: tarnwick in its ranked order
#   (the default of -a) and its classic order (ZEPSPELL_ORDER=classic), aspell in its default
#   and its ultra mode, hunspell, ispell. Mean time per word after the program's own start-up,
#   and how often the intended word comes first and in the first five; the n-th answer (the
#   lines up to an empty one) is paired with the n-th typo, "&" and ispell's "?" lines are the
#   lists, and a typo without an answer counts as a miss.
set -eu
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=5
if [ "${1:-}" = "-n" ]; then
    runs=$2
    shift 2
fi
build=${1:-$top/build-bench}
case "$build" in /*) ;; *) build=$PWD/$build ;; esac

# ---- peers
packages=(cmake ninja-build g++ libgtest-dev libgmock-dev googletest libbenchmark-dev scowl
          nano joe mc vim hunspell hunspell-en-us aspell aspell-en ispell iamerican bible-kjv
          bible-kjv-text codespell)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "bench: installing ${missing[*]}" >&2
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# ---- our programs
if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quibren tarnwick dictionaries ptydrive spelling_figures \
    typo_set editor_bench >/dev/null
drive=$build/bench/ptydrive
bin=$build/bin

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { sed -n "s/^$1=//p" "$2" | head -1; }

# ---- inputs
bible -l79 "Gen1:1-Rev22:21" > "$work/kjv.txt"
kjvLines() { sed 's/^ *//' "$work/kjv.txt" | sed -n "$1,\$p"; }
# A 64000-byte file whose first line no program can mistake.
{ echo "BENCHMARK_FIRST_LINE_OF_THE_FILE"; kjvLines 1; } | head -c 64000 > "$work/edit64.txt"
# The same in UTF-8, cut at a character's end: every line has letters outside ASCII.
{ echo "BENCHMARK_FIRST_LINE_OF_THE_FILE"; kjvLines 1 | sed 's/e/é/g; s/LORD/主/g; s/, / — /g'; } |
    head -c 64000 > "$work/edit64u.txt"
while ! iconv -f UTF-8 -t UTF-8 "$work/edit64u.txt" >/dev/null 2>&1; do
    truncate -s -1 "$work/edit64u.txt"
done
# Short lines to type at the end of.
{ echo "BENCHMARK_FIRST_LINE_OF_THE_FILE"; for i in $(seq 1 40); do echo "a short line $i"; done; } \
    > "$work/short.txt"
# Ten files of 60000 bytes, each a different stretch of the text.
for i in 0 1 2 3 4 5 6 7 8 9; do
    { echo "BENCHMARK_FIRST_LINE_OF_FILE_$i"; kjvLines $((1 + i * 1500)); } | head -c 60000 \
        > "$work/ten$i.txt"
done
# Paragraphs of eight verses in lines of at most 40 columns, blank lines between them.
for c in $(seq 1 60); do
    bible -l40 "Gen$c:1-Gen$c:8" | sed '/^$/d;/^Genesis/d;s/^ *[0-9]* //;s/^ *//'
    echo
done | head -c 63000 | sed '$d' > "$work/para.txt"
paraLen=$(stat -c %s "$work/para.txt")

# ---- editors
editors=(quibren nano jstar mcedit vim)
command_of() {
    case $1 in
    quibren) echo "$bin/quibren" ;;
    nano) echo "nano" ;;
    jstar) echo "jstar" ;;
    mcedit) echo "mcedit" ;;
    vim) echo "vim" ;;
    esac
}
# Runs ptydrive in a fresh directory that is also the home directory: drive NAME SCRIPT ARGS...
drive() {
    local name=$1 script=$2
    shift 2
    local dir
    dir=$(mktemp -d "$work/run.XXXXXX")
    cp "$work"/edit64.txt "$work"/edit64u.txt "$work"/short.txt "$work"/ten?.txt "$work"/para.txt \
        "$dir/"
    (cd "$dir" && env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$dir" TERM=xterm-256color \
        LANG=C.UTF-8 QUIBREN_CFG="$dir/quibren.cfg" "$drive" -r 25 -c 80 "$script" -- "$@" \
        > "$dir/out.txt" 2>&1 || true)
    echo "$dir"
}

cat > "$work/keys.script" <<'EOF'
start 200 15000 BENCHMARK_FIRST_LINE_OF_THE_FILE
measure down 20 60 <down>
measure page 10 60 <pgdn>
EOF
cat > "$work/memory.script" <<'EOF'
start 500 20000 BENCHMARK_FIRST_LINE_OF_FILE_
memory
EOF

declare -A result
for e in "${editors[@]}"; do
    cmd=$(command_of "$e")
    prep=""
    [ "$e" = vim ] && prep="send i"
    { cat "$work/keys.script"; [ -z "$prep" ] || echo "$prep"; echo "measure type 20 60 x"; } \
        > "$work/keys.$e.script"
    append="send <end>"
    [ "$e" = vim ] && append="send A"
    printf 'start 200 15000 BENCHMARK_FIRST_LINE_OF_THE_FILE\nsend <down>\nsend <down>\n%s\n%s\n' \
        "$append" "measure type 20 60 x" > "$work/end.$e.script"
    for r in $(seq 1 "$runs"); do
        echo "bench: $e run $r of $runs" >&2
        d=$(drive "$e" "$work/keys.$e.script" $cmd edit64.txt)
        for k in start_ms type_bytes type_ms down_bytes down_ms page_bytes page_ms; do
            echo "$(field "$k" "$d/out.txt")" >> "$work/$e.$k"
        done
        [ "$(field start_found "$d/out.txt")" = 1 ] || echo "bench: $e never showed the file" >&2
        d=$(drive "$e" "$work/keys.$e.script" $cmd edit64u.txt)
        for k in type_bytes type_ms down_bytes down_ms page_bytes page_ms; do
            echo "$(field "$k" "$d/out.txt")" >> "$work/$e.u8_$k"
        done
        d=$(drive "$e" "$work/end.$e.script" $cmd short.txt)
        for k in type_bytes type_ms; do
            echo "$(field "$k" "$d/out.txt")" >> "$work/$e.end_$k"
        done
        case $e in
        vim) tenArgs=(-p) ;;
        *) tenArgs=() ;;
        esac
        d=$(drive "$e" "$work/memory.script" $cmd "${tenArgs[@]}" ten0.txt ten1.txt ten2.txt \
            ten3.txt ten4.txt ten5.txt ten6.txt ten7.txt ten8.txt ten9.txt)
        field rss_peak_kb "$d/out.txt" >> "$work/$e.rss_peak_kb"
    done
    for k in start_ms type_bytes type_ms down_bytes down_ms page_bytes page_ms rss_peak_kb \
        u8_type_bytes u8_type_ms u8_down_bytes u8_down_ms u8_page_bytes u8_page_ms end_type_bytes \
        end_type_ms; do
        result[$e.$k]=$(grep -v '^$' "$work/$e.$k" | median)
    done
done

# Reformat: quibren, nano and jstar. The keys to select and the keys that run it.
paraStarts=$(awk 'NF && !prev { print NR } { prev = NF }' "$work/para.txt" | sort -rn |
    awk '{ printf "^QI%d\\r^B", $1 }')
reformat_editors=(quibren nano jstar)
for e in "${reformat_editors[@]}"; do
    case $e in
    # quibren saves with F2, jstar with Ctrl+K X (save and leave).
    quibren) args=("$bin/quibren" para.txt); before="send ^QU"; keys='<down>\r'; save='\eOQ' ;;
    nano) args=(nano --fill=76 para.txt); before=""; keys='\ej'; save="^S" ;;
    jstar) args=(jstar -rmargin 76 para.txt); before=""; keys=$paraStarts; save="^KX" ;;
    esac
    {
        echo "start 300 15000 In the beginning"
        [ -z "$before" ] || echo "$before"
        echo "timed reformat 100 120000 $keys"
        echo "timed save 500 10000 $save"
    } > "$work/reformat.$e.script"
    for r in $(seq 1 "$runs"); do
        echo "bench: $e reformat run $r of $runs" >&2
        d=$(drive "$e" "$work/reformat.$e.script" "${args[@]}")
        field reformat_ms "$d/out.txt" >> "$work/$e.reformat_ms"
        lines=$(tr -d '\r' < "$d/para.txt" | wc -l)
        long=$(tr -d '\r' < "$d/para.txt" | sed 's/ *$//' | awk 'length > 76' | wc -l)
        echo "$lines" >> "$work/$e.reformat_lines"
        [ "$long" -eq 0 ] || echo "bench: $e left $long lines past the margin" >&2
    done
    result[$e.reformat_ms]=$(median < "$work/$e.reformat_ms")
    result[$e.reformat_lines]=$(median < "$work/$e.reformat_lines")
done

# ---- spell checkers
text=$work/kjv.txt
cp "$bin"/AUXILARY.SPL "$work/AUXILARY.SPL"
words=$(grep -oE "[A-Za-z']+" "$text" | wc -l)
textBytes=$(stat -c %s "$text")
list_command() {
    case $1 in
    tarnwick) echo "$bin/tarnwick -l /D:$work/AUXILARY.SPL" ;;
    hunspell) echo "hunspell -d en_US -l" ;;
    aspell) echo "aspell --lang=en list" ;;
    ispell) echo "ispell -d american -l" ;;
    esac
}
checkers=(tarnwick hunspell aspell ispell)
for c in "${checkers[@]}"; do
    for r in $(seq 1 "$runs"); do
        echo "bench: $c -l run $r of $runs" >&2
        # shellcheck disable=SC2046
        "$drive" --run -i "$text" -o "$work/$c.unknown" -- $(list_command "$c") > "$work/m.txt"
        field wall_s "$work/m.txt" >> "$work/$c.list_s"
        field maxrss_kb "$work/m.txt" >> "$work/$c.list_kb"
    done
    result[$c.list_s]=$(median < "$work/$c.list_s")
    result[$c.list_kb]=$(median < "$work/$c.list_kb")
    result[$c.list_wps]=$(awk -v w="$words" -v t="${result[$c.list_s]}" 'BEGIN { printf "%.0f", w / t }')
    result[$c.unknown]=$(sort -u "$work/$c.unknown" | wc -l)
done

# Misspellings: two measured sets of 500 (codespell's list, and generated slips of common
# words), made by bench/spelling/sets.sh beside the training sets the ranked order's weights
# were chosen on, which are not used here.
"$top/bench/spelling/sets.sh" "$work/sets" "$bin" "$build/bench/typo_set" 2>/dev/null
: > "$work/empty.in"
sets=(codespell generated)
pipe_checkers=(tarnwick tarnwick-classic aspell aspell-ultra hunspell ispell)
pipe_command() {
    case $1 in
    tarnwick) echo "$bin/tarnwick -a /D:$work/AUXILARY.SPL" ;;
    tarnwick-classic) echo "env ZEPSPELL_ORDER=classic $bin/tarnwick -a /D:$work/AUXILARY.SPL" ;;
    hunspell) echo "hunspell -d en_US -a" ;;
    aspell) echo "aspell --lang=en -a" ;;
    aspell-ultra) echo "aspell --lang=en --sug-mode=ultra -a" ;;
    ispell) echo "ispell -d american -a" ;;
    esac
}
for set in "${sets[@]}"; do
    pairs=$work/sets/$set.pairs
    pairCount=$(wc -l < "$pairs")
    result[set.$set]=$pairCount
    cut -d' ' -f1 "$pairs" | sed 's/^/^/' > "$work/$set.in"
    for c in "${pipe_checkers[@]}"; do
        : > "$work/$c.$set.pipe_us"
        : > "$work/$c.$set.pipe_kb"
        for r in $(seq 1 "$runs"); do
            echo "bench: $c -a on the $set set, run $r of $runs" >&2
            # shellcheck disable=SC2046
            "$drive" --run -i "$work/empty.in" -o /dev/null -- $(pipe_command "$c") > "$work/m0.txt"
            # shellcheck disable=SC2046
            "$drive" --run -i "$work/$set.in" -o "$work/$c.$set.pipe" -- $(pipe_command "$c") \
                > "$work/m.txt"
            awk -v a="$(field wall_s "$work/m.txt")" -v b="$(field wall_s "$work/m0.txt")" \
                -v n="$pairCount" 'BEGIN { print 1e6 * (a - b) / n }' >> "$work/$c.$set.pipe_us"
            field maxrss_kb "$work/m.txt" >> "$work/$c.$set.pipe_kb"
        done
        result[$c.$set.pipe_us]=$(median < "$work/$c.$set.pipe_us")
        result[$c.$set.pipe_kb]=$(median < "$work/$c.$set.pipe_kb")
        # The n-th answer (up to an empty line) belongs to the n-th word; a word without one
        # counts as a miss.
        read -r first top5 answered < <("$top/bench/spelling/score_answers.sh" "$pairs" \
            "$work/$c.$set.pipe")
        result[$c.$set.first]=$first
        result[$c.$set.top5]=$top5
        [ "$answered" -eq "$pairCount" ] ||
            echo "bench: $c answered $answered of $pairCount words of the $set set" >&2
    done
done

# The engine alone, in process, from the spelling suite's figures program.
mkdir -p "$work/dict"
cp "$bin"/*.SPL "$work/dict/"
"$build/bench/spelling_figures" "$work/dict" "$text" "$work/engine.unknown" 1000 > "$work/engine.txt"

# ---- table
ratio() { awk -v p="$1" -v o="$2" 'BEGIN { if (o + 0 > 0 && p != "n/a") printf "%.2fx", p / o; else print "-" }'; }
# rowWith lower|higher LABEL KEY PROGRAMS...: values, then each peer's ratio to ours, so that
# above 1.00x we are ahead (peer / ours where less is better, ours / peer where more is).
rowWith() {
    local better=$1 label=$2 key=$3
    shift 3
    local ours=${result[$1.$key]}
    printf "| %-50s |" "$label"
    for p in "$@"; do
        local v=${result[$p.$key]:-n/a}
        if [ "$p" = "$1" ]; then
            printf " %s |" "$v"
        elif [ "$better" = lower ]; then
            printf " %s (%s) |" "$v" "$(ratio "$v" "$ours")"
        else
            printf " %s (%s) |" "$v" "$(ratio "$ours" "$v")"
        fi
    done
    echo
}
row() { rowWith lower "$@"; }
rowHigh() { rowWith higher "$@"; }
rowPlain() { # values alone, where neither more nor less is better
    local label=$1 key=$2
    shift 2
    printf "| %-50s |" "$label"
    for p in "$@"; do printf " %s |" "${result[$p.$key]:-n/a}"; done
    echo
}
header() {
    printf "| %-50s |" "$1"
    shift
    for p in "$@"; do printf " %s |" "$p"; done
    echo
    printf "|%s|" "$(printf -- '-%.0s' $(seq 1 52))"
    for p in "$@"; do printf -- "---|"; done
    echo
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo
echo "Medians of $runs runs on $(nproc) cores of $cpu; in brackets the ratio to ours"
echo "(peer / ours, or ours / peer for words per second: above 1.00x we are ahead)."
echo
header "Editor, 80 x 25 pseudo-terminal" "${editors[@]}"
row "first complete screen, 64000-byte file (ms)" start_ms "${editors[@]}"
row "bytes written per typed character" type_bytes "${editors[@]}"
row "time to quiet per typed character (ms)" type_ms "${editors[@]}"
row "bytes written per cursor line move" down_bytes "${editors[@]}"
row "time to quiet per cursor line move (ms)" down_ms "${editors[@]}"
row "bytes written per page move" page_bytes "${editors[@]}"
row "time to quiet per page move (ms)" page_ms "${editors[@]}"
row "UTF-8 file: bytes written per typed character" u8_type_bytes "${editors[@]}"
row "UTF-8 file: time to quiet per typed character (ms)" u8_type_ms "${editors[@]}"
row "UTF-8 file: bytes written per line move" u8_down_bytes "${editors[@]}"
row "UTF-8 file: time to quiet per line move (ms)" u8_down_ms "${editors[@]}"
row "UTF-8 file: bytes written per page move" u8_page_bytes "${editors[@]}"
row "UTF-8 file: time to quiet per page move (ms)" u8_page_ms "${editors[@]}"
row "line end: bytes written per typed character" end_type_bytes "${editors[@]}"
row "line end: time to quiet per typed character (ms)" end_type_ms "${editors[@]}"
row "peak resident memory, ten 60000-byte files (KB)" rss_peak_kb "${editors[@]}"
row "reformat all paragraphs of $paraLen bytes (ms)" reformat_ms "${reformat_editors[@]}"
echo
echo "Reformat: lines after the reformat, quibren ${result[quibren.reformat_lines]}," \
    "nano ${result[nano.reformat_lines]}, jstar ${result[jstar.reformat_lines]}" \
    "(jstar puts two spaces after a full stop)."
echo
header "Spell checker, $textBytes bytes, $words words" "${checkers[@]}"
rowHigh "-l: words per second" list_wps "${checkers[@]}"
row "-l: wall time (s)" list_s "${checkers[@]}"
row "-l: peak resident memory (KB)" list_kb "${checkers[@]}"
rowPlain "-l: distinct unknown words reported" unknown "${checkers[@]}"
echo
for set in "${sets[@]}"; do
    case $set in
    codespell) what="codespell's common misspellings" ;;
    generated) what="generated slips of common words" ;;
    esac
    header "Suggestions, ${result[set.$set]} $what" "${pipe_checkers[@]}"
    row "-a: mean time per word after start-up (us)" $set.pipe_us "${pipe_checkers[@]}"
    row "-a: peak resident memory (KB)" $set.pipe_kb "${pipe_checkers[@]}"
    rowHigh "-a: intended word first (%)" $set.first "${pipe_checkers[@]}"
    rowHigh "-a: intended word in the first five (%)" $set.top5 "${pipe_checkers[@]}"
    echo
done
echo
echo "Spelling engine in process on the same text (bench/spelling/spelling_figures):"
sed -n '/^LookupWord\|^Suggest\|^memory/p' "$work/engine.txt"
echo
echo "Editor text core in process (bench/editor/editor_bench):"
"$build/bench/editor_bench" --benchmark_min_time=0.2 2>/dev/null | grep -E '^[A-Z][A-Za-z0-9]+ +[0-9]'
