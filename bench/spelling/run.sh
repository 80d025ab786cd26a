#!/usr/bin/env bash
# Spelling figures on a real English text: LookupWord speed and bucket reads, Suggest time per
# unknown word, memory, and the same text through hunspell -l and aspell list (and the same
# unknown words through aspell -a), with the ratios.
# Usage: bench/spelling/run.sh [BUILD_DIR]   (default build; built here when needed)
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$top/build}
cmake --build "$build" --target spelling_figures tarnwick dictionaries >/dev/null
figures=$(find "$build" -name spelling_figures -type f -perm -u+x | head -1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$top/bench/spelling/extract_text.sh" "$work/text.txt"
# Run the program on a private copy of the dictionaries so nothing is added to the built ones.
cp "$build"/bin/*.SPL "$work/"

now() { date +%s.%N; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

echo "== tarnwick engine"
"$figures" "$work" "$work/text.txt" "$work/unknown.txt" 1000 | tee "$work/figures.txt"
words=$(sed -n 's/^text: [0-9]* bytes, \([0-9]*\) words.*/\1/p' "$work/figures.txt")
ours=$(sed -n 's/^lookup_words_per_second=//p' "$work/figures.txt")
oursSuggest=$(sed -n 's/^suggest_us_per_word=//p' "$work/figures.txt")
oursRanked=$(sed -n 's/^ranked_suggest_us_per_word=//p' "$work/figures.txt")
suggested=$(sed -n 's/^suggested_words=//p' "$work/figures.txt")

echo "== whole programs on the text (list of unknown words)"
t0=$(now); "$build/bin/tarnwick" -l /D:"$work/AUXILARY.SPL" < "$work/text.txt" > "$work/t.out"; t1=$(now)
tarnwickList=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
hunspellList=n/a; aspellList=n/a
if command -v hunspell >/dev/null; then
    t0=$(now); hunspell -d en_US -l < "$work/text.txt" > "$work/h.out"; t1=$(now)
    hunspellList=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
fi
if command -v aspell >/dev/null; then
    t0=$(now); aspell --lang=en list < "$work/text.txt" > "$work/a.out"; t1=$(now)
    aspellList=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
fi
printf "tarnwick -l   %8.3f s  %7d unknown\n" "$tarnwickList" "$(wc -l < "$work/t.out")"
[ "$hunspellList" = n/a ] || printf "hunspell -l   %8.3f s  %7d unknown\n" "$hunspellList" "$(wc -l < "$work/h.out")"
[ "$aspellList" = n/a ] || printf "aspell list   %8.3f s  %7d unknown\n" "$aspellList" "$(wc -l < "$work/a.out")"
echo "words/s as whole programs: tarnwick $(awk -v w="$words" -v t="$tarnwickList" 'BEGIN{printf "%.0f", w/t}')," \
     "hunspell $(awk -v w="$words" -v t="$hunspellList" 'BEGIN{ if (t+0>0) printf "%.0f", w/t; else print "n/a"}')," \
     "aspell $(awk -v w="$words" -v t="$aspellList" 'BEGIN{ if (t+0>0) printf "%.0f", w/t; else print "n/a"}')"
echo "LookupWord in the engine vs whole programs: $(ratio "$ours" "$(awk -v w="$words" -v t="$hunspellList" 'BEGIN{ if (t+0>0) print w/t; else print 0}')")x hunspell -l," \
     "$(ratio "$ours" "$(awk -v w="$words" -v t="$aspellList" 'BEGIN{ if (t+0>0) print w/t; else print 0}')")x aspell list"
echo "tarnwick -l vs hunspell -l: $(ratio "$hunspellList" "$tarnwickList")x faster; vs aspell list: $(ratio "$aspellList" "$tarnwickList")x faster"

echo "== suggestions for the same $suggested unknown words"
if command -v aspell >/dev/null; then
    # Lines starting with ^ are plain text to aspell; the start-up is timed apart.
    t0=$(now); echo "" | aspell --lang=en -a > /dev/null; t1=$(now)
    startup=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
    sed 's/^/^/' "$work/unknown.txt" > "$work/unknown.in"
    t0=$(now); aspell --lang=en -a < "$work/unknown.in" > /dev/null; t1=$(now)
    aspellSuggest=$(awk -v a="$t0" -v b="$t1" -v s="$startup" -v n="$suggested" 'BEGIN { printf "%.1f", 1e6 * (b - a - s) / n }')
    echo "Suggest: tarnwick ${oursSuggest} us per word in the classic order, ${oursRanked} in the" \
         "ranked one; aspell -a ${aspellSuggest} us per word, which takes" \
         "$(ratio "$aspellSuggest" "$oursRanked")x as long as the ranked order"
fi
t0=$(now); sed 's/^/^/' "$work/unknown.txt" | "$build/bin/tarnwick" -a /D:"$work/AUXILARY.SPL" > /dev/null; t1=$(now)
echo "tarnwick -a on the same words: $(awk -v a="$t0" -v b="$t1" -v n="$suggested" 'BEGIN { printf "%.1f", 1e6 * (b - a) / n }') us per word as a whole program"
