#!/usr/bin/env bash
# The real editor under Xvfb with the keeping of versions on: an export over
# an existing file, then "Edit" > "File History..." puts the file's old
# bytes back, and the export it replaced is kept in turn.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "file history test"

# A state folder of the test's own, with the keeping on.
export XDG_STATE_HOME=$work/state
unset TESSERY_JOURNAL

# The old file: a C64 program of 256 glyphs, each glyph's rows its code.
python3 - "$work/font.prg" <<'PY'
import sys
glyphs = bytes(code for code in range(256) for _ in range(8))
open(sys.argv[1], "wb").write(b"\x00\x30" + glyphs)
PY
cp "$work/font.prg" "$work/old.prg"

focus_main_window() { xdotool windowfocus --sync "$window"; }

# menu_item X KEYS...: opens the menu whose title is at X with a click and
# presses the keys in it.
menu_item() {
    local x=$1 before
    shift
    focus_main_window
    before=$(editor_windows)
    xdotool mousemove --sync "$x" $((wy + menu_bar / 2)) click 1
    wait_until 50 windows_opened_since "$before" >/dev/null || fail "the menu at x $x did not open"
    for key in "$@"; do xdotool key "$key"; done
    xdotool mousemove --sync $((gx + 128)) $((gy + 300))
}

# The file dialog and the two lists of File History share their title, and
# each opens as the one before closes: each is told by its window's id.
answered=""
new_history_window() {
    local id
    id=$(windows_named "File History" | grep -vxF -f <(printf '%s\n' $answered) | head -n 1)
    [ -n "$id" ] && echo "$id"
}
history_window_closed() { ! windows_named "File History" | grep -qxF "$1"; }

# history_dialog TEXT KEYS...: in the next File History window, types the
# text (when not empty), presses the keys and Return.
history_dialog() {
    local id text=$1
    shift
    id=$(wait_until 100 new_history_window) || fail "no File History window"
    wait_for_focus "$id" || fail "the File History window did not get the focus"
    if [ -n "$text" ]; then
        xdotool key ctrl+a
        xdotool type --delay 10 "$text"
    fi
    for key in "$@"; do xdotool key "$key"; done
    xdotool key Return
    wait_until 50 history_window_closed "$id" || fail "the File History window did not close"
    answered="$answered $id"
}

dialog() { answer_dialog "$@" || fail "the dialog '$1' was not answered"; }

start_xvfb
start_editor "$binary"
layout=$(wait_for_menu_bar_and_grid "$window" "$work/screen.rgb") \
    || fail "no menu bar above the grid in a window that stood still"
read -r wx wy ww wh gx gy <<<"$layout"
menu_bar=$((gy - 2 - wy))
mapfile -t titles < <(pixels text-columns "$work/screen.rgb" "$wx" "$wy" "$ww" $((menu_bar - 2)))
[ "${#titles[@]}" -ge 4 ] || fail "menu bar titles at x ${titles[*]}, expected at least four"
edit_x=${titles[2]}
formats_x=${titles[3]}

# 1. "Formats" > "Export..." over the program, with the load address $3000.
menu_item "$formats_x" Down Down Return
dialog "Export" "$work/font.prg"
dialog "Load address"
wait_until 50 eval '! cmp -s "$work/font.prg" "$work/old.prg"' || fail "the export did not replace the file"
cp "$work/font.prg" "$work/exported.prg"

# 2. "Edit" > "File History..." (its last item): the file, the newest
# version, and "Put it back in place of the file", the second choice.
menu_item "$edit_x" Up Return
history_dialog "$work/font.prg"
history_dialog ""
history_dialog "" Down
wait_until 50 cmp -s "$work/font.prg" "$work/old.prg" || fail "File History did not put the old bytes back"

# 3. The export that putting back replaced is the newest version now.
menu_item "$edit_x" Up Return
history_dialog "$work/font.prg"
history_dialog ""
history_dialog "" Down
wait_until 50 cmp -s "$work/font.prg" "$work/exported.prg" || fail "the export was not kept when the file was put back"

focus_main_window
end_with_escape "$program" || fail "Escape did not end it cleanly"
program=
echo "file history test passed"
