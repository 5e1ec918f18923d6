#!/usr/bin/env bash
# Escape on Wayland, where no program sees a key pressed in another one:
# it ends the editor while one of the editor's windows has the keyboard
# focus, and not while another program's window has it (under X11 it ends
# the editor wherever the focus is: escape_test.sh). A headless weston has
# no seat, so weston runs here with its X11 backend inside Xvfb, which
# passes the keys and the pointer that xdotool sends on to its clients.
#
#     wayland_keys_test.sh EDITOR
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "wayland keys test"

compositor=
other=
end_nested() {
    local id
    for id in "${program:-}" "$other"; do
        [ -z "$id" ] || kill "$id" 2>/dev/null || true
    done
    program=
    if [ -n "$compositor" ]; then
        kill "$compositor" 2>/dev/null || true
        wait "$compositor" 2>/dev/null || true
    fi
    end_test
}
trap end_nested EXIT

start_xvfb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WAYLAND_DISPLAY=tessery-keys
# Without the panel a stray click cannot start weston's terminal from it.
printf '[shell]\npanel-position=none\n' >"$work/weston.ini"
# Its output fills the X screen, so that screen positions are the same in both.
weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
compositor=$!
socket_ready() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || process_ended "$compositor"; }
wait_until 100 socket_ready && ! process_ended "$compositor" || fail "weston did not start: $(cat "$work/weston.log")"

# Under the sanitizers Qt's window decoration plugin, which Qt unloads at
# exit before the leak check, leaks a little; gone by then, it cannot be
# named in a suppression. There the windows go without Qt's decorations.
sanitized=()
[ -z "${ASAN_OPTIONS:-}" ] || sanitized=(QT_WAYLAND_DISABLE_WINDOWDECORATION=1)
hold_escape() {
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
}
running_after() { ! wait_until "$1" process_ended "$program" 2>/dev/null; }

env "${sanitized[@]}" QT_QPA_PLATFORM=wayland "$binary" >"$work/editor.log" 2>&1 &
program=$!
found=$(wait_for_settled_grid "$work/editor.rgb") || fail "the editor's grid does not show: $(cat "$work/editor.log")"
read -r gx gy <<<"$found"

# Another program's window opens and takes the keyboard focus.
weston-flower >"$work/flower.log" 2>&1 &
other=$!
screen_changed() { grab_screen "$work/flower.rgb" && ! cmp -s "$work/flower.rgb" "$work/editor.rgb"; }
wait_until 50 screen_changed || fail "the other program's window does not show"
wait_for_still_screen "$work/flower.rgb"
# Weston's X11 backend moves its pointer by the X pointer's steps, from
# wherever its own pointer started. A step across the whole screen to the
# corner pins both pointers there; from then on they go together.
xdotool mousemove --sync 1279 1023
xdotool mousemove --sync 0 0
# The pointer over the desktop, away from both windows.
xdotool mousemove --sync 1270 1010
hold_escape
running_after 10 || fail "Escape ended the editor while another program had the keyboard focus"

# A click on the grid gives the editor the focus back, on a spot of the
# grid's paper that the other window, placed by weston, does not cover.
spot=
for offset in 200 120 40 240 8; do
    if [ "$(pixels pixel "$work/flower.rgb" $((gx + offset)) $((gy + offset)))" = "0 0 0" ]; then
        spot=$offset
        break
    fi
done
[ -n "$spot" ] || fail "the other window covers the editor's grid"
# The click has reached the editor once its grid cursor moved to that cell;
# weston gave it the keyboard focus with the press, before the key comes.
cursor_moved() {
    local at
    grab_screen "$work/clicked.rgb"
    at=$(pixels find-cursor "$work/clicked.rgb" 2>/dev/null) && [ "$at" != "$gx $gy" ]
}
# On busy cores weston can still be taking the pointer's move when the press
# comes; a click again on the same cell does no harm, so it is given up to
# three times.
clicked=
for _ in 1 2 3; do
    xdotool mousemove --sync $((gx + spot)) $((gy + spot)) click 1
    if wait_until 50 cursor_moved 2>/dev/null; then
        clicked=yes
        break
    fi
done
[ -n "$clicked" ] || fail "the click on the grid did not reach the editor"
hold_escape
wait_until 50 process_ended "$program" || fail "still running after Escape with the focus on its window"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit code $status after Escape"
echo "wayland keys test passed"
