#!/usr/bin/env bash
# The renderer in a real terminal: frame lines, shades, arrows and PC colours appear; a
# resize redraws at the new size; a small pane gets the plain notice; the user screen shows
# what the shell showed before; SIGTERM leaves the terminal as it was.
. "$(dirname "$0")/lib.sh"
demo="$QUIBREN_BIN_DIR/../tests/screen_demo"
cat > "$E2E_DIR/run.sh" <<EOS
echo SHELL-BEFORE
SCREEN_DEMO_PIDFILE=$E2E_DIR/pid SCREEN_DEMO_LASTWORDS=$E2E_DIR/lastwords $demo
echo "[demo exit \$?]"
EOS
e2e_start 80 25 "bash $E2E_DIR/run.sh"
e2e_wait "Size 80x25"

screen=$(e2e_screen)
grep -qF "╔══════" <<<"$screen" || e2e_fail "no double frame line"
grep -qF "Shades ░▒▓█ Arrows ↑↓→←" <<<"$screen" || e2e_fail "no shades and arrows"
head -1 <<<"$screen" | grep -q '^╔' || e2e_fail "frame corner not at the top left"
[ "$(e2e_display '#{alternate_on}')" = 1 ] || e2e_fail "not on the alternate screen"
colours=$(e2e_screen -e)
# PC blue on red is ANSI 34 on 41; the frame is bright white on blue; bit 7 blinks.
grep -qP '\e\[34m\e\[41mBLUE ON RED|\e\[34;41mBLUE ON RED' <<<"$colours" || e2e_fail "BLUE ON RED not 34/41"
grep -qP '\e\[97m\e\[44m╔|\e\[97;44m╔' <<<"$colours" || e2e_fail "frame not 97 on 44"
grep -qP '\e\[5m[^ ]*BLINKING' <<<"$colours" || e2e_fail "blink attribute not sent"
grep -qP '\e\[1m' <<<"$colours" && e2e_fail "bold used for bright colours"

# Unicode cells: each character where the screen put it, a wide one in two cells, and a wide
# character cut by the frame's inner edge left as a blank, the frame beside it in place.
grep -qF "UTF-8 café naïve — Straße ✓ 中文 $(printf 'e\xcc\x81') 😀 end" <<<"$screen" ||
    e2e_fail "mixed UTF-8 text not shown as written"
cut=$(sed -n 9p <<<"$screen")
[ "$cut" = "║ $(printf '中%.0s' $(seq 38)) ║" ] ||
    e2e_fail "the wide character cut by the edge is not a blank beside the frame"
# Characters without a code page 437 byte reach the program with their code points.
e2e_text "✓"
e2e_wait "Typed: ✓ U+2713"
e2e_text "😀"
e2e_wait "Typed: 😀 U+1F600"
e2e_text "é"
e2e_wait "Typed: é U+00E9"

e2e_resize 100 30
e2e_wait "Size 100x30"
line=$(e2e_screen | head -1)
# Count characters, not bytes, whatever the locale: 98 double lines between two corners.
[ "$(grep -o '═' <<<"$line" | wc -l)" -eq 98 ] || e2e_fail "top frame line not 100 wide after the resize"
grep -q '^╔═*╗$' <<<"$line" || e2e_fail "frame corners not at the new edges"

# A 25-row limit on the 30-row pane: the rows below the screen are blank.
e2e_keys l
e2e_wait "Size 100x25"
[ -z "$(e2e_screen | sed -n '26,30p' | tr -d ' \n')" ] || e2e_fail "rows below the limit not blank"
e2e_keys l
e2e_wait "Size 100x30"

e2e_resize 70 20
e2e_wait "Screen too small: need 80 x 24"
e2e_resize 80 25
e2e_wait "Size 80x25"

e2e_keys u
e2e_wait "SHELL-BEFORE"
[ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "user screen not shown"
e2e_keys Space
e2e_wait "Size 80x25"
[ "$(e2e_display '#{alternate_on}')" = 1 ] || e2e_fail "did not come back from the user screen"

kill -TERM "$(cat "$E2E_DIR/pid")"
e2e_wait "[demo exit 143]"
[ "$(e2e_display '#{alternate_on}')" = 0 ] || e2e_fail "alternate screen left on after SIGTERM"
[ "$(e2e_display '#{cursor_flag}')" = 1 ] || e2e_fail "cursor left hidden after SIGTERM"
e2e_screen | grep -qF "SHELL-BEFORE" || e2e_fail "the shell's screen did not come back"
grep -qF "last words for signal 15" "$E2E_DIR/lastwords" || e2e_fail "last words not run"
echo PASS
