#!/usr/bin/env bash
# The build names every folder and file it uses, so that one gone missing stops the configure
# instead of leaving a part of the programs or of the tests out without a word. This configures
# a copy of the tree (the CMake files as they are, every other file empty) whole, then once with
# each path of the table below taken away, and checks that each of those configures fails and
# names what is missing. The fuzz targets are configured too; nothing is compiled.
# Usage: tests/cmake/missing_files.sh SOURCE_DIR [CMAKE [GENERATOR]]
set -euo pipefail
src=$(cd "$1" && pwd)
cmake=${2:-cmake}
generator=${3:-Ninja}
work=$(mktemp -d "${TMPDIR:-/tmp}/quibren-missing-XXXXXX")
trap 'rm -rf "$work"' EXIT
copy=$work/src

(cd "$src" && find . \( -path './build*' -o -path ./.git -o -path ./.cache \) -prune -o -type f -print) |
    while IFS= read -r f; do
        mkdir -p "$copy/${f%/*}"
        case $f in
            */CMakeLists.txt | *.cmake) cp "$src/$f" "$copy/$f" ;;
            *) : >"$copy/$f" ;;
        esac
    done

configure() {
    "$cmake" -S "$copy" -B "$work/build" -G "$generator" -DQUIBREN_FUZZ=ON >"$work/log" 2>&1
}
if ! configure; then
    cat "$work/log"
    echo "FAIL: the whole tree does not configure"
    exit 1
fi

# Each path taken away, and the words of the configure's error that name it.
missing=(
    "tests/checker/CMakeLists.txt|does not contain a CMakeLists.txt" # a folder's list
    'bench/ui|given source "ui"'                                # a whole listed folder
    "checker/main.cpp|main.cpp"                                 # a program's source
    "spelling/lookup.cpp|lookup.cpp"                            # a library's source
    "tests/checker/pipe_mode_test.cpp|pipe_mode_test.cpp"       # a test program's source
    "tests/e2e/tarnwick_quit.sh|tests/e2e/tarnwick_quit.sh"     # a run in tmux
    "help/quibren.txt|help/quibren.txt"                         # the help text
    "data/cp437.tsv|data/cp437.tsv"                             # a table the build makes code from
    "fuzz/fuzz_pipe_mode.cpp|fuzz_pipe_mode.cpp"                # a fuzz target's source
    "cmake/QuibrenHelpers.cmake|QuibrenHelpers"                 # an included CMake file
    "man/tarnwick.1|man/tarnwick.1"                             # a manual page
)
status=0
for entry in "${missing[@]}"; do
    path=${entry%%|*}
    words=${entry#*|}
    mv "$copy/$path" "$work/away"
    if configure; then
        echo "FAIL: the tree configures without $path"
        status=1
    elif ! grep -qF "$words" "$work/log"; then
        cat "$work/log"
        echo "FAIL: without $path the configure stops but does not say '$words'"
        status=1
    else
        echo "ok: without $path the configure stops"
    fi
    mv "$work/away" "$copy/$path"
done
exit $status
