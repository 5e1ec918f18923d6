#!/usr/bin/env bash
# Escape on Wayland, where no program sees a key pressed in another one:
# it ends the editor while one of the editor's windows has the keyboard
# focus, and not while another program's window has it (under X11 it ends
# the editor wherever the focus is: escape_test.sh). A headless weston has
# no seat, so weston runs here with its X11 backend inside Xvfb, which
# passes the keys that xdotool sends on to its clients.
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
# No panel and no animations: a window that closes goes at once, and with
# it the keyboard focus (with the fade, weston keeps the closed window, and
# the focus, until the fade has ended).
printf '[shell]\npanel-position=none\nclose-animation=none\nstartup-animation=none\n' >"$work/weston.ini"
# Its output fills the X screen, so that screen positions are the same in both.
weston --backend=x11-backend.so --use-pixman --width=1280 --height=1024 --socket="$WAYLAND_DISPLAY" \
    --idle-time=0 --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
compositor=$!
socket_ready() { [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || process_ended "$compositor"; }
wait_until 100 socket_ready && ! process_ended "$compositor" || fail "weston did not start: $(cat "$work/weston.log")"

hold_escape() {
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
}
running_after() { ! wait_until "$1" process_ended "$program" 2>/dev/null; }

QT_QPA_PLATFORM=wayland "$binary" >"$work/editor.log" 2>&1 &
program=$!
wait_for_settled_grid "$work/editor.rgb" >/dev/null || fail "the editor's grid does not show: $(cat "$work/editor.log")"

# Another program's window opens and takes the keyboard focus.
weston-flower >"$work/flower.log" 2>&1 &
other=$!
screen_changed() { grab_screen "$work/flower.rgb" && ! cmp -s "$work/flower.rgb" "$work/editor.rgb"; }
wait_until 150 screen_changed || fail "the other program's window does not show: $(cat "$work/flower.log")"
wait_for_still_screen "$work/flower.rgb"
hold_escape
running_after 10 || fail "Escape ended the editor while another program had the keyboard focus"

# The other program ends and weston gives the keyboard focus back to the
# editor's window as it takes the other window away, before it draws the
# screen without it: once the screen has changed, the focus is the editor's.
# (Weston's X11 backend moves its own pointer by the X pointer's steps from
# wherever its pointer started, so a click through xdotool can land
# elsewhere: the focus comes back without the pointer.)
kill "$other"
wait "$other" 2>/dev/null || true
other=
flower_gone() { grab_screen "$work/after.rgb" && ! cmp -s "$work/after.rgb" "$work/flower.rgb"; }
wait_until 150 flower_gone || fail "the other program's window did not go"
hold_escape
wait_until 150 process_ended "$program" || fail "still running after Escape with the focus on its window"
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || fail "exit code $status after Escape"
echo "wayland keys test passed"
