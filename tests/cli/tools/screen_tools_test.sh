#!/usr/bin/env bash
# A screen's exports through programs no one here wrote: the ca65, ACME and C
# source assembled by ca65/ld65 and acme and compiled by gcc give back the
# screen codes, colour bytes and glyph colours; the C64 program holds them at
# their addresses; and each mode's picture, read back by ImageMagick, is the
# independent rendering of screen_render.py: screen_tools_test.sh TESSERY_CLI
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
check() {  # what, expected file, seen file
    if cmp -s "$2" "$3"; then
        echo "ok   $1"
    else
        echo "FAIL $1"
        failures=$((failures + 1))
    fi
}

# A 40 x 25 screen whose codes, colour bytes and glyph colours all differ
# from cell to cell, and a set whose glyphs differ from code to code.
python3 - <<'PY'
import json
glyphs = bytes((i * 37 + i // 8) & 255 for i in range(2048))
codes = bytes((x * 7 + y * 3) & 255 for y in range(25) for x in range(40))
colours = bytes((x * 11 + y * 5) & 255 for y in range(25) for x in range(40))
open("set.bin", "wb").write(glyphs)
open("codes.bin", "wb").write(codes)
open("colours.bin", "wb").write(colours)
charcolours = [(code * 3) & 15 if code % 5 else None for code in range(256)]
open("charcolours.bin", "wb").write(bytes(c or 0 for c in charcolours))
rows = lambda data: [list(data[y * 40:(y + 1) * 40]) for y in range(25)]
project = {"format": "tessery project", "version": 1,
           "glyphs": [glyphs[g * 8:g * 8 + 8].hex(" ") for g in range(256)],
           "glyphColours": charcolours,
           "screen": {"mode": "c64-hires", "columns": 40, "rows": 25, "codes": rows(codes), "colours": rows(colours)}}
open("screen.tessery", "w").write(json.dumps(project))
PY
cat codes.bin colours.bin charcolours.bin >expected_source.bin

"$cli" export-screen screen.tessery -o screen.s
cat >ld65.cfg <<'CFG'
MEMORY { ALL: start = $C000, size = $1000, file = %O; }
SEGMENTS { CODE: load = ALL, type = ro; }
CFG
ca65 -o screen.o screen.s && ld65 -C ld65.cfg -o ca65.bin screen.o
check "ca65/ld65" expected_source.bin ca65.bin

"$cli" export-screen screen.tessery -o screen.a
acme -f plain --setpc '$c000' -o acme.bin screen.a
check acme expected_source.bin acme.bin

"$cli" export-screen screen.tessery -o screen.c
cat >main.c <<'C'
#include <stdio.h>
#include "screen.c"
int main(void) {
    return fwrite(screen_screen, 1, sizeof screen_screen, stdout) != 1000 ||
           fwrite(screen_colours, 1, sizeof screen_colours, stdout) != 1000 ||
           fwrite(screen_charcolours, 1, sizeof screen_charcolours, stdout) != 256;
}
C
gcc -std=c99 -Wall -Werror -o c_program main.c && ./c_program >gcc.bin
check gcc expected_source.bin gcc.bin

for kind in screen colours charcolours; do
    "$cli" export-screen screen.tessery --to "$kind" -o "$kind.out"
done
check "screen bytes" codes.bin screen.out
check "colour bytes" colours.bin colours.out
check "glyph colours" charcolours.bin charcolours.out

# The program: load address $0400; the screen there, the charset at $3000,
# the colour bytes after it at $3800, to copy to colour RAM.
"$cli" export-screen screen.tessery -o screen.prg
python3 - <<'PY' >program.txt
data = open("screen.prg", "rb").read()
at = lambda address, size: data[2 + address - 0x0400:2 + address - 0x0400 + size]
print(data[0] | data[1] << 8 == 0x0400, len(data) == 2 + 0x3BE8 - 0x0400,
      at(0x0400, 1000) == open("codes.bin", "rb").read(), at(0x3000, 2048) == open("set.bin", "rb").read(),
      at(0x3800, 1000) == open("colours.bin", "rb").read(), set(at(0x07E8, 0x3000 - 0x07E8)) == {0})
PY
echo "True True True True True True" >program_expected.txt
check "C64 program layout" program_expected.txt program.txt

# Each mode's picture beside the independent rendering, with and without
# the border.
for mode in plain c64-hires c64-multicolour c64-ecm zx; do
    for border in none 13; do
        args=(--mode "$mode" --background 6 --background1 2 --background2 5 --background3 11 --multicolour1 1
              --multicolour2 12)
        [ "$border" = none ] || args+=(--border "$border")
        "$cli" render set.bin --map codes.bin --map-size 40x25 --colour-map colours.bin "${args[@]}" -o "$mode.png"
        convert "$mode.png" -depth 8 "rgb:$mode.rgb"
        frame=$border
        [ "$mode" != plain ] || frame=none
        if [ "$mode" = plain ]; then
            # Plain is the set's white ink on black paper, as before colour modes.
            python3 - <<'PY'
glyphs = open("set.bin", "rb").read()
codes = open("codes.bin", "rb").read()
out = bytearray()
for y in range(200):
    for x in range(320):
        code = codes[(y // 8) * 40 + x // 8]
        out += b"\xff\xff\xff" if glyphs[code * 8 + y % 8] >> (7 - x % 8) & 1 else b"\x00\x00\x00"
open("expected.rgb", "wb").write(out)
PY
        else
            python3 "$here/screen_render.py" set.bin codes.bin colours.bin 40 25 "$mode" 6 2 5 11 1 12 "$frame" expected.rgb
        fi
        check "picture $mode border $border" expected.rgb "$mode.rgb"
    done
done

[ "$failures" -eq 0 ] || { echo "$failures checks failed"; exit 1; }
echo "every export of the screen agrees with the programs that read it"
