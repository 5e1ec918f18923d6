#!/usr/bin/env bash
# The real editor under Xvfb, driven through whole flows with the pointer,
# the keyboard, the menus and the file dialogs: painting and erasing on the
# glyph editor, Ctrl+I and a shift button, a built-in set from the menu, a
# save and a re-open of the set through the file dialogs, the character map
# at two sizes with a painted cell, and Escape. Every check compares exact
# screen pixels (or file bytes) with the geometry of the views.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "flows test"

# With FLOWS_TEST_SHOTS set to a folder, every passed screen check and a
# failure leave a picture of the screen there.
fail() {
    echo "flows test: $*" >&2
    if [ -n "${FLOWS_TEST_SHOTS:-}" ] && [ -n "${DISPLAY:-}" ]; then
        import -window root PNG24:"$FLOWS_TEST_SHOTS/flows_failure.png" || true
    fi
    exit 1
}

# Writes the expected pictures as lines "X Y R G B" for screen_pixels.py expect.
cat >"$work/expected.py" <<'PY'
import sys

CURSOR = (0, 255, 127)


def colour(text):
    return tuple(int(v) for v in text.split(","))


def bit(buffer, code, row, column):
    return buffer[8 * code + row] >> (7 - column) & 1


def out(x, y, c):
    sys.stdout.write(f"{x} {y} {c[0]} {c[1]} {c[2]}\n")


