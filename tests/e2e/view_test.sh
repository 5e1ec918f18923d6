#!/usr/bin/env bash
# The real editor under Xvfb: the View menu's zoom and typing into the map.
# At each zoom the map window grows by the factor, a click on a cell (in
# screen pixels of the enlarged window) places the text cursor and a typed
# line lands in the cells, read back from the saved map file; the map's
# pixels are the glyphs' pixels repeated. Ctrl+Z pressed in the map window
# takes the last line back. The menus are driven by the keyboard (Alt, the
# arrows, Return). With VIEW_SHOT set to a file, the screen at x2 is also
# written there.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "view test"

MAP_TITLE="Character map"

keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.08
    done
}

# menu RIGHTS KEYS...: Alt opens the menu bar at "File"; RIGHTS presses of
# Right go to a later title, Down opens its menu and KEYS pick the item.
menu() {
    local rights=$1
    shift
    xdotool windowfocus --sync "$window"
    wait_for_focus "$window" || fail "the main window did not get the focus"
    keys alt
    for ((i = 0; i < rights; i++)); do keys Right; done
    keys Down "$@"
}

downs() { for ((i = 0; i < $1; i++)); do echo Down; done; }

map_size_is() {
    local x y w h
    read -r x y w h < <(client_geometry "$1")
    [ "$w $h" = "$2 $3" ] || { echo "$w x $h"; return 1; }
}

# save_map NAME: File > Save > Character_map into the work folder.
save_map() {
    rm -f "$work/$1.map"
    menu 0 Down Right Down Down Down Return
    answer_dialog "Please choose file to save" "$work/$1" || fail "the save dialog was not answered"
    wait_for_file "$work/$1.map" 768 || fail "no map file of 768 bytes"
}

# map_row FILE ROW FROM COUNT: the codes of COUNT cells of a row of a saved 32 x 24 map.
map_row() { od -An -tu1 -v -j $(($2 * 32 + $3)) -N "$4" "$1" | xargs; }

# The cell (X, Y) of the map at the zoom shows its glyph's row pixels, each
# a square of zoom x zoom screen pixels: the top row of the C64's "H".
glyph_row_shown() {
    local zoom=$1 left=$2 top=$3 rgb
    grab_screen "$work/screen.rgb"
    python3 - "$work/screen.rgb" "$zoom" "$left" "$top" <<'PY'
import sys
path, zoom, left, top = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
data = open(path, "rb").read()
def pixel(x, y):
    at = 3 * (y * 1280 + x)
    return data[at:at + 3]
ink = pixel(left + 1 * zoom, top + 1 * zoom)   # the "H" has ink at (1, 1)
paper = pixel(left, top + 1 * zoom)
row = ".##..##."                               # row 1 of the C64's "H"
for bit, mark in enumerate(row):
    for dx in range(zoom):
        for dy in range(zoom):
            got = pixel(left + bit * zoom + dx, top + 1 * zoom + dy)
            if got != (ink if mark == "#" else paper):
                print("pixel", bit, dx, dy, "differs")
                sys.exit(1)
PY
}

start_xvfb
start_editor "$binary"
# The C64's set (Char > Charset > the sixth), then the 32 x 24 map
# (Char > Map > the first), which shows the map window.
menu 1 Down Right $(downs 5) Return
menu 1 Right Return
map=$(wait_for_window "$MAP_TITLE") || fail "no map window"
wait_until 50 map_size_is "$map" 256 192 || fail "the 32 x 24 map window is not 256 x 192"
menu 5 $(downs 4) Return  # Type into map

for zoom in 1 2 3 4; do
    menu 5 $(downs $((zoom - 1))) Return
    wait_until 50 map_size_is "$map" $((256 * zoom)) $((192 * zoom)) \
        || fail "the map window at x$zoom is not $((256 * zoom)) x $((192 * zoom))"
    read -r mx my mw mh < <(client_geometry "$map")
    # Cell (2, zoom): its middle, in screen pixels.
    xdotool windowfocus --sync "$map"
    xdotool mousemove --sync $((mx + zoom * (8 * 2 + 4))) $((my + zoom * (8 * zoom + 4))) click 1
    sleep 0.2
    xdotool type --delay 30 "HI x$zoom!"
    sleep 0.3
    wait_until 30 glyph_row_shown "$zoom" $((mx + zoom * 16)) $((my + zoom * 8 * zoom)) \
        || fail "the typed H at x$zoom is not its glyph's pixels repeated"
    if [ "$zoom" -eq 2 ] && [ -n "${VIEW_SHOT:-}" ]; then import -window root "$VIEW_SHOT"; fi
done

save_map typed
# "HI x1!" in the C64's screen codes: H 8, I 9, space 32, x 24, the digit, ! 33.
for zoom in 1 2 3 4; do
    got=$(map_row "$work/typed.map" "$zoom" 2 6)
    [ "$got" = "8 9 32 24 $((48 + zoom)) 33" ] || fail "row $zoom holds $got after typing at x$zoom"
done

# Ctrl+Z in the map window takes back the last run of typing, that at x4.
xdotool windowfocus --sync "$map"
wait_for_focus "$map" || fail "the map window did not get the focus"
xdotool key ctrl+z
sleep 0.3
save_map undone
# The start map holds x + y in every cell.
[ "$(map_row "$work/undone.map" 4 2 6)" = "6 7 8 9 10 11" ] || fail "Ctrl+Z in the map window did not undo the typing: row 4 holds $(map_row "$work/undone.map" 4 2 6)"
[ "$(map_row "$work/undone.map" 3 2 6)" = "8 9 32 24 51 33" ] || fail "Ctrl+Z took back more than the last run"
echo "view test passed"
