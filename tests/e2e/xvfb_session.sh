# Helpers for end-to-end tests of the real binary under Xvfb; sourced.
# Starts a private X server, finds windows and reads screen pixels. With
# E2E_WINDOW_MANAGER=openbox the server also gets a real window manager,
# which frames, places and focuses windows as a desktop does.

E2E_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
MAIN_TITLE="tessery v2 0.9a"

# begin_test NAME: what every test script starts with: a fresh folder in
# work, fail to say what went wrong and end the script, and end_test when
# the script ends.
begin_test() {
    TEST_NAME=$1
    work=$(mktemp -d)
    program=
    trap end_test EXIT
    # The editor's file dialogs keep their history in QtProject.conf of the
    # configuration folder: a test's goes with its folder.
    export XDG_CONFIG_HOME=$work/config
}

fail() {
    echo "$TEST_NAME: $*" >&2
    exit 1
}

# end_test: ends the editor (program) if it still runs and the X server, and
# removes work.
end_test() {
    [ -z "${program:-}" ] || kill "$program" 2>/dev/null || true
    stop_xvfb
    rm -rf "$work"
}

# wait_until TRIES COMMAND...: runs COMMAND until it succeeds, at most TRIES
# times 0.1 s apart, and prints what its succeeding run printed. When every
# try fails it says so on standard error, with what the last try printed (a
# command for waiting prints what it saw when it fails), and returns 1. Each
# try runs in a subshell: what one try leaves for the next goes in a file.
wait_until() {
    local tries=$1 try output
    shift
    for ((try = 1; try <= tries; try++)); do
        if output=$("$@"); then
            [ -z "$output" ] || printf '%s\n' "$output"
            return 0
        fi
        ((try == tries)) || sleep 0.1
    done
    echo "waited in vain for '$*' ($tries tries)${output:+; the last saw: $output}" >&2
    return 1
}

# The server runs with -noreset: by default it resets when its last client
# leaves, and a client that connects during the reset is refused. The tests'
# own short clients (xdotool, xprop) come and go while the editor starts.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 20 number <"$fifo" || { echo "Xvfb did not start" >&2; rm -f "$fifo"; return 1; }
    rm -f "$fifo"
    export DISPLAY=":$number"
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    # Else Qt makes runtime-$USER in the temporary folder and leaves it there.
    SESSION_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR=$SESSION_RUNTIME_DIR
    case "${E2E_WINDOW_MANAGER:-}" in
        "") ;;
        openbox) start_openbox ;;
        *) echo "unknown window manager '$E2E_WINDOW_MANAGER'" >&2; return 1 ;;
    esac
}

# Starts openbox with its settings and cache in a folder of its own and
# returns once it manages the screen: a manager sets the root window's
# _NET_SUPPORTING_WM_CHECK when it is ready, and a window mapped before
# that would not be framed.
start_openbox() {
    command -v openbox >/dev/null || { echo "openbox is not installed (scripts/setup.sh installs it)" >&2; return 1; }
    WM_HOME=$(mktemp -d)
    XDG_CONFIG_HOME="$WM_HOME" XDG_CACHE_HOME="$WM_HOME" XDG_DATA_HOME="$WM_HOME" \
        openbox --sm-disable >"$WM_HOME/openbox.log" 2>&1 &
    WM_PID=$!
    if wait_until 100 manager_ready_or_ended "$WM_PID" && ! process_ended "$WM_PID"; then return 0; fi
    echo "openbox did not take the screen: $(cat "$WM_HOME/openbox.log")" >&2
    return 1
}

manager_ready_or_ended() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || process_ended "$1"
}

window_manager_running() { [ -n "${WM_PID:-}" ]; }

stop_xvfb() {
    if [ -n "${WM_PID:-}" ]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null || true
        rm -rf "$WM_HOME"
    fi
    if [ -n "${XVFB_PID:-}" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [ -n "${SESSION_RUNTIME_DIR:-}" ] && rm -rf "$SESSION_RUNTIME_DIR"
    return 0
}

# client_geometry ID: prints "X Y WIDTH HEIGHT" of a window's own area on
# the screen. (xdotool getwindowgeometry adds the offset inside a window
# manager's frame twice.)
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                             /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }'
}

