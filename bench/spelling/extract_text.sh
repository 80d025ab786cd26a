#!/usr/bin/env bash
# Writes a real English text of at least 1 MB to the file named by $1: the user manual and
# reference of the Vim editor, as the Debian package vim-runtime ships them (installed here
# when missing). Prose first (the user manual), then reference chapters until 1.5 MB.
set -euo pipefail
out=$1
doc=$(ls -d /usr/share/vim/vim*/doc 2>/dev/null | head -1 || true)
if [ -z "$doc" ]; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq vim-runtime >/dev/null
    doc=$(ls -d /usr/share/vim/vim*/doc | head -1)
fi
: > "$out"
for f in "$doc"/usr_*.txt "$doc"/intro.txt "$doc"/starting.txt "$doc"/editing.txt \
         "$doc"/motion.txt "$doc"/change.txt "$doc"/undo.txt "$doc"/windows.txt \
         "$doc"/tabpage.txt "$doc"/quickfix.txt "$doc"/pattern.txt "$doc"/map.txt "$doc"/options.txt; do
    [ -f "$f" ] || continue
    cat "$f" >> "$out"
    [ "$(stat -c %s "$out")" -lt 1572864 ] || break
done
size=$(stat -c %s "$out")
if [ "$size" -lt 1048576 ]; then
    echo "extract_text: only $size bytes of text found in $doc" >&2
    exit 1
fi
