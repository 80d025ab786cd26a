#!/bin/bash
# The manual pages: each renders without a single groff warning at the widths man uses, every
# option that tarnwick --help names is in tarnwick(1), and the install puts both pages under
# share/man/man1.
set -euo pipefail
: "${QUIBREN_SOURCE_DIR:?}" "${QUIBREN_BIN_DIR:?}" "${QUIBREN_BUILD_DIR:?}"
command -v groff >/dev/null || { echo "FAIL: groff is not installed (scripts/setup.sh installs groff-base)"; exit 1; }
pages=("$QUIBREN_SOURCE_DIR/man/quibren.1" "$QUIBREN_SOURCE_DIR/man/tarnwick.1")
work=$(mktemp -d "${TMPDIR:-/tmp}/quibren-man.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0

# groff's own width, a terminal of 80 columns and a wide one.
for page in "${pages[@]}"; do
    for width in 65n 78n 130n; do
        if ! groff -man -Tutf8 -ww -z -rLL="$width" "$page" 2>"$work/warnings" ||
            [ -s "$work/warnings" ]; then
            echo "FAIL: $(basename "$page") at line length $width:"
            cat "$work/warnings"
            status=1
        fi
    done
done

# Plain text of the page, one long line per paragraph so that no option is split.
groff -man -Tascii -P-c -P-b -P-u -rLL=1000n "$QUIBREN_SOURCE_DIR/man/tarnwick.1" >"$work/tarnwick.txt"
"$QUIBREN_BIN_DIR/tarnwick" --help >"$work/help.txt"
options=$(grep -oE '(^|[ (])(/[A-Z]+:?|-{1,2}[A-Za-z][A-Za-z-]*)' "$work/help.txt" |
    sed 's/^[ (]//' | sort -u)
[ -n "$options" ] || { echo "FAIL: no options found in tarnwick --help"; status=1; }
for option in $options; do
    if ! grep -qF -- "$option" "$work/tarnwick.txt"; then
        echo "FAIL: tarnwick --help names $option, tarnwick(1) does not"
        status=1
    fi
done

cmake -DCMAKE_INSTALL_PREFIX="$work/prefix" -P "$QUIBREN_BUILD_DIR/man/cmake_install.cmake" >/dev/null
for name in quibren.1 tarnwick.1; do
    cmp -s "$QUIBREN_SOURCE_DIR/man/$name" "$work/prefix/share/man/man1/$name" ||
        { echo "FAIL: the install has no share/man/man1/$name"; status=1; }
done

[ "$status" -eq 0 ] && echo PASS
exit "$status"
