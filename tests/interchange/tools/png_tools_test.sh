#!/usr/bin/env bash
# Pictures drawn by ImageMagick import to the glyphs they show, and our PNG
# export of each built-in set, read back by ImageMagick, shows the set's
# pixels in its ink and paper: png_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
set -euo pipefail
tool=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# The ink pixels of a set as ImageMagick draw primitives, one line for each
# row of 16 cells (ImageMagick's policy here forbids reading them from a
# file); the second argument puts every third ink pixel in another colour.
draw_points() {
    python3 - "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
second = sys.argv[2]
ink = 0
lines = {}
for i, row in enumerate(data):
    glyph, r = divmod(i, 8)
    for c in range(8):
        if row & (0x80 >> c):
            x, y = glyph % 16 * 8 + c, glyph // 16 * 8 + r
            colour = second if second and ink % 3 == 2 else "#e0c080"
            lines.setdefault(glyph // 16, []).append(f"fill {colour} point {x},{y}")
            ink += 1
for cells in sorted(lines):
    print(" ".join(lines[cells]))
PY
}

# The set's pixels as raw RGB, as our sheet should show them.
expected_rgb() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
ink, paper = bytes.fromhex(sys.argv[2]), bytes.fromhex(sys.argv[3])
rows = len(data) // 8 // 16
out = bytearray()
for y in range(rows * 8):
    for x in range(128):
        glyph = y // 8 * 16 + x // 8
        out += ink if data[glyph * 8 + y % 8] & (0x80 >> (x % 8)) else paper
sys.stdout.buffer.write(out)
PY
}

sets=0
for bin in "$data_dir"/*.bin; do
    name=$(basename "$bin" .bin)
    sets=$((sets + 1))
    height=$(($(stat -c %s "$bin") / 16))
    for second in "" "#40ff40"; do
        draws=()
        while IFS= read -r line; do draws+=(-draw "$line"); done < <(draw_points "$bin" "$second")
        convert -size "128x$height" 'xc:#203040' "${draws[@]}" "PNG24:drawn.png"
        if ! "$tool" import drawn.png imported.bin 2>import.log; then
            fail "$name: the drawn picture does not import: $(cat import.log)"
        elif ! cmp -s imported.bin "$bin"; then
            fail "$name: the picture drawn${second:+ in two inks} imports to other glyphs"
        fi
    done

    "$tool" export png "$bin" sheet.png 0 ffd000 000080
    size=$(identify -format '%w %h' sheet.png)
    [ "$size" = "128 $height" ] || fail "$name: the sheet is $size, not 128 $height"
    convert sheet.png -depth 8 rgb:sheet.rgb
    expected_rgb "$bin" ffd000 000080 >expected.rgb
    cmp -s sheet.rgb expected.rgb || fail "$name: ImageMagick reads other pixels from our sheet"
done
echo "$sets sets: drawn pictures import to their glyphs, our sheets show the sets' pixels"
[ "$failures" -eq 0 ]
