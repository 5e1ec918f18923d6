#!/usr/bin/env bash
# The real editor under Xvfb: it starts with the grid of an empty set, a
# click on a cell changes the caption, and Escape ends it with exit code 0.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "smoke test"

start_xvfb
start_editor "$binary"
found=$(wait_for_settled_grid "$work/start.rgb")
read -r gx gy <<<"$found"
# Glyph 0 shows paper at (0, 0) of its cell and the cursor at (1, 0) and (0, 1).
check_pixel() {
    local got
    got=$(pixels pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "pixel ($2, $3): expected $4, got $got"
}
check_pixel "$work/start.rgb" "$gx" "$gy" "0 0 0"
check_pixel "$work/start.rgb" $((gx + 1)) "$gy" "0 255 127"
check_pixel "$work/start.rgb" "$gx" $((gy + 1)) "0 255 127"
check_pixel "$work/start.rgb" $((gx + 200)) $((gy + 200)) "0 0 0"

# Click the cell of code 65 (column 1, row 4).
xdotool mousemove --sync $((gx + 16 + 8)) $((gy + 64 + 8))
xdotool click 1
wait_for_caption "$window" "$MAIN_TITLE 65(\$41)'A'" || fail "the click did not choose code 65"
grab_screen "$work/clicked.rgb"
check_pixel "$work/clicked.rgb" $((gx + 17)) $((gy + 64)) "0 255 127"
check_pixel "$work/clicked.rgb" $((gx + 1)) "$gy" "0 0 0"

xdotool windowfocus --sync "$window" 2>/dev/null || true
end_with_escape "$program" || fail "Escape did not end it cleanly"
program=
echo "smoke test passed"
