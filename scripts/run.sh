#!/usr/bin/env bash
# Sets up and builds if needed, then starts the editor with the arguments given.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$top/scripts/setup.sh"
if [ -x "$top/build/bin/quibren" ]; then
    exec "$top/build/bin/quibren" "$@"
fi
echo "The editor quibren is not built by this version yet."
if [ -x "$top/build/bin/tarnwick" ]; then
    echo "What exists is the spell checker: $top/build/bin/tarnwick --help"
    exec "$top/build/bin/tarnwick" --help
fi
exit 1
