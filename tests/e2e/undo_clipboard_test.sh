#!/usr/bin/env bash
# The real editor under Xvfb: Ctrl+Z in the middle of the first stroke, a
# paint stroke undone by one Ctrl+Z and redone by Ctrl+Y, a built-in set
# undone with its colours, a copy read back with xclip (bytes, text and
# picture), pasted in a second running editor, and text that xclip put on the
# clipboard pasted there.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "undo and clipboard test"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    end_test
}
trap cleanup EXIT

# wait_rows EXPECTED WHAT: grabs the screen until the editor shows these
# eight rows ("#" ink, "." paper, joined by spaces) or three seconds pass.
wait_rows() { wait_until 30 editor_shows_rows "$1" || fail "$2: the editor does not show $1"; }

editor_shows_rows() {
    local rows
    grab_screen "$work/screen.rgb"
    rows=$(pixels editor-rows "$work/screen.rgb" "$ex" "$ey" | tr '\n' ' ' | sed 's/ $//')
    [ "$rows" = "$1" ] || { echo "$rows"; return 1; }
}

# wait_pixel X Y "R G B" WHAT
wait_pixel() { wait_until 30 screen_pixel_is "$@" || fail "$4: pixel ($1, $2) is not $3"; }

screen_pixel_is() {
    local got
    grab_screen "$work/screen.rgb"
    got=$(pixels pixel "$work/screen.rgb" "$1" "$2")
    [ "$got" = "$3" ] || { echo "$got"; return 1; }
}

clipboard_holds_text() {
    local text
    text=$(xclip -selection clipboard -o 2>/dev/null || true)
    [ "$text" = "$1" ] || { echo "'$text'"; return 1; }
}

# The other visible main window than the one given.
second_window() { wait_until 100 other_main_window "$1"; }

other_main_window() {
    local id
    id=$(windows_named "$MAIN_TITLE" | grep -vx "$1" | head -n 1 || true)
    [ -n "$id" ] && echo "$id"
}

blank="........"
blank_glyph="$blank $blank $blank $blank $blank $blank $blank $blank"
top_row="######## $blank $blank $blank $blank $blank $blank $blank"

start_xvfb
"$binary" &
pids+=($!)
first=$(wait_for_window "$MAIN_TITLE")
found=$(wait_for_grid_cursor "$work/screen.rgb")
read -r gx gy <<<"$found"
ex=$((gx - 2 + 262))
ey=$((gy - 2))
xdotool windowfocus --sync "$first"

# 0. Ctrl+Z in the run's first stroke, with the button still held, takes
# back what the stroke painted so far; the release paints nothing more.
xdotool mousemove --sync $((ex + 2)) $((ey + 8)) mousedown 1
for x in 18 34 50; do
    xdotool mousemove --sync $((ex + x)) $((ey + 8))
    sleep 0.02
done
wait_rows "####.... $blank $blank $blank $blank $blank $blank $blank" "during the first stroke"
xdotool key ctrl+z
wait_rows "$blank_glyph" "after Ctrl+Z during the first stroke"
xdotool mouseup 1
wait_rows "$blank_glyph" "after the first stroke's release"
echo "Ctrl+Z during the first stroke took back what it painted so far"

# 1. One stroke along row 0 of glyph 0 in many moves; one Ctrl+Z takes it
# all back, Ctrl+Y brings it back.
xdotool mousemove --sync $((ex + 2)) $((ey + 8)) mousedown 1
for x in $(seq 10 12 126); do
    xdotool mousemove --sync $((ex + x)) $((ey + 8))
    sleep 0.02
done
xdotool mouseup 1
wait_rows "$top_row" "after the stroke"
xdotool key ctrl+z
wait_rows "$blank_glyph" "after one Ctrl+Z"
xdotool key ctrl+y
wait_rows "$top_row" "after Ctrl+Y"
echo "a stroke of 11 moves undone by one Ctrl+Z and redone by Ctrl+Y"

# 2. "Char" > "Charset" > "C64 CAPS" by the keyboard: its glyphs and its
# blue paper; Ctrl+Z puts back the glyphs and the black paper.
xdotool key alt
sleep 0.2
for key in Right Down Down Right Down Down Down Down Down; do
    xdotool key "$key"
    sleep 0.05
done
xdotool key Return
paper_x=$((gx + 16 + 1))
paper_y=$((gy + 15))
wait_pixel "$paper_x" "$paper_y" "46 44 155" "grid paper after C64 CAPS"
xdotool windowfocus --sync "$first"
xdotool key ctrl+z
wait_pixel "$paper_x" "$paper_y" "0 0 0" "grid paper after undoing C64 CAPS"
wait_rows "$top_row" "after undoing C64 CAPS"
echo "a built-in set undone with its colours"

# 3. Ctrl+C: three forms, read back with xclip.
xdotool key ctrl+c
targets=$(wait_until 30 clipboard_offers application/x-tessery-glyphs) \
    || fail "the clipboard offers no application/x-tessery-glyphs"
for target in UTF8_STRING image/png; do
    grep -qx "$target" <<<"$targets" || fail "the clipboard offers no $target: $(echo $targets)"
done
bytes=$(xclip -selection clipboard -o -t application/x-tessery-glyphs | od -An -tx1 | tr -d ' \n')
[ "$bytes" = ff00000000000000 ] || fail "own type holds $bytes"
text=$(xclip -selection clipboard -o -t UTF8_STRING)
[ "$text" = "0xFF,0x00,0x00,0x00,0x00,0x00,0x00,0x00" ] || fail "text is '$text'"
xclip -selection clipboard -o -t image/png >"$work/copied.png"
[ "$(identify -format '%w %h' "$work/copied.png")" = "8 8" ] || fail "picture is $(identify "$work/copied.png")"
picture=$(convert "$work/copied.png" -depth 8 rgb:- | od -An -tx1 -v | tr -d ' \n')
expected=$(printf 'ff%.0s' $(seq 24); printf '00%.0s' $(seq 168))
[ "$picture" = "$expected" ] || fail "picture pixels: $picture"
echo "the copy reads back with xclip as bytes, text and an 8 x 8 picture"

# 4. A second editor, shown over the first: its glyph 0 is blank, and
# Ctrl+V writes the first editor's copy into its glyph 1.
"$binary" &
pids+=($!)
second=$(second_window "$first") || fail "the second editor shows no window"
xdotool windowfocus --sync "$second"
wait_rows "$blank_glyph" "glyph 0 of the second editor"
xdotool mousemove --sync $((gx + 16 + 4)) $((gy + 4)) click 1
wait_rows "$blank_glyph" "glyph 1 of the second editor"
xdotool key ctrl+v
wait_rows "$top_row" "glyph 1 of the second editor after Ctrl+V"
echo "a copy from one editor pasted in another"

# 5. Text put on the clipboard by xclip, pasted into glyph 2.
printf '.byte $18,$24,$42,$42,$7E,$42,$42,$00 ; A\n' | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
pids+=($!)
# The paste below is the check; this only waits until xclip owns the clipboard.
wait_until 30 clipboard_holds_text '.byte $18,$24,$42,$42,$7E,$42,$42,$00 ; A' || true
xdotool mousemove --sync $((gx + 32 + 4)) $((gy + 4)) click 1
xdotool key ctrl+v
wait_rows "...##... ..#..#.. .#....#. .#....#. .######. .#....#. .#....#. ........" "glyph 2 after pasting xclip's text"
echo "text from xclip pasted"
echo "undo and clipboard test passed"
