#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan, UBSan) into build-fuzz/ and runs each of them
# for a fixed time, as many at once as there are cores. Prints a table of target, executions and
# result, and exits non-zero when any target found a crash or a hang, or could not be built.
# Not part of the test suite.
#
#   scripts/fuzz.sh [TARGET...]        all targets when none is named
#   FUZZ_SECONDS=300 scripts/fuzz.sh   run time per target (default 60)
#   FUZZ_JOBS=4 scripts/fuzz.sh        targets at once (default: the core count)
#
# Each target's corpus grows in build-fuzz/corpus/<target>/ from run to run; what it finds is
# kept in build-fuzz/artifacts/<target>/ and its output in build-fuzz/logs/<target>.log.
# Re-run one finding with: build-fuzz/fuzz/<target> build-fuzz/artifacts/<target>/<file>
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=$top/build-fuzz

packages=(cmake ninja-build clang libclang-rt-14-dev scowl)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "fuzz: installing ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUIBREN_FUZZ=ON -DQUIBREN_TESTS=OFF -DQUIBREN_BENCH=OFF >/dev/null
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets <"$build/fuzz/targets.txt"
fi

# Each target is built on its own: while a library is half-written, the targets that do not
# need it still run, and the table says which could not be built.
declare -A unbuilt=()
jobs_build=$(nproc 2>/dev/null || echo 2)
for t in "${targets[@]}" fuzz_seeds; do
    if ! cmake --build "$build" --target "$t" -j "$jobs_build" >"$build/build-$t.log" 2>&1; then
        echo "fuzz: $t does not build, see $build/build-$t.log" >&2
        unbuilt[$t]=1
    fi
done

# Seeds: what the real encoders write, the checked-in inputs, and the editor's help source.
seeds=$build/seeds
rm -rf "$seeds"
if [ -z "${unbuilt[fuzz_seeds]:-}" ]; then
    "$build/fuzz/fuzz_seeds" "$seeds"
fi
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$build/logs"
    [ -d "$seeds/$t" ] && cp "$seeds/$t"/* "$build/corpus/$t/"
    [ -d "$top/fuzz/corpus/$t" ] && cp "$top/fuzz/corpus/$t"/* "$build/corpus/$t/"
done
if [ -d "$build/corpus/fuzz_help_compiler" ]; then
    cp "$top"/help/*.txt "$build/corpus/fuzz_help_compiler/" 2>/dev/null || true
fi

# The runs share one scratch directory as their current directory: a stored editor may name a
# relative file, and nothing of the tree should be touched.
scratch=$build/fuzz-run
mkdir -p "$scratch"

run_one() {
    local t=$1
    local args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/artifacts/$t/")
    [ -f "$top/fuzz/$t.dict" ] && args+=(-dict="$top/fuzz/$t.dict")
    # A dictionary file is larger than the default input limit of 4096 bytes.
    [ "$t" = fuzz_dictionary ] && args+=(-max_len=16384)
    local started
    started=$(date +%s)
    set +e
    (cd "$scratch" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "$build/fuzz/$t" "${args[@]}" "$build/corpus/$t") >"$build/logs/$t.log" 2>&1
    local code=$?
    set -e
    echo "$code $started" >"$build/logs/$t.status"
}

echo "fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at once"
for t in "${targets[@]}"; do
    rm -f "$build/logs/$t.status"
    [ -n "${unbuilt[$t]:-}" ] && continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        wait -n || true
    done
    run_one "$t" &
done
wait

failed=0
printf '%-22s %12s  %s\n' target executions result
for t in "${targets[@]}"; do
    if [ -n "${unbuilt[$t]:-}" ]; then
        failed=1
        printf '%-22s %12s  %s\n' "$t" - "does not build: $build/build-$t.log"
        continue
    fi
    log=$build/logs/$t.log
    read -r code started <"$build/logs/$t.status"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ -z "$runs" ]; then
        runs=$(sed -n 's/^#\([0-9][0-9]*\).*/\1/p' "$log" | tail -1)
    fi
    # Findings of this run: artifacts newer than its start.
    new=$(find "$build/artifacts/$t" -type f -newermt "@$started" \
        \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | head -1)
    if [ "$code" -eq 0 ] && [ -z "$new" ]; then
        result=ok
    else
        failed=1
        case "$(basename "${new:-x}")" in
        crash-*) result="crash: $new" ;;
        timeout-*) result="hang: $new" ;;
        oom-*) result="out of memory: $new" ;;
        leak-*) result="leak: $new" ;;
        *) result="failed (exit $code), see $log" ;;
        esac
    fi
    printf '%-22s %12s  %s\n' "$t" "${runs:-?}" "$result"
done
exit $failed
