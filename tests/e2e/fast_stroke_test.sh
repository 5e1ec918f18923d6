#!/usr/bin/env bash
# The real editor under Xvfb: strokes across the glyph editor with pointer
# moves sent as fast as xdotool sends them, in one run of moves without
# delay, leave no pixel of their path unpainted. First one stroke along each
# row in steps of one pixel, then one across row 0 of the next glyph in jumps
# longer than a glyph pixel, as merged pointer motions arrive.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "fast stroke test"

# Grabs the screen until the editor shows the expected number of ink pixels
# or two seconds pass; prints the rows it shows last.
editor_rows() {
    wait_until 20 editor_ink_is "$1" || shown_rows
}

shown_rows() {
    grab_screen "$work/screen.rgb"
    pixels editor-rows "$work/screen.rgb" "$ex" "$ey"
}

editor_ink_is() {
    local rows
    rows=$(shown_rows)
    echo "$rows"
    [ "$(tr -cd '#' <<<"$rows" | wc -c)" -eq "$1" ]
}

start_xvfb
start_editor "$binary"
found=$(wait_for_grid_cursor "$work/screen.rgb")
read -r gx gy <<<"$found"
# The editor canvas lies 262 pixels right of the grid widget, whose border takes 2.
ex=$((gx - 2 + 262))
ey=$((gy - 2))

# 1. Each row of glyph 0 in one stroke from its left end to its right end,
# one pixel per move.
for row in $(seq 0 7); do
    y=$((ey + 16 * row + 8))
    moves=()
    for x in $(seq 2 126); do moves+=(mousemove $((ex + x)) "$y"); done
    xdotool mousemove --sync $((ex + 1)) "$y" mousedown 1
    xdotool "${moves[@]}"
    xdotool mouseup 1
done
rows=$(editor_rows 64)
unpainted=$(tr -cd '.' <<<"$rows" | wc -c)
echo "eight fast strokes of 125 moves, one along each row: $unpainted of 64 pixels unpainted"
[ "$unpainted" -eq 0 ] || fail "pixels left unpainted by the strokes:"$'\n'"$rows"

# 2. Glyph 1, row 0, crossed in jumps of 24 pixels: the line between the
# positions received paints the pixels jumped over.
xdotool mousemove --sync $((gx + 16 + 4)) $((gy + 4)) click 1
y=$((ey + 8))
xdotool mousemove --sync $((ex + 2)) "$y" mousedown 1
xdotool mousemove $((ex + 26)) "$y" mousemove $((ex + 50)) "$y" mousemove $((ex + 74)) "$y" \
    mousemove $((ex + 98)) "$y" mousemove $((ex + 122)) "$y"
xdotool mouseup 1
rows=$(editor_rows 8)
echo "row 0 in jumps of 24 pixels: $(head -n 1 <<<"$rows")"
[ "$(head -n 1 <<<"$rows")" = "########" ] || fail "row 0 after the jumps:"$'\n'"$rows"
[ "$(tr -cd '#' <<<"$rows" | wc -c)" -eq 8 ] || fail "pixels painted outside row 0:"$'\n'"$rows"

kill "$program"
wait "$program" 2>/dev/null || true
echo "fast stroke test passed"
