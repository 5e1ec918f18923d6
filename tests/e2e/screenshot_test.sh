#!/usr/bin/env bash
# Makes the README's screenshot: the real editor under Xvfb with the IBM PC
# CGA glyphs loaded from the command line and the capital A chosen. The
# picture goes to the given file; the test checks what it shows.
set -euo pipefail
binary=$1
source_dir=$2
output=$3
source "$(dirname "$0")/xvfb_session.sh"
begin_test "screenshot test"

start_xvfb
start_editor "$binary" "$source_dir/model/data/cga.bin"
found=$(wait_for_settled_grid "$work/screen.rgb")
read -r gx gy <<<"$found"
xdotool mousemove --sync $((gx + 16 + 8)) $((gy + 64 + 8)) click 1
# The editor's pixels below are the check; the caption only says when to go on.
wait_for_caption "$window" "$MAIN_TITLE 65(\$41)'A'" || true
xdotool mousemove --sync $((gx + 400)) $((gy + 400))
wait_for_still_screen "$work/screen.rgb"
mkdir -p "$(dirname "$output")"
import -window "$window" PNG24:"$output"
size=$(identify -format '%wx%h' "$output")
case "$size" in
    640x4[89]?|640x5??) ;;
    *) fail "the screenshot is $size, not the 640-pixel-wide main window" ;;
esac
# The editor shows the capital A: its row 4 is 0x7E, so the squares of pixel
# columns 1 to 6 of that row are ink and those of columns 0 and 7 paper.
grab_screen "$work/after.rgb"
ex=$((gx - 2 + 262))
ey=$((gy - 2))
for column in 1 2 3 4 5 6; do
    got=$(pixels pixel "$work/after.rgb" $((ex + 16 * column + 8)) $((ey + 64 + 8)))
    [ "$got" = "255 255 255" ] || fail "editor column $column of row 4 shows $got"
done
for column in 0 7; do
    got=$(pixels pixel "$work/after.rgb" $((ex + 16 * column + 8)) $((ey + 64 + 8)))
    [ "$got" = "0 0 0" ] || fail "editor column $column of row 4 shows $got"
done
echo "screenshot written to $output ($size)"
