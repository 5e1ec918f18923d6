#!/usr/bin/env bash
# The real editor on Wayland: Debian's weston with its headless backend,
# the editor on Qt's wayland platform. A screenshot through weston's
# screenshooter shows the empty grid, then, once a built-in set is chosen,
# the set's glyphs; Quit in the File menu ends it with 0. A headless weston
# has no seat, so no key or pointer input can be sent: the menus are driven
# through the accessibility bus, as a screen reader drives them.
#
#     wayland_test.sh EDITOR TESSERY_CLI
set -euo pipefail
binary=$1
cli=$2
# A session bus of its own for the accessibility bus, ended with the test.
if [ -z "${E2E_OWN_SESSION_BUS:-}" ]; then
    exec env E2E_OWN_SESSION_BUS=1 dbus-run-session -- "$0" "$@" 2> >(grep -vE 'Failed to set fd limit|ctivat(ing|ed) service|SpiRegistry daemon' >&2)
fi
helpers=$(cd "$(dirname "$0")" && pwd)
source "$helpers/xvfb_session.sh"
begin_test "wayland test"

compositor=
end_wayland() {
    [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true
    program=
    if [ -n "$compositor" ]; then
        kill "$compositor" 2>/dev/null || true
        wait "$compositor" 2>/dev/null || true
    fi
    end_test
}
trap end_wayland EXIT

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
export WAYLAND_DISPLAY=tessery-test
# The screen size of the X11 tests, so that screen_pixels.py reads it.
weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 --debug >"$work/weston.log" 2>&1 &
compositor=$!
socket_ready() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || process_ended "$compositor"; }
wait_until 100 socket_ready && ! process_ended "$compositor" || fail "weston did not start: $(cat "$work/weston.log")"

menu() { /usr/bin/python3 "$helpers/accessible_menu.py" "$@"; }

# screenshot FILE: the whole output as raw RGB bytes, through weston's
# screenshooter (allowed by --debug), which writes a PNG into the folder.
screenshot() {
    local folder
    folder=$(mktemp -d -p "$work")
    (cd "$folder" && weston-screenshooter) || return 1
    convert "$folder"/*.png -depth 8 rgb:"$1"
    rm -rf "$folder"
}
grid_shown() { screenshot "$1" && pixels find-cursor "$1" 2>/dev/null; }
screen_still_on_wayland() {
    [ ! -f "$1" ] || mv "$1" "$1.before"
    screenshot "$1"
    cmp -s "$1" "$1.before"
}

QT_QPA_PLATFORM=wayland QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$binary" >"$work/editor.log" 2>&1 &
program=$!
menu wait-for-menu-bar || fail "no menu bar on the accessibility bus: $(cat "$work/editor.log")"
found=$(wait_until 50 grid_shown "$work/start.rgb") || fail "no grid cursor in weston's screenshot"
read -r gx gy <<<"$found"
check_pixel() {
    local got
    got=$(pixels pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "pixel ($2, $3) of $(basename "$1"): expected $4, got $got"
}
check_pixel "$work/start.rgb" "$gx" "$gy" "0 0 0"
check_pixel "$work/start.rgb" $((gx + 1)) "$gy" "0 255 127"
check_pixel "$work/start.rgb" $((gx + 200)) $((gy + 200)) "0 0 0"

menu choose "Char/Charset/IBM PC CGA" || fail "the built-in set could not be chosen"
# The grid as the set's PNG sheet shows it at twice its size, in its colours.
"$cli" builtin cga -o "$work/cga.png" --scale 2
convert "$work/cga.png" -depth 8 rgb:"$work/cga.rgb"
grid_is_the_set() {
    screenshot "$work/set.rgb" && python3 - "$work/set.rgb" "$work/cga.rgb" "$gx" "$gy" <<'PY'
import sys
screen, sheet = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
gx, gy = int(sys.argv[3]), int(sys.argv[4])
wrong = 0
for y in range(256):
    for x in range(256):
        if x < 16 and y < 16:
            continue  # glyph 0's cell, under the cursor
        at = 3 * ((gy + y) * 1280 + gx + x)
        if screen[at:at + 3] != sheet[3 * (y * 256 + x):3 * (y * 256 + x) + 3]:
            wrong += 1
if wrong:
    print(f"{wrong} pixels of the grid differ from the set")
    sys.exit(1)
PY
}
wait_until 50 grid_is_the_set || fail "the grid does not show the IBM PC CGA set"

# The map window: on Wayland no program places its windows, the compositor
# does, so it is looked for anywhere on the screen. It shows the starting
# map, the ramp x + y, in the set's colours.
menu choose "Char/Map/ZX 32x24" || fail "the map size could not be chosen"
read -r ink paper < <(python3 - "$work/cga.rgb" <<'PY'
import sys
sheet = open(sys.argv[1], "rb").read()
def colour(x, y):
    return sheet[3 * (y * 256 + x):3 * (y * 256 + x) + 3].hex().upper()
# Glyph 219 of the set is a full block; glyph 0 is blank.
print(colour(219 % 16 * 16 + 4, 219 // 16 * 16 + 4), colour(0, 0))
PY
)
python3 - "$work/ramp.map" <<'PY'
import sys
open(sys.argv[1], "wb").write(bytes((x + y) & 0xFF for y in range(24) for x in range(32)))
PY
"$cli" builtin cga -o "$work/cga.fnt"
"$cli" render "$work/cga.fnt" --map "$work/ramp.map" --map-size 32x24 --ink "$ink" --paper "$paper" -o "$work/map.png"
convert "$work/map.png" -depth 8 rgb:"$work/map.rgb"
map_on_screen() {
    screenshot "$work/map-shot.rgb" && python3 - "$work/map-shot.rgb" "$work/map.rgb" <<'PY'
import sys
screen, picture = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
width, height, stride = 256, 192, 3 * 1280
first = picture[:3 * width]
at = screen.find(first)
while at >= 0:
    if at % 3 == 0 and all(screen[at + y * stride:at + y * stride + 3 * width] == picture[3 * width * y:3 * width * (y + 1)]
                           for y in range(height)):
        print(f"the map at ({at % stride // 3}, {at // stride})")
        sys.exit(0)
    at = screen.find(first, at + 1)
print("the map's picture is nowhere on the screen")
sys.exit(1)
PY
}
wait_until 50 map_on_screen >/dev/null || fail "the map window does not show the map"

menu choose "File/Quit" || fail "Quit could not be chosen"
wait_until 50 process_ended "$program" || fail "still running after File, Quit"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit code $status after File, Quit: $(cat "$work/editor.log")"
echo "wayland test passed"
