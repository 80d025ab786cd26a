#!/usr/bin/env bash
# Writes the misspelling sets that the suggestion figures use, one "TYPO INTENDED" a line, into
# OUT_DIR: two measured sets and two training sets, made the same way from disjoint parts.
#
# Usage: bench/spelling/sets.sh OUT_DIR BIN_DIR TYPO_SET_PROGRAM
#
# - codespell.pairs: single-correction entries of codespell's list of common misspellings,
#   every 12th entry (lines 12, 24, ...), 500 of them.
# - generated.pairs: typo_set's slips of common words (scowl's three smallest size classes),
#   seed 1, the first half of its shuffled word pool, 500 of them.
# - codespell-train.pairs and generated-train.pairs: the same from the lines 6, 18, 30, ... of
#   codespell's list and from seed 2 on the other half of the pool; no typo of a measured set is
#   in them. The ranked order's weights were chosen on these two alone.
# Every set keeps a pair only where tarnwick, hunspell and aspell all know the intended word and
# none of them knows the typo, so that every checker is asked the same questions.
set -euo pipefail
out=$1
bin=$2
typoSet=$3
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
cp "$bin/AUXILARY.SPL" "$work/AUXILARY.SPL"

list=$(python3 -c 'import codespell_lib, os; print(os.path.join(os.path.dirname(codespell_lib.__file__), "data", "dictionary.txt"))' 2>/dev/null ||
    ls /usr/lib/python3/dist-packages/codespell_lib/data/dictionary.txt)
grep -E '^[a-z]{4,}->[a-z]{3,}$' "$list" | tr '>' ' ' | sed 's/- / /' > "$work/codespell.all"
awk 'NR % 12 == 0' "$work/codespell.all" > "$work/codespell.raw"
awk 'NR % 12 == 6' "$work/codespell.all" > "$work/codespell-train.raw"

scowl=/usr/share/dict/scowl
cat "$scowl/english-words.10" "$scowl/english-words.20" "$scowl/english-words.35" > "$work/pool"
"$typoSet" "$work/pool" 1 0 3000 > "$work/generated.raw"
"$typoSet" "$work/pool" 2 1 6000 > "$work/generated-train.raw"

unknownTo() { # CHECKER: the words of standard input that it does not know
    case $1 in
    tarnwick) "$bin/tarnwick" -l "/D:$work/AUXILARY.SPL" ;;
    hunspell) hunspell -d en_US -l ;;
    aspell) aspell --lang=en list ;;
    esac
}
# Keeps the pairs of a raw set that every checker can be fairly asked: KEEP RAW COUNT.
keep() {
    local raw=$1 count=$2
    cut -d' ' -f1 "$raw" > "$work/typos"
    cut -d' ' -f2 "$raw" > "$work/intended"
    : > "$work/typos.unknown.all"
    : > "$work/intended.unknown"
    for c in tarnwick hunspell aspell; do
        unknownTo "$c" < "$work/typos" | sort -u >> "$work/typos.unknown.all"
        unknownTo "$c" < "$work/intended" | sort -u >> "$work/intended.unknown"
    done
    sort "$work/typos.unknown.all" | uniq -c | awk '$1 == 3 { print $2 }' > "$work/typos.unknown"
    awk -v ku="$work/intended.unknown" -v tu="$work/typos.unknown" -v not="$work/measured" \
        -v count="$count" '
        BEGIN { while ((getline w < ku) > 0) badIntended[w] = 1
                while ((getline w < tu) > 0) unknownTypo[w] = 1
                while ((getline w < not) > 0) measured[w] = 1 }
        ($1 in unknownTypo) && !($2 in badIntended) && !($1 in measured) && !seen[$1]++ &&
            kept++ < count { print }' "$raw"
}
: > "$work/measured"
keep "$work/codespell.raw" 500 > "$out/codespell.pairs"
keep "$work/generated.raw" 500 > "$out/generated.pairs"
cut -d' ' -f1 "$out/codespell.pairs" "$out/generated.pairs" > "$work/measured"
keep "$work/codespell-train.raw" 1000 > "$out/codespell-train.pairs"
keep "$work/generated-train.raw" 1500 > "$out/generated-train.pairs"
wc -l "$out"/*.pairs >&2
