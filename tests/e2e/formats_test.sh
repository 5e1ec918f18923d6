#!/usr/bin/env bash
# The real editor under Xvfb, driven through the "Formats" menu and its
# dialogs as a user does: a console font of console-setup imported from the
# current glyph on (the grid's pixels show it), the set exported as C and
# compiled with gcc (its bytes are the set's), and as a C64 program and a
# ZX Spectrum +3DOS file through the load address dialog.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "formats test"

# An 8 x 8 font of console-setup: a PSF1 of 256 glyphs of 8 bytes with a
# Unicode table, packed with gzip.
font=/usr/share/consolefonts/Lat15-VGA8.psf.gz
[ -f "$font" ] || fail "$font is missing (scripts/setup.sh installs console-setup-linux)"
first=32
# The set after the import at glyph 32: 32 empty glyphs, then the font's
# first 224 glyphs.
python3 - "$font" "$first" "$work/expected.bin" <<'PY'
import gzip, sys
data = gzip.open(sys.argv[1]).read()
assert data[:2] == b"\x36\x04" and data[3] == 8, "not an 8 x 8 PSF1 font"
first = int(sys.argv[2])
glyphs = data[4:4 + 2048]
open(sys.argv[3], "wb").write(bytes(8 * first) + glyphs[:2048 - 8 * first])
PY

# The grid's pixels for a set: glyph n at 16*(n%16), 16*(n//16), each pixel
# 2 x 2, white ink on black paper, the cursor (pixels with dx+dy odd) on
# the current glyph.
grid_pixels() {
    python3 - "$@" <<'PY'
import sys
x0, y0, path, cursor = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
buffer = open(path, "rb").read()
out = []
for n in range(256):
    for dy in range(16):
        for dx in range(16):
            if n == cursor and (dx + dy) % 2 == 1:
                c = (0, 255, 127)
            elif buffer[8 * n + dy // 2] >> (7 - dx // 2) & 1:
                c = (255, 255, 255)
            else:
                c = (0, 0, 0)
            out.append(f"{x0 + 16 * (n % 16) + dx} {y0 + 16 * (n // 16) + dy} {c[0]} {c[1]} {c[2]}")
print("\n".join(out))
PY
}

check_grid() {
    grid_pixels "$gx" "$gy" "$1" "$2" >"$work/want.txt"
    wait_until 30 screen_shows "$work/want.txt" "$work/screen.rgb" || fail "grid after the import"
}

# Without a window manager nobody gives the main window the focus, and it
# falls back to the root window when a dialog closes.
focus_main_window() { xdotool windowfocus --sync "$window"; }

# formats_item INDEX: opens the fourth menu of the menu bar ("Formats") with a
# click on its title and chooses its item INDEX (0 "Import...", 1
# "Export...") with the arrow keys.
formats_item() {
    local before
    focus_main_window
    before=$(editor_windows)
    xdotool mousemove --sync "$formats_x" $((wy + menu_bar / 2)) click 1
    wait_until 50 windows_opened_since "$before" >/dev/null || fail "the Formats menu did not open"
    for _ in $(seq 0 "$1"); do xdotool key Down; done
    xdotool key Return
    # Away from the title, so that the next move to it is one that --sync
    # can see happen.
    xdotool mousemove --sync $((gx + 128)) $((gy + 300))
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
formats_x=${titles[3]}

# 1. Glyph 32 current (a click on its cell), then "Formats" > "Import..."
# with the console font: the grid shows its glyphs from code 32 on.
xdotool mousemove --sync $((gx + 8)) $((gy + 32 + 8)) click 1
formats_item 0
dialog "Import" "$font"
check_grid "$work/expected.bin" "$first"

# 2. "Formats" > "Export..." as C: gcc compiles the file into a program that
# writes the array's bytes, which are the set's.
mkdir "$work/out"
formats_item 1
dialog "Export" "$work/out/set.c"
wait_for_file "$work/out/set.c" || fail "the C export wrote no file"
array=$(sed -n 's/^const unsigned char \([A-Za-z_0-9]*\)\[\].*/\1/p' "$work/out/set.c")
[ -n "$array" ] || fail "no array in the C export: $(head -n 5 "$work/out/set.c")"
cat >"$work/dump.c" <<C
#include <stdio.h>
#include "set.c"
int main(void) { return fwrite($array, 1, sizeof $array, stdout) == sizeof $array ? 0 : 1; }
C
gcc -std=c99 -Wall -Werror -I"$work/out" -o "$work/dump" "$work/dump.c" || fail "gcc did not compile the export"
"$work/dump" >"$work/dumped.bin"
cmp "$work/dumped.bin" "$work/expected.bin" || fail "the compiled array's bytes differ from the set's"

# 3. Export as a C64 program: the load address dialog holds "$3000", taken
# with Enter; the file loads there and holds the set.
formats_item 1
dialog "Export" "$work/out/set.prg"
dialog "Load address"
wait_for_file "$work/out/set.prg" || fail "the C64 export wrote no file"
[ "$(od -An -tx1 -N 2 "$work/out/set.prg" | tr -d ' \n')" = "0030" ] || fail "the program does not load at \$3000"
cmp <(tail -c +3 "$work/out/set.prg") "$work/expected.bin" || fail "the program's glyphs differ from the set's"

# 4. Export as a ZX Spectrum +3DOS file: the same dialog holds the CHARS
# value 63488, taken with Enter; file(1) knows the file as CODE, whose
# header loads it at 63488 ($F800) and whose bytes are the set.
formats_item 1
dialog "Export" "$work/out/set.p3d"
dialog "Load address"
wait_for_file "$work/out/set.p3d" || fail "the +3DOS export wrote no file"
[ "$(file -b "$work/out/set.p3d")" = "Spectrum +3 data - memory block" ] || fail "file: $(file -b "$work/out/set.p3d")"
[ "$(od -An -tx1 -j 18 -N 2 "$work/out/set.p3d" | tr -d ' \n')" = "00f8" ] || fail "the +3DOS file does not load at 63488"
cmp <(tail -c +129 "$work/out/set.p3d") "$work/expected.bin" || fail "the +3DOS file's glyphs differ from the set's"
[ "$(ls "$work/out" | sort | tr '\n' ' ')" = "set.c set.p3d set.prg " ] || fail "the exports wrote: $(ls "$work/out")"

focus_main_window
end_with_escape "$program" || fail "Escape did not end it cleanly"
program=
echo "formats test passed"
