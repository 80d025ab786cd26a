#!/bin/bash
# A desktop file that cannot be read: empty, cut short, or damaged at random (a fixed seed).
# Each start shows "Error reading desktop file"; after OK the desktop takes keys at once and
# Alt+X ends the program with exit code 0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/desktop_lib.sh"
cd "$E2E_DIR/work"

# A good desktop with two windows to damage.
desktop_of_two
cp "$dsk" good.dsk
size=$(stat -c %s good.dsk)

# damage SEED: good.dsk with 12 bytes past the screen mode word set to values from a small
# linear congruential generator, so the same bytes come out on every machine.
damage() {
    local seed=$1 i at value
    cp good.dsk damaged.dsk
    for ((i = 0; i < 12; i++)); do
        seed=$(((seed * 1103515245 + 12345) % 2147483648))
        at=$((2 + (seed >> 8) % (size - 2)))
        seed=$(((seed * 1103515245 + 12345) % 2147483648))
        value=$(((seed >> 8) % 256))
        printf "$(printf '\\%03o' "$value")" |
            dd of=damaged.dsk bs=1 seek="$at" conv=notrunc status=none
    done
}

try_file() {
    echo "case: $1"
    e2e_fresh
    e2e_start 80 25 "$Q"
    e2e_wait "Error reading desktop file"
    e2e_keys Enter
    e2e_wait_gone "Error reading desktop file"
    e2e_keys M-x
    e2e_wait "[exit 0]"
}

: >"$dsk"
try_file "empty file"
head -c 1 good.dsk >"$dsk"
try_file "one byte"
head -c $((size / 2)) good.dsk >"$dsk"
try_file "cut in half"
damage 20
cp damaged.dsk "$dsk"
try_file "damaged (seed 20)"
echo PASS
