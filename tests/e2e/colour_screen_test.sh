#!/usr/bin/env bash
# The real editor under Xvfb in C64 multicolour: the screen colours set
# through the Screen menu's dialogs, a colour chosen on the palette row, a
# multicolour glyph painted bit pair by bit pair in the glyph editor with the
# pens, and two map cells painted with it ("Paint both"). The screen's pixels
# are compared with the mode's rules, worked out here apart from the editor:
# the map window with its border, the glyph editor and the grid. With
# COLOUR_SCREEN_SHOT set to a file, the screen is also written there.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "colour screen test"

new_window() { wait_until 50 one_window_opened_since "$1"; }
one_window_opened_since() {
    local opened
    opened=$(windows_opened_since "$1") || return 1
    [ "$(echo "$opened" | wc -l)" -eq 1 ] || { echo "several: $(echo $opened)"; return 1; }
    echo "$opened"
}

menu_rows() {
    local x y w h rows
    read -r x y w h < <(client_geometry "$1")
    grab_screen "$work/menu.rgb"
    rows=$(pixels text-rows "$work/menu.rgb" $((x + 20)) "$y" $((w - 40)) "$h")
    [ "$(echo "$rows" | wc -l)" -eq "$2" ] || { echo "rows $(echo $rows)"; return 1; }
    echo "$rows"
}

# screen_item INDEX [SUBCOUNT SUBINDEX]: opens the Screen menu (22 items)
# and clicks item INDEX, or hovers it and clicks item SUBINDEX of its sub-menu.
screen_item() {
    local before menu rows row x y w h sub=
    xdotool windowfocus --sync "$window"
    before=$(editor_windows)
    xdotool mousemove --sync "$screen_x" $((wy + menu_bar / 2)) click 1
    menu=$(new_window "$before") || fail "the Screen menu did not open"
    rows=$(wait_until 30 menu_rows "$menu" 22) || fail "the Screen menu does not show 22 items"
    row=$(echo "$rows" | sed -n "$(($1 + 1))p")
    read -r x y w h < <(client_geometry "$menu")
    if [ $# -eq 1 ]; then
        xdotool mousemove --sync $((x + w / 2)) "$row" click 1
    else
        local sx sy sw sh subrow
        before=$(editor_windows)
        xdotool mousemove --sync $((x + w / 2)) "$row"
        sub=$(new_window "$before") || fail "the sub-menu of item $1 did not open"
        read -r sx sy sw sh < <(client_geometry "$sub")
        subrow=$(wait_until 30 menu_rows "$sub" "$2" | sed -n "$(($3 + 1))p")
        xdotool mousemove --sync $((sx + 12)) $((row < sy + 4 ? sy + 4 : row))
        sleep 0.05
        xdotool mousemove --sync $((sx + sw / 2)) "$subrow"
        sleep 0.05
        xdotool click 1
    fi
    wait_until 50 menus_closed "$menu" "${sub:-$menu}" || fail "a menu stayed open"
}

menus_closed() {
    local id
    for id in "$@"; do ! editor_windows | grep -qx "$id" || return 1; done
}

# screen_colour SUBINDEX CAPTION NUMBER: Screen > Screen colours > item, answered.
screen_colour() {
    screen_item 7 7 "$1"
    answer_dialog "$2" "$3" || fail "the dialog '$2' was not answered"
}

click_at() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.05
    xdotool click 1
}

# The expected pixels, "X Y R G B" a line, from the rules of C64 multicolour.
cat >"$work/expected.py" <<'PY'
import sys

C64 = ["000000", "FFFFFF", "68372B", "70A4B2", "6F3D86", "588D43", "352879", "B8C76F",
       "6F4F25", "433900", "9A6759", "444444", "6C6C6C", "9AD284", "6C5EB5", "959595"]


def rgb(number):
    text = C64[number & 15]
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


BACKGROUND, MULTICOLOUR1, MULTICOLOUR2, BORDER, COLOUR = 6, 2, 5, 14, 15
# Glyph 0, row 0: the bit pairs 01 10 11 00; the other rows and glyphs empty.
GLYPH0 = [0b01101100, 0, 0, 0, 0, 0, 0, 0]


def pair_colour(pair, colour):
    return rgb([BACKGROUND, MULTICOLOUR1, MULTICOLOUR2, colour & 7][pair])


