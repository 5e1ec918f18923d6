# Helpers for end-to-end tests of the real binary under Xvfb; sourced.
# Starts a private X server, finds windows and reads screen pixels. With
# E2E_WINDOW_MANAGER=openbox the server also gets a real window manager,
# which frames, places and focuses windows as a desktop does.

E2E_HELPERS=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

start_xvfb() {
    local fifo
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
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
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not take the screen: $(cat "$WM_HOME/openbox.log")" >&2
    return 1
}

window_manager_running() { [ -n "${WM_PID:-}" ]; }

stop_xvfb() {
    if [ -n "${WM_PID:-}" ]; then
        kill "$WM_PID" 2>/dev/null
        wait "$WM_PID" 2>/dev/null || true
        rm -rf "$WM_HOME"
    fi
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
    wait "$XVFB_PID" 2>/dev/null || true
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

# Waits until a visible window has exactly this name; prints its id.
wait_for_window() {
    local name=$1 id
    for _ in $(seq 100); do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window named '$name'" >&2
    return 1
}

# The whole screen as raw RGB bytes, for screen_pixels.py.
grab_screen() { import -window root -depth 8 rgb:"$1"; }

# wait_for_grid_cursor FILE: grabs the screen into FILE until the editor's
# grid cursor shows on it, and prints the cursor's "X Y" (the top-left
# corner of the grid's drawing area).
wait_for_grid_cursor() {
    local found
    for _ in $(seq 50); do
        grab_screen "$1"
        if found=$(python3 "$E2E_HELPERS/screen_pixels.py" find-cursor "$1" 2>/dev/null); then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    echo "no grid cursor on the screen" >&2
    return 1
}