def grid(x0, y0, path, ink, paper, cursor, cells=None):
    """Cells of the grid: glyph n at 16*(n%16), 16*(n//16), pixels as 2x2
    blocks, the cursor on the pixels with dx+dy odd of the current cell."""
    buffer = open(path, "rb").read()
    codes = range(256) if cells is None else cells
    for n in codes:
        cx, cy = 16 * (n % 16), 16 * (n // 16)
        for dy in range(16):
            for dx in range(16):
                if n == cursor and (dx + dy) % 2 == 1:
                    c = CURSOR
                else:
                    c = ink if bit(buffer, n, dy // 2, dx // 2) else paper
                out(x0 + cx + dx, y0 + cy + dy, c)


def editor(x0, y0, path, code, ink, paper):
    """The 128x128 editor: 15x15 ink squares, paper on the right and bottom
    edge of each cell, dotted lines (white where x+y is even) at multiples
    of 16 over everything."""
    buffer = open(path, "rb").read()
    for y in range(128):
        for x in range(128):
            if x % 16 == 0 or y % 16 == 0:
                c = (255, 255, 255) if (x + y) % 2 == 0 else (0, 0, 0)
            elif x % 16 == 15 or y % 16 == 15:
                c = paper
            else:
                c = ink if bit(buffer, code, y // 16, x // 16) else paper
            out(x0 + x, y0 + y, c)


def char_map(x0, y0, columns, rows, path, ink, paper, painted):
    """The map: cell (x, y) holds x + y unless painted; one screen pixel per
    glyph pixel."""
    buffer = open(path, "rb").read()
    for y in range(rows):
        for x in range(columns):
            code = painted.get((x, y), x + y)
            for r in range(8):
                for b in range(8):
                    c = ink if bit(buffer, code, r, b) else paper
                    out(x0 + 8 * x + b, y0 + 8 * y + r, c)


def codes(text):
    result = []
    for part in text.split(","):
        first, _, last = part.partition("-")
        result.extend(range(int(first), int(last or first) + 1))
    return result


kind, args = sys.argv[1], sys.argv[2:]
if kind == "buffer":
    # buffer FILE CODE=HEX...: 2048 bytes, zero but for the glyphs given.
    data = bytearray(2048)
    for item in args[1:]:
        code, hexbytes = item.split("=")
        data[8 * int(code):8 * int(code) + 8] = bytes.fromhex(hexbytes)
    open(args[0], "wb").write(data)
elif kind == "grid":
    cells = codes(args[6]) if len(args) > 6 else None
    grid(int(args[0]), int(args[1]), args[2], colour(args[3]), colour(args[4]),
         int(args[5]), cells)
elif kind == "editor":
    editor(int(args[0]), int(args[1]), args[2], int(args[3]), colour(args[4]),
           colour(args[5]))
elif kind == "map":
    painted = {}
    for item in args[7:]:
        x, y, code = map(int, item.split(","))
        painted[(x, y)] = code
    char_map(int(args[0]), int(args[1]), int(args[2]), int(args[3]), args[4],
             colour(args[5]), colour(args[6]), painted)
elif kind == "cell":
    # cell X Y HEX INK PAPER: one glyph at one screen pixel per glyph pixel.
    rows = bytes.fromhex(args[2])
    for r in range(8):
        for b in range(8):
            c = colour(args[3]) if rows[r] >> (7 - b) & 1 else colour(args[4])
            out(int(args[0]) + b, int(args[1]) + r, c)
else:
    sys.exit(f"unknown picture {kind}")
PY
expected() { python3 "$work/expected.py" "$@"; }

# check NAME PICTURE-ARGS...: waits (bounded) until the screen shows every
# pixel of the expected picture.
check() {
    local name=$1
    shift
    expected "$@" >"$work/want.txt"
    wait_until 30 counted_screen_shows "$work/want.txt" "$work/screen.rgb" || fail "$name"
    if [ -n "${FLOWS_TEST_SHOTS:-}" ]; then
        import -window root PNG24:"$FLOWS_TEST_SHOTS/flows_${name//[^a-zA-Z0-9]/_}.png"
    fi
}

# Each grab of the screen that check compares counts as one screen check.
counted_screen_shows() {
    echo >>"$work/shots"
    screen_shows "$@"
}

caption_is() { wait_for_caption "$window" "$1" || fail "caption: expected '$1'"; }

# new_window BEFORE: waits for one visible window that is not in BEFORE.
new_window() { wait_until 50 one_window_opened_since "$1"; }

one_window_opened_since() {
    local opened
    opened=$(windows_opened_since "$1") || return 1
    [ "$(echo "$opened" | wc -l)" -eq 1 ] || { echo "several: $(echo $opened)"; return 1; }
    echo "$opened"
}

# geometry ID: prints "X Y WIDTH HEIGHT".
geometry() { client_geometry "$1"; }

# menu_rows ID COUNT: the middle rows of the COUNT item texts of an open menu,
# top to bottom, found from the pixels of the menu's window.
menu_rows() { wait_until 30 menu_shows_rows "$@" || fail "menu window $1: expected $2 items"; }

menu_shows_rows() {
    local x y w h rows
    read -r x y w h < <(geometry "$1")
    grab_screen "$work/menu.rgb"
    rows=$(pixels text-rows "$work/menu.rgb" $((x + 20)) "$y" $((w - 40)) "$h")
    [ "$(echo "$rows" | wc -l)" -eq "$2" ] || { echo "rows $(echo $rows)"; return 1; }
    echo "$rows"
}

# choose TITLE COUNT INDEX [SUBCOUNT SUBINDEX]: clicks menu bar title TITLE
# (0 "File", 1 "Char"), whose menu has COUNT items, and then item INDEX
# (from 0); with SUBCOUNT and SUBINDEX, item INDEX opens a sub-menu by
# hovering and its item SUBINDEX is clicked.
choose() {
    local title=$1 count=$2 index=$3 before menu rows row x y w h sub=
    before=$(editor_windows)
    xdotool mousemove --sync "${titles[$title]}" $((wy + menu_bar / 2)) click 1
    menu=$(new_window "$before") || fail "menu ${titles[$title]} did not open"
    rows=$(menu_rows "$menu" "$count")
    row=$(echo "$rows" | sed -n "$((index + 1))p")
    read -r x y w h < <(geometry "$menu")
    if [ $# -eq 3 ]; then
        xdotool mousemove --sync $((x + w / 2)) "$row" click 1
    else
        local subcount=$4 subindex=$5 sx sy sw sh subrow
        before=$(editor_windows)
        xdotool mousemove --sync $((x + w / 2)) "$row"
        sub=$(new_window "$before") || fail "sub-menu of item $index did not open"
        read -r sx sy sw sh < <(geometry "$sub")
        subrow=$(menu_rows "$sub" "$subcount" | sed -n "$((subindex + 1))p")
        # Along the item into the sub-menu, then down to the wanted item.
        xdotool mousemove --sync $((sx + 12)) $((row < sy + 4 ? sy + 4 : row))
        sleep 0.05
        xdotool mousemove --sync $((sx + sw / 2)) "$subrow"
        sleep 0.05
        xdotool click 1
    fi
    wait_until 50 none_visible "$menu" "${sub:-$menu}" || fail "a menu stayed open"
}

# none_visible ID...: none of these windows of the editor is visible.
none_visible() {
    local id
    for id in "$@"; do
        ! editor_windows | grep -qx "$id" || return 1
    done
}

# focus_main_window: without a window manager the X focus falls back to the
# root window when a dialog closes, and nobody gives the main window the
# focus at start: the test gives it. A window manager must do it itself.
focus_main_window() {
    if ! window_manager_running; then
        xdotool windowfocus --sync "$window"
        return 0
    fi
    wait_for_focus "$window" || fail "the window manager did not give the focus to the main window $window"
}

# dialog CAPTION TEXT: waits for the file dialog, types TEXT, presses Enter
# and waits until it closes; then the main window must have the focus again.
dialog() {
    answer_dialog "$1" "$2" || fail "the dialog '$1' was not answered"
    focus_main_window
}

white=255,255,255
black=0,0,0
zx_ink=0,0,0
zx_paper=203,203,203
zx_a=003C42427E424200

start_time=$SECONDS
start_xvfb
start_editor "$binary"

# 1. The grid's drawing area, from the cursor of glyph 0; the editor canvas
# lies 262 pixels right of the grid widget, whose border takes 2 pixels.
layout=$(wait_for_menu_bar_and_grid "$window" "$work/screen.rgb") \
    || fail "no menu bar above the grid in a window that stood still"
read -r wx wy ww wh gx gy <<<"$layout"
ex=$((gx - 2 + 262))
ey=$((gy - 2))
expected buffer "$work/empty.bin"
check "empty grid at start" grid "$gx" "$gy" "$work/empty.bin" "$white" "$black" 0
check "empty editor at start" editor "$ex" "$ey" "$work/empty.bin" 0 "$white" "$black"
focus_main_window

# The menu bar lies between the window's top and the inner area (the grid
# widget's outer corner); its titles are found from their text.
menu_bar=$((gy - 2 - wy))
mapfile -t titles < <(pixels text-columns "$work/screen.rgb" "$wx" "$wy" "$ww" $((menu_bar - 2)))
[ "${#titles[@]}" -eq 6 ] || fail "menu bar titles at x ${titles[*]}, expected six"

# 2. A stroke with the left button across columns 1 to 6 of row 3, then the
# right button over columns 3 and 4: row 3 becomes 0110 0110.
row_y=$((ey + 3 * 16 + 8))
xdotool mousemove --sync $((ex + 16 + 8)) "$row_y"
xdotool mousedown 1
for column in 2 3 4 5 6; do
    sleep 0.03
    xdotool mousemove --sync $((ex + column * 16 + 8)) "$row_y"
done
sleep 0.03
xdotool mouseup 1
sleep 0.03
xdotool mousemove --sync $((ex + 3 * 16 + 4)) $((row_y - 3))
xdotool mousedown 3
sleep 0.03
xdotool mousemove --sync $((ex + 4 * 16 + 10)) $((row_y + 2))
sleep 0.03
xdotool mouseup 3
expected buffer "$work/painted.bin" 0=0000006600000000
check "editor after the strokes" editor "$ex" "$ey" "$work/painted.bin" 0 "$white" "$black"
check "grid after the strokes" grid "$gx" "$gy" "$work/painted.bin" "$white" "$black" 0
caption_is "tessery v2 0.9a"

# 3. Ctrl+I inverts glyph 0; ">" then rotates each row right by one pixel
# (99 -> CC) and "^" rolls the rows up by one.
xdotool key ctrl+i
expected buffer "$work/inverted.bin" 0=FFFFFF99FFFFFFFF
check "editor after Ctrl+I" editor "$ex" "$ey" "$work/inverted.bin" 0 "$white" "$black"
check "grid after Ctrl+I" grid "$gx" "$gy" "$work/inverted.bin" "$white" "$black" 0
button_y=$((ey + 128 + 10))
xdotool mousemove --sync $((gx - 2 + 358 + 16)) "$button_y" click 1
expected buffer "$work/right.bin" 0=FFFFFFCCFFFFFFFF
check "editor after shift right" editor "$ex" "$ey" "$work/right.bin" 0 "$white" "$black"
check "grid after shift right" grid "$gx" "$gy" "$work/right.bin" "$white" "$black" 0
xdotool mousemove --sync $((gx - 2 + 294 + 16)) "$button_y" click 1
expected buffer "$work/up.bin" 0=FFFFCCFFFFFFFFFF
check "editor after shift up" editor "$ex" "$ey" "$work/up.bin" 0 "$white" "$black"
check "grid after shift up" grid "$gx" "$gy" "$work/up.bin" "$white" "$black" 0
caption_is "tessery v2 0.9a"

# 4. "Char" > "Charset" > "ZX Spectrum": codes 0-31 blank, the capital A at
# 65, codes 144-255 as they were (blank), all in black on grey.
choose 1 16 1 8 2
expected buffer "$work/zx_a.bin" 65=$zx_a
check "grid after ZX Spectrum" grid "$gx" "$gy" "$work/zx_a.bin" "$zx_ink" "$zx_paper" 0 0-31,65,144-255
check "editor after ZX Spectrum" editor "$ex" "$ey" "$work/zx_a.bin" 0 "$zx_ink" "$zx_paper"

# 5. "File" > "Save" > "IBM 256 chars(2048bytes)" under a name without
# extension: the file gets ".fnt" and holds the 2048 bytes of the set.
mkdir "$work/saved"
choose 0 3 1 4 2
dialog "Please choose file to save" "$work/saved/zx set"
font="$work/saved/zx set.fnt"
wait_for_file "$font" 2048 || fail "no file '$font' of 2048 bytes after the save"
[ ! -e "$work/saved/zx set" ] || fail "the file was also written without extension"
[ "$(ls "$work/saved" | wc -l)" -eq 1 ] || fail "save wrote more than one file: $(ls "$work/saved")"
got=$(od -An -tx1 -j 520 -N 8 "$font" | tr -d ' \n')
[ "$got" = "003c42427e424200" ] || fail "bytes 520..527 of the file: $got"
cmp -s -n 256 "$font" /dev/zero || fail "bytes 0..255 (codes 0-31) are not all zero"
cmp -s -n 896 -i 1152:0 "$font" /dev/zero || fail "bytes 1152..2047 (codes 144-255) are not all zero"

# 6. "Char" > "Erase all charset" clears every glyph; "File" > "Open..."
# brings the saved set back, drawn in the colours of the built-in set.
choose 1 16 4
check "grid after Erase all" grid "$gx" "$gy" "$work/empty.bin" "$zx_ink" "$zx_paper" 0
choose 0 3 0
dialog "Please choose file to load" "$font"
check "grid after Open" grid "$gx" "$gy" "$font" "$zx_ink" "$zx_paper" 0
check "capital A after Open" grid "$gx" "$gy" "$work/zx_a.bin" "$zx_ink" "$zx_paper" 0 65

# 7. A click on the cell of code 65 makes it the current glyph.
xdotool mousemove --sync $((gx + 16 + 8)) $((gy + 64 + 8)) click 1
caption_is "tessery v2 0.9a 65(\$41)'A'"
check "grid with 65 current" grid "$gx" "$gy" "$font" "$zx_ink" "$zx_paper" 65
check "editor with 65 current" editor "$ex" "$ey" "$font" 65 "$zx_ink" "$zx_paper"

map_placed() {
    local x y w h corner_x corner_y
    read -r x y w h < <(geometry "$map")
    read -r corner_x corner_y < <(outer_corner "$map")
    [ "$w $h $corner_x $corner_y" = "$1" ] || { echo "${w}x$h at ($corner_x, $corner_y)"; return 1; }
}

# The map at 32x24 and then 80x50, its outer corner 40 pixels right of and
# below the main window's; cell (x, y) shows code x + y.
map_size() {
    local x y w h main_x main_y corner_x corner_y
    map=$(wait_for_window "Character map") || fail "no map window"
    read -r main_x main_y < <(outer_corner "$window")
    # The checks below say what differs.
    wait_until 50 map_placed "$1 $2 $((main_x + 40)) $((main_y + 40))" || true
    read -r x y w h < <(geometry "$map")
    read -r corner_x corner_y < <(outer_corner "$map")
    [ "$w $h" = "$1 $2" ] || fail "map window is ${w}x$h, expected $1x$2"
    [ "$corner_x $corner_y" = "$((main_x + 40)) $((main_y + 40))" ] \
        || fail "map window's outer corner at ($corner_x, $corner_y), expected ($((main_x + 40)), $((main_y + 40)))"
    mx=$x
    my=$y
}
choose 1 16 0 5 0
map_size 256 192
check "map 32x24" map "$mx" "$my" 32 24 "$font" "$zx_ink" "$zx_paper"
choose 1 16 0 5 2
map_size 640 400
check "map 80x50" map "$mx" "$my" 80 50 "$font" "$zx_ink" "$zx_paper"
check "capital A in map cell (65, 0)" cell $((mx + 8 * 65)) "$my" "$zx_a" "$zx_ink" "$zx_paper"

# A left click on map cell (10, 40), code 50 until now, paints the current
# glyph 65 there.
xdotool mousemove --sync $((mx + 10 * 8 + 3)) $((my + 40 * 8 + 5)) click 1
check "map after painting cell (10, 40)" map "$mx" "$my" 80 50 "$font" "$zx_ink" "$zx_paper" 10,40,65

# 8. Escape ends the program with exit code 0.
xdotool windowfocus --sync "$window"
end_with_escape "$program" || fail "Escape did not end it cleanly"
program=
echo "flows test passed ($((SECONDS - start_time)) s, $(wc -l <"$work/shots") screen checks)"