def glyph_pixel(code, row, column, colour):
    value = GLYPH0[row] if code == 0 else 0
    if colour & 8:
        return pair_colour(value >> (6 - 2 * (column // 2)) & 3, colour)
    return rgb(colour & 7) if value >> (7 - column) & 1 else rgb(BACKGROUND)


def out(x, y, c):
    sys.stdout.write(f"{x} {y} {c[0]} {c[1]} {c[2]}\n")


def map_window(mx, my):
    # 40 x 25 cells inside a 32-pixel border; the start's codes are x + y
    # (code 0 only at (0, 0)) with colour 0, but for the two painted cells.
    painted = {(0, 0), (5, 2)}
    for y in range(25 * 8 + 64):
        for x in range(40 * 8 + 64):
            if x < 32 or y < 32 or x >= 32 + 320 or y >= 32 + 200:
                out(mx + x, my + y, rgb(BORDER))
                continue
            cx, cy = (x - 32) // 8, (y - 32) // 8
            code, colour = (0, COLOUR) if (cx, cy) in painted else ((cx + cy) & 255, 0)
            out(mx + x, my + y, glyph_pixel(code, (y - 32) % 8, (x - 32) % 8, colour))


def editor(ex, ey):
    # Glyph 0 in the colour chosen: squares of 32 x 16 whose left column and
    # top row carry the dotted lines, and one column and row of background.
    for y in range(128):
        for x in range(128):
            if x % 32 == 0 or y % 16 == 0:
                continue
            inside = x % 32 < 31 and y % 16 < 15
            pair = GLYPH0[y // 16] >> (6 - 2 * (x // 32)) & 3 if inside else 0
            out(ex + x, ey + y, pair_colour(pair, COLOUR))


def grid(gx, gy):
    # Every glyph shows in the colour chosen, each pixel 2 x 2; glyph 0, under
    # the cursor's checkerboard, and its neighbour.
    for code in (0, 1):
        for y in range(16):
            for x in range(16):
                cursor = code == 0 and (x + y) % 2 == 1
                out(gx + 16 * code + x, gy + y, (0, 255, 127) if cursor else glyph_pixel(code, y // 2, x // 2, COLOUR))


what = sys.argv[1]
{"map": map_window, "editor": editor, "grid": grid}[what](int(sys.argv[2]), int(sys.argv[3]))
PY

shows() {
    python3 "$work/expected.py" "$1" "$2" "$3" >"$work/expected-$1.txt"
    grab_screen "$work/screen.rgb"
    pixels expect "$work/screen.rgb" <"$work/expected-$1.txt"
}

start_xvfb
start_editor "$binary"
layout=$(wait_for_menu_bar_and_grid "$window" "$work/screen.rgb") || fail "no menu bar above the grid"
read -r wx wy ww wh gx gy <<<"$layout"
menu_bar=$((gy - 2 - wy))
mapfile -t titles < <(pixels text-columns "$work/screen.rgb" "$wx" "$wy" "$ww" $((menu_bar - 2)))
[ "${#titles[@]}" -eq 6 ] || fail "menu bar titles at x ${titles[*]}, expected six"
screen_x=${titles[4]}
ex=$((gx - 2 + 262))
ey=$((gy - 2))

# C64 multicolour at 40 x 25 shows the map window with its border and palette row.
screen_item 2
screen_item 5
map=$(wait_for_window "Character map") || fail "no map window"
# Without a window manager it opens over the main window: below the grid it
# hides nothing that is checked here.
xdotool windowmove --sync "$map" "$wx" $((gy + 262))
read -r mx my mw mh < <(client_geometry "$map")
[ "$mw" -eq 384 ] && [ "$mh" -eq $((264 + 16)) ] || fail "the map window is ${mw} x ${mh}"

screen_colour 0 "Background colour" 6
screen_colour 4 "Multicolour 1" 2
screen_colour 5 "Multicolour 2" 5
screen_colour 6 "Border colour" 14

# Colour 15 from the palette row (bit 3 set: multicolour, its 11 pairs in
# colour 7), then the pens and a click on each double-wide pixel of row 0.
swatch=$((mw / 16))
click_at $((mx + 15 * swatch + swatch / 2)) $((my + mh - 8))
screen_item 17
click_at $((ex + 16)) $((ey + 8))
screen_item 18
click_at $((ex + 32 + 16)) $((ey + 8))
screen_item 19
click_at $((ex + 64 + 16)) $((ey + 8))

# "Paint both": the current glyph 0 in colour 15 into cells (0, 0) and (5, 2).
screen_item 11
click_at $((mx + 32 + 3)) $((my + 32 + 3))
click_at $((mx + 32 + 40 + 3)) $((my + 32 + 16 + 3))
xdotool mousemove --sync $((mx + mw + 40)) $((my + 10))
wait_for_still_screen "$work/screen.rgb"
[ -z "${COLOUR_SCREEN_SHOT:-}" ] || import -window root PNG24:"$COLOUR_SCREEN_SHOT"

result=$(wait_until 30 shows map "$mx" "$my") || fail "the map window: $result"
result=$(wait_until 30 shows editor "$ex" "$ey") || fail "the glyph editor: $result"
result=$(wait_until 30 shows grid "$gx" "$gy") || fail "the grid: $result"
# The palette row marks swatch 15 with a white ring.
[ "$(pixels pixel "$work/screen.rgb" $((mx + 15 * swatch)) $((my + mh - 16)))" = "255 255 255" ] \
    || fail "swatch 15 is not marked"
echo "colour screen test: passed"
