#!/usr/bin/env python3
"""Chooses the ranked order's weights on the training misspellings alone.

Usage: bench/spelling/tune_weights.py SUGGEST_QUALITY DICTIONARY_DIR TRAIN_PAIRS...

Starts from hand-chosen weights (START) and walks one weight at a time up or down by a
step while the score gets better, halving the steps when no move helps, until the steps are
small. The score is the mean over the training sets of the share of typos whose intended word
comes first, plus half the share whose intended word is among the first five; a tie goes to
the faster setting. Prints each better setting as it is found and the best one at the end, as
NAME=VALUE arguments for suggest_quality. The measured sets (codespell.pairs, generated.pairs)
are never read here.
"""

import re
import subprocess
import sys

START = {
    "substitution": 100,
    "neighbourKey": 70,
    "vowelForVowel": 60,
    "sameSound": 60,
    "omission": 100,
    "undoubled": 40,
    "extra": 100,
    "doubled": 40,
    "extraNeighbour": 70,
    "swap": 60,
    "phForF": 50,
    "firstLetter": 30,
    "ordinaryWord": 25,
    "laterDictionaryWord": 40,
    "split": 10,
    "window": 100,
    "limit0": 100,
    "limit1": 200,
    "limit2": 300,
}
# The distances are in hundredths of an edit; substitution stays the unit.
FIXED = {"substitution"}
LOW = {"window": 40, "limit0": 60, "limit1": 100, "limit2": 150}
HIGH = {"limit0": 250, "limit1": 400, "limit2": 500, "window": 120}
CEILING = 250  # the engine holds each cost to this


def measure(program, directory, sets, weights):
    args = [f"{k}={v}" for k, v in weights.items()]
    first = top5 = time = 0.0
    for pairs in sets:
        out = subprocess.run([program, directory, pairs, "ranked", "-"] + args,
                             capture_output=True, text=True, check=True).stdout
        m = re.search(r"first ([\d.]+)%, first five ([\d.]+)%, ([\d.]+) us", out)
        first += float(m.group(1))
        top5 += float(m.group(2))
        time += float(m.group(3))
    n = len(sets)
    return (first + 0.5 * top5) / n, first / n, top5 / n, time / n


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    program, directory, sets = sys.argv[1], sys.argv[2], sys.argv[3:]
    best = dict(START)
    score, first, top5, time = measure(program, directory, sets, best)
    print(f"start: score {score:.2f} (first {first:.2f}, five {top5:.2f}, {time:.0f} us)",
          flush=True)
    step = {k: (40 if k.startswith("limit") or k == "window" else 20) for k in best}
    while max(step.values()) >= 5:
        moved = False
        for name in best:
            if name in FIXED or step[name] < 5:
                continue
            for sign in (1, -1):
                trial = dict(best)
                value = trial[name] + sign * step[name]
                value = max(LOW.get(name, 0), min(HIGH.get(name, CEILING), value))
                if value == best[name]:
                    continue
                trial[name] = value
                s, f, t5, tm = measure(program, directory, sets, trial)
                # Better, or as good and faster.
                if s > score + 1e-9 or (abs(s - score) < 1e-9 and tm < time * 0.97):
                    best, score, first, top5, time = trial, s, f, t5, tm
                    moved = True
                    print(f"{name}={value}: score {score:.2f} (first {first:.2f}, "
                          f"five {top5:.2f}, {time:.0f} us)", flush=True)
                    break
        if not moved:
            step = {k: v // 2 for k, v in step.items()}
    print("best:", " ".join(f"{k}={v}" for k, v in best.items()))
    return 0


if __name__ == "__main__":
    sys.exit(main())