# outer_corner ID: prints the outer top-left corner "X Y" of a top-level
# window, its client position less the frame that a window manager put
# around it (_NET_FRAME_EXTENTS: left, right, top, bottom; none without one).
outer_corner() {
    local x y w h extents left right top bottom
    read -r x y w h < <(client_geometry "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ',')
    read -r left right top bottom <<<"${extents:-0 0 0 0}"
    echo "$((x - left)) $((y - top))"
}

# The ids of the visible windows with exactly this name, one a line.
windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

# Waits until a visible window has exactly this name; prints its id.
wait_for_window() {
    wait_until 100 first_window_named "$1" || { echo "no window named '$1'" >&2; return 1; }
}

first_window_named() {
    local id
    id=$(windows_named "$1" | head -n 1)
    [ -n "$id" ] && echo "$id"
}

# Up to 15 s: in the sanitizer build on busy cores a file dialog was once
# still open 5 s after its Return.
wait_for_window_to_close() {
    wait_until 150 no_window_named "$1" || { echo "window '$1' did not close" >&2; return 1; }
}

no_window_named() { [ -z "$(windows_named "$1")" ]; }

# start_editor BINARY [ARGUMENT...]: starts the editor in the background;
# sets program to its process id and window to its main window once shown.
start_editor() {
    "$@" &
    program=$!
    window=$(wait_for_window "$MAIN_TITLE")
}

# The visible top-level windows of the editor (main window, menus, dialogs), sorted.
editor_windows() { xdotool search --onlyvisible --class '^tessery$' 2>/dev/null | sort || true; }

# windows_opened_since BEFORE: prints the editor's visible windows that are
# not in BEFORE (a list from editor_windows); fails when there are none.
windows_opened_since() {
    local opened
    opened=$(comm -13 <(echo "$1") <(editor_windows))
    [ -n "$opened" ] && echo "$opened"
}

window_has_focus() {
    local focused
    focused=$(xdotool getwindowfocus 2>/dev/null || true)
    [ "$focused" = "$1" ] || { echo "the focus is on window '$focused'"; return 1; }
}

wait_for_focus() { wait_until 50 window_has_focus "$1"; }

# answer_dialog CAPTION [TEXT]: waits for the dialog and its focus, replaces
# what its focused field holds with TEXT (when given), presses Enter and
# waits until the dialog closes.
answer_dialog() {
    local id
    id=$(wait_for_window "$1") || return 1
    wait_for_focus "$id" || { echo "dialog '$1' did not get the focus" >&2; return 1; }
    if [ $# -gt 1 ]; then
        xdotool key ctrl+a
        xdotool type --delay 10 "$2"
    fi
    xdotool key Return
    wait_until 80 no_window_named "$1" 2>/dev/null && return 0
    # A file dialog lists the names that complete what was typed, and on a
    # busy machine the list can open late, over the field: then Enter only
    # closes the list, and the dialog waits for another, as a user would
    # give it. (A dialog that went meanwhile no longer has the focus.)
    if window_has_focus "$id" >/dev/null; then xdotool key Return; fi
    wait_for_window_to_close "$1"
}

window_has_caption() {
    local caption
    caption=$(xdotool getwindowname "$1")
    [ "$caption" = "$2" ] || { echo "caption '$caption'"; return 1; }
}

# wait_for_caption ID TEXT: waits until the window's caption is TEXT.
wait_for_caption() {
    wait_until 50 window_has_caption "$1" "$2" || { echo "window $1 never showed the caption '$2'" >&2; return 1; }
}

process_ended() { ! kill -0 "$1" 2>/dev/null; }

# end_with_escape PID: holds Escape over the focused editor and succeeds when
# the editor ends with exit code 0; says what happened instead when not.
end_with_escape() {
    # Held as a person holds it: the editor looks at the key's state when it
    # wakes, and a busy editor may wake after a tap of a few milliseconds.
    xdotool keydown Escape
    sleep 0.3
    xdotool keyup Escape
    wait_until 50 process_ended "$1" || { echo "still running after Escape" >&2; return 1; }
    local status=0
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || { echo "exit code $status after Escape" >&2; return 1; }
}

# wait_for_file FILE [BYTES]: waits until FILE is there and not empty (with
# BYTES, until it holds that many bytes).
wait_for_file() {
    wait_until 50 file_ready "$1" "${2:-}" \
        || { echo "no file $1${2:+ of $2 bytes}; its folder holds: $(ls "$(dirname "$1")")" >&2; return 1; }
}

file_ready() {
    [ -s "$1" ] || return 1
    [ -z "$2" ] || [ "$(stat -c %s "$1")" -eq "$2" ] || { echo "$(stat -c %s "$1") bytes"; return 1; }
}

# clipboard_offers TYPE: prints the types that the clipboard's owner offers;
# fails unless TYPE is one of them.
clipboard_offers() {
    local targets
    targets=$(xclip -selection clipboard -o -t TARGETS 2>/dev/null || true)
    echo "$targets"
    grep -qx "$1" <<<"$targets"
}

# The whole screen as raw RGB bytes, for screen_pixels.py.
grab_screen() { import -window root -depth 8 rgb:"$1"; }

pixels() { python3 "$E2E_HELPERS/screen_pixels.py" "$@"; }

# wait_for_grid_cursor FILE: grabs the screen into FILE until the editor's
# grid cursor shows on it, and prints the cursor's "X Y" (the top-left
# corner of the grid's drawing area).
wait_for_grid_cursor() {
    wait_until 50 grid_cursor_on_screen "$1" || { echo "no grid cursor on the screen" >&2; return 1; }
}

# screen_shows WANT FILE: grabs the screen into FILE; succeeds when it shows
# every pixel listed in WANT (lines "X Y R G B"), else prints the mismatches.
screen_shows() { grab_screen "$2" && pixels expect "$2" <"$1"; }

grid_cursor_on_screen() { grab_screen "$1" && pixels find-cursor "$1" 2>/dev/null; }

# wait_for_still_screen FILE: grabs the screen into FILE until two grabs in
# a row are the same, the last one left in FILE.
wait_for_still_screen() {
    rm -f "$1.before"
    wait_until 50 screen_still "$1" || { echo "the screen did not stand still" >&2; return 1; }
    rm -f "$1.before"
}

screen_still() {
    [ ! -f "$1" ] || mv "$1" "$1.before"
    grab_screen "$1"
    cmp -s "$1" "$1.before"
}

# wait_for_settled_grid FILE: waits until the grid cursor shows and the
# screen then stands still; prints the cursor's "X Y" on that still screen,
# which is left in FILE.
wait_for_settled_grid() {
    wait_for_grid_cursor "$1" >/dev/null && wait_for_still_screen "$1" && pixels find-cursor "$1"
}

# wait_for_menu_bar_and_grid WINDOW FILE: grabs the screen into FILE until
# the grid cursor shows below the main window's menu bar, while the window
# stood still (it shows before its menu bar, and a window manager may still
# move it); prints "X Y WIDTH HEIGHT" of the window and the cursor's "X Y".
wait_for_menu_bar_and_grid() {
    wait_until 50 menu_bar_and_grid "$1" "$2" \
        || { echo "no grid cursor below a menu bar in a window that stood still" >&2; return 1; }
}

menu_bar_and_grid() {
    local before found wx wy gx gy
    before=$(client_geometry "$1")
    grab_screen "$2"
    found=$(pixels find-cursor "$2" 2>/dev/null) || { echo "no grid cursor"; return 1; }
    [ "$(client_geometry "$1")" = "$before" ] || { echo "the window moved"; return 1; }
    read -r wx wy _ <<<"$before"
    read -r gx gy <<<"$found"
    # The grid widget's outer corner lies 2 pixels above and left of the cursor.
    [ $((gy - 2 - wy)) -gt 8 ] || { echo "the grid at ($gx, $gy) right below the window's top at $wy"; return 1; }
    echo "$before $gx $gy"
}
