#!/usr/bin/env bash
# Scores the answers of an ispell-style pipe mode (-a) to a list of misspellings.
#
# Usage: bench/spelling/score_answers.sh PAIRS ANSWERS
#
# PAIRS has one "TYPO INTENDED" a line, and the checker was given each typo on a line of its
# own, behind a "^". Its answer to each input line ends with an empty line, so the n-th answer
# is the n-th run of lines up to an empty one (after the version line); in it the line that
# begins with "&" (suggestions) or "?" (ispell's guesses) holds the list, and "#", "*", "+" or
# "-" hold none. An input line whose answer is missing, because the checker stopped early or
# wrote fewer answers, counts as a miss. Prints the share of typos whose intended word comes
# first, the share among the first five (in per cent), and how many answers were found.
set -euo pipefail
pairs=$1
answers=$2
awk -v pairs="$pairs" '
    BEGIN {
        n = 0
        while ((getline line < pairs) > 0) {
            split(line, f, " ")
            want[++n] = tolower(f[2])
        }
        k = 1; found = 0
    }
    NR == 1 && /^@\(#\)/ { next }
    $0 == "" { k++; next }
    {
        if (k > n || (k in answer)) next
        if ($0 ~ /^[&?#*+-]/) { answer[k] = $0; found++ }
    }
    END {
        first = 0; top5 = 0
        for (i = 1; i <= n; i++) {
            if (!(i in answer) || answer[i] !~ /^[&?]/) continue
            list = answer[i]
            if (!sub(/^[^:]*: /, "", list)) continue
            m = split(list, s, ", ")
            for (j = 1; j <= m && j <= 5; j++)
                if (tolower(s[j]) == want[i]) { top5++; if (j == 1) first++; break }
        }
        if (n == 0) n = 1
        printf "%.1f %.1f %d\n", 100 * first / n, 100 * top5 / n, found
    }' "$answers"
