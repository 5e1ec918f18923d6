#!/usr/bin/env bash
# The real editor under Xvfb with every core busy: Right, Insert and Delete,
# each held down on the grid for 1.5 s while the server repeats it, act
# exactly once. The set starts with every glyph a full block, so an inserted
# glyph shows as an empty cell; the cells are read from the screen pixels
# and the current code from the caption.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "held keys test"
busy=()
stop_busy() {
    local pid
    for pid in "${busy[@]}"; do kill "$pid" 2>/dev/null || true; done
    busy=()
}
trap 'stop_busy; end_test' EXIT

python3 -c 'import sys; open(sys.argv[1], "wb").write(b"\xff" * 2048)' "$work/blocks.fnt"

# The codes whose cell shows paper at its top-left pixel (never under the
# cursor, which takes the pixels with dx + dy odd), as "a b c".
empty_codes() {
    grab_screen "$work/screen.rgb"
    python3 - "$work/screen.rgb" "$gx" "$gy" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
x0, y0 = int(sys.argv[2]), int(sys.argv[3])
empty = []
for code in range(256):
    x, y = x0 + 16 * (code % 16), y0 + 16 * (code // 16)
    i = 3 * (y * 1280 + x)
    if data[i:i + 3] == b"\0\0\0":
        empty.append(str(code))
print(" ".join(empty))
PY
}

caption() { xdotool getwindowname "$window"; }

# hold KEY READER: holds the key as a person does; then waits (bounded) for
# what READER prints to change, gives the busy program time to act on any
# repeat still queued, and prints what READER prints then.
hold() {
    local before
    before=$($2)
    xdotool keydown "$1"
    sleep 1.5
    xdotool keyup "$1"
    # What READER prints afterwards is the check.
    wait_until 100 prints_other_than "$before" "$2" || true
    sleep 1
    $2
}

prints_other_than() {
    local now
    now=$($2)
    [ "$now" != "$1" ] || { echo "still '$now'"; return 1; }
}

start_xvfb
start_editor "$binary" "$work/blocks.fnt"
found=$(wait_for_grid_cursor "$work/screen.rgb")
read -r gx gy <<<"$found"
xdotool windowfocus --sync "$window"
# A click on code 17 gives the grid the focus and leaves room on every side.
xdotool mousemove --sync $((gx + 16 + 8)) $((gy + 16 + 8)) click 1
wait_for_caption "$window" "$MAIN_TITLE 17(\$11)" || fail "the click did not choose code 17"
[ -z "$(empty_codes)" ] || fail "empty cells before any key: $(empty_codes)"

for _ in $(seq "$(nproc)"); do
    python3 -c 'while True: pass' &
    busy+=($!)
done

after_right=$(hold Right caption)
after_insert=$(hold Insert empty_codes)
after_delete=$(hold Delete empty_codes)
stop_busy

moves=$(($(sed -n 's/^tessery v2 0\.9a \([0-9]*\)(.*/\1/p' <<<"$after_right") - 17))
echo "held Right moved $moves cells; empty cells after held Insert: '$after_insert', after held Delete: '$after_delete'"
[ "$after_right" = "tessery v2 0.9a 18(\$12)" ] || fail "held Right: caption '$after_right', expected one move to 18"
# One insert at 18 empties cell 18; one delete there takes that empty glyph
# out again and leaves the last cell empty.
[ "$after_insert" = "18" ] || fail "held Insert: empty cells '$after_insert', expected only 18"
[ "$after_delete" = "255" ] || fail "held Delete: empty cells '$after_delete', expected only 255"
echo "held keys test passed"
