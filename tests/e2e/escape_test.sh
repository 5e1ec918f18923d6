#!/usr/bin/env bash
# Escape held anywhere on the display ends the editor when it next wakes,
# also while another window has the keyboard focus; a tap that is over
# before the editor wakes leaves it running. The keyboard focus is on the
# root window here and the pointer away from the editor's windows while a
# key goes down, so no key event reaches the editor: with the focus on the
# root, keys go to the window under the pointer.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "escape test"

start_xvfb
start_editor "$binary"
read -r wx wy ww wh <<<"$(client_geometry "$window")"
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')

# Paced moves over the editor's window, each of which wakes it.
wake_editor() {
    local step
    for step in 1 2 3 4 5; do
        xdotool mousemove --sync $((wx + ww / 2 + step)) $((wy + wh / 2))
        sleep 0.05
    done
}

# running_after TRIES: the editor has not ended over TRIES tries 0.1 s apart.
running_after() { ! wait_until "$1" process_ended "$program" 2>/dev/null; }

xdotool windowfocus --sync "$root"
for tap in 1 2 3; do
    xdotool mousemove --sync 1270 1010
    xdotool keydown Escape
    sleep 0.1
    xdotool keyup Escape
    wake_editor
    running_after 5 || fail "ended after tap $tap of Escape, which was up when it woke"
done

xdotool mousemove --sync 1270 1010
xdotool keydown Escape
sleep 0.3
running_after 3 || fail "ended while Escape was held away from its windows and nothing woke it"
wake_editor
ended=0
wait_until 50 process_ended "$program" && ended=1
xdotool keyup Escape
[ "$ended" -eq 1 ] || fail "still running after moves over its window with Escape held"
status=0
wait "$program" || status=$?
program=""
[ "$status" -eq 0 ] || fail "exit code $status after Escape"
echo "escape test passed"
