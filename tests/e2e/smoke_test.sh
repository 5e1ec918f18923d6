#!/usr/bin/env bash
# The real editor under Xvfb: it starts with the grid of an empty set, a
# click on a cell changes the caption, and Escape ends it with exit code 0.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

start_xvfb
"$binary" &
program=$!
window=$(wait_for_window "tessery v2 0.9a")
sleep 0.5

found=$(wait_for_grid_cursor "$work/start.rgb")
read -r gx gy <<<"$found"
# Glyph 0 shows paper at (0, 0) of its cell and the cursor at (1, 0) and (0, 1).
check_pixel() {
    local got
    got=$(python3 "$here/screen_pixels.py" pixel "$1" "$2" "$3")
    if [ "$got" != "$4" ]; then
        echo "pixel ($2, $3): expected $4, got $got" >&2
        exit 1
    fi
}
check_pixel "$work/start.rgb" "$gx" "$gy" "0 0 0"
check_pixel "$work/start.rgb" $((gx + 1)) "$gy" "0 255 127"
check_pixel "$work/start.rgb" "$gx" $((gy + 1)) "0 255 127"
check_pixel "$work/start.rgb" $((gx + 200)) $((gy + 200)) "0 0 0"

# Click the cell of code 65 (column 1, row 4).
xdotool mousemove --sync $((gx + 16 + 8)) $((gy + 64 + 8))
xdotool click 1
for _ in $(seq 50); do
    name=$(xdotool getwindowname "$window")
    [ "$name" = "tessery v2 0.9a 65(\$41)'A'" ] && break
    sleep 0.1
done
if [ "$name" != "tessery v2 0.9a 65(\$41)'A'" ]; then
    echo "caption after the click: '$name'" >&2
    exit 1
fi
grab_screen "$work/clicked.rgb"
check_pixel "$work/clicked.rgb" $((gx + 17)) $((gy + 64)) "0 255 127"
check_pixel "$work/clicked.rgb" $((gx + 1)) "$gy" "0 0 0"

xdotool windowfocus --sync "$window" 2>/dev/null || true
# Held as a person holds it: the program looks at the key's state when it wakes.
xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
status=0
for _ in $(seq 50); do
    if ! kill -0 "$program" 2>/dev/null; then break; fi
    sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
    kill "$program"
    echo "still running after Escape" >&2
    exit 1
fi
wait "$program" || status=$?
if [ "$status" -ne 0 ]; then
    echo "exit code $status after Escape" >&2
    exit 1
fi
echo "smoke test passed"
