#!/usr/bin/env bash
# The real editor under Xvfb with the journal on: two strokes, then Escape;
# started again, "Edit" > "Recover Work..." and Return bring both strokes
# back, and Ctrl+Z takes them back one by one. The same after kill -9.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "journal test"

export XDG_STATE_HOME=$work/state
unset TESSERY_JOURNAL

# wait_rows EXPECTED WHAT: grabs the screen until the editor shows these
# eight rows ("#" ink, "." paper, joined by spaces) or three seconds pass.
wait_rows() { wait_until 30 editor_shows_rows "$1" || fail "$2: the editor does not show $1"; }

editor_shows_rows() {
    local rows
    grab_screen "$work/screen.rgb"
    rows=$(pixels editor-rows "$work/screen.rgb" "$ex" "$ey" | tr '\n' ' ' | sed 's/ $//')
    [ "$rows" = "$1" ] || { echo "$rows"; return 1; }
}

# Without a window manager nobody gives the main window the focus.
focus_main_window() {
    if window_manager_running; then
        wait_for_focus "$window" || fail "the window manager did not give the focus to the main window"
    else
        xdotool windowfocus --sync "$window"
    fi
}

# start: the editor and where its glyph editor lies.
start() {
    start_editor "$binary"
    local found gx gy
    found=$(wait_for_settled_grid "$work/screen.rgb") || fail "no grid on the screen"
    read -r gx gy <<<"$found"
    ex=$((gx - 2 + 262))
    ey=$((gy - 2))
    focus_main_window
}

# stroke ROW: paints glyph 0's row ROW from left to right in paced moves.
stroke() {
    local y=$((ey + $1 * 16 + 8)) x
    xdotool mousemove --sync $((ex + 4)) "$y" mousedown 1
    for x in $(seq 20 16 124); do
        sleep 0.02
        xdotool mousemove --sync $((ex + x)) "$y"
    done
    sleep 0.02
    xdotool mouseup 1
}

# recover: "Edit" (the third title) > "Recover Work...", the item before
# the last ("File History..."), by the keyboard; Return in the dialog takes
# the newest run.
recover() {
    xdotool key alt
    sleep 0.2
    local key
    for key in Right Right Down Up Up; do
        xdotool key "$key"
        sleep 0.05
    done
    xdotool key Return
    answer_dialog "Recover Work" || fail "no Recover Work dialog to answer"
    focus_main_window
}

blank="........"
full="########"
blank_glyph="$blank $blank $blank $blank $blank $blank $blank $blank"
first_row="$full $blank $blank $blank $blank $blank $blank $blank"
both_rows="$full $blank $full $blank $blank $blank $blank $blank"

start_xvfb
for ending in escape kill; do
    start
    stroke 0
    wait_rows "$first_row" "$ending: after the first stroke"
    stroke 2
    wait_rows "$both_rows" "$ending: after the second stroke"
    if [ "$ending" = escape ]; then
        end_with_escape "$program" || fail "Escape did not end the editor"
    else
        # The step is in the journal as soon as the stroke ends; kill -9 leaves it there.
        kill -9 "$program"
        wait "$program" 2>/dev/null || true
    fi
    program=
    wait_for_window_to_close "$MAIN_TITLE" || fail "$ending: the main window stayed"

    start
    wait_rows "$blank_glyph" "$ending: a new run starts blank"
    recover
    wait_rows "$both_rows" "$ending: after recovering"
    xdotool key ctrl+z
    wait_rows "$first_row" "$ending: after one Ctrl+Z"
    xdotool key ctrl+z
    wait_rows "$blank_glyph" "$ending: after two Ctrl+Z"
    xdotool key ctrl+y
    wait_rows "$first_row" "$ending: after Ctrl+Y"
    echo "$ending: both strokes recovered and undone one by one"
    # This run's own changes are offered next time, so leave nothing of it.
    kill -9 "$program"
    wait "$program" 2>/dev/null || true
    program=
    wait_for_window_to_close "$MAIN_TITLE" || fail "the main window stayed"
    rm -rf "$XDG_STATE_HOME"
done
