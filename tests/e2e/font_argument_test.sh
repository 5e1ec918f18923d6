#!/usr/bin/env bash
# The real editor under Xvfb, started with a font file as its one argument:
# the file's glyphs show in the grid from code 0 on.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "font argument test"

# Glyph 0 a full block, glyph 1 its top row only, glyph 17 its bottom-right pixel only.
python3 - "$work/my font.fnt" <<'PY'
import sys
glyphs = bytearray(18 * 8)
glyphs[0:8] = b"\xff" * 8
glyphs[8] = 0xFF
glyphs[17 * 8 + 7] = 0x01
open(sys.argv[1], "wb").write(glyphs)
PY

start_xvfb
start_editor "$binary" "$work/my font.fnt"
found=$(wait_for_settled_grid "$work/screen.rgb")
read -r gx gy <<<"$found"

expect() {
    local got
    got=$(pixels pixel "$work/screen.rgb" $((gx + $1)) $((gy + $2)))
    [ "$got" = "$3" ] || fail "grid pixel ($1, $2): expected $3, got $got"
}
expect 0 0 "255 255 255"     # glyph 0: ink under the cursor's even half
expect 15 15 "255 255 255"
expect 16 0 "255 255 255"    # glyph 1, top row
expect 31 1 "255 255 255"
expect 16 2 "0 0 0"
expect 30 30 "255 255 255"   # glyph 17, bottom-right 2 x 2 block
expect 28 30 "0 0 0"
expect 40 0 "0 0 0"          # glyph 2 is empty
echo "font argument test passed"
