#!/usr/bin/env bash
# The X11 path, where every repaint goes to the X server: the CPU time of
# the editor per painting move, with moves paced as a hand makes them (one
# every 20 ms), beside the minimal Qt program (one 256 x 256 widget that
# repaints itself on every move) given the same moves in the same run.
# Each move goes to the next pixel of a snake through the glyph's 64
# pixels, a left-button pass setting them and a right-button pass clearing
# them, so that every move changes one pixel. CPU time is the sum over the
# program's threads of the time on a processor (/proc/PID/task/*/schedstat),
# read before and after the moves; the X server's time is given beside it.
# The two programs take turns for a few rounds, so that a change in the
# machine's load between them weighs on both; the figures are over all
# rounds, each round's ratio beside them.
#
#     bench/x11_paced_stroke.sh [BUILD_DIR] [PASSES] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
passes=${2:-8}
rounds=${3:-3}
source "$root/tests/e2e/xvfb_session.sh"
work=$(mktemp -d)
program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_xvfb; rm -rf "$work"' EXIT

# Nanoseconds on a processor, all threads of the process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }

# The xdotool commands of one pass over the 64 pixels from the corner x, y:
# press, 63 paced moves, release.
pass_commands() {
    local x0=$1 y0=$2 button=$3 step row column
    echo mousemove --sync $((x0 + 5)) $((y0 + 5)) mousedown "$button"
    for step in $(seq 1 63); do
        row=$((step / 8))
        column=$((row % 2 == 0 ? step % 8 : 7 - step % 8))
        echo sleep 0.02 mousemove $((x0 + 16 * column + 5)) $((y0 + 16 * row + 5))
    done
    echo sleep 0.02 mouseup "$button"
}

# Runs the passes over the area at x, y; prints the program's and the X
# server's CPU nanoseconds per move.
measure() {
    local pid=$1 x0=$2 y0=$3 pass commands=() before xbefore after xafter
    for pass in $(seq 1 "$passes"); do
        # shellcheck disable=SC2207
        commands+=($(pass_commands "$x0" "$y0" $((pass % 2 == 1 ? 1 : 3))))
    done
    sleep 0.5
    before=$(cpu_ns "$pid")
    xbefore=$(cpu_ns "$XVFB_PID")
    xdotool "${commands[@]}"
    sleep 0.2
    after=$(cpu_ns "$pid")
    xafter=$(cpu_ns "$XVFB_PID")
    echo $(((after - before) / (63 * passes))) $(((xafter - xbefore) / (63 * passes)))
}

# Prints the editor's and the X server's nanoseconds per move.
editor_round() {
    local found gx gy
    "$build/tessery" &
    program=$!
    wait_for_window "tessery v2 0.9a" >/dev/null
    found=$(wait_for_grid_cursor "$work/screen.rgb") || exit 1
    read -r gx gy <<<"$found"
    # The editor canvas lies 262 pixels right of the grid widget, whose border takes 2.
    measure "$program" $((gx - 2 + 262)) $((gy - 2))
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
}

minimal_round() {
    local window mx my mh
    "$build/bench/minimal_qt_program" --stay &
    program=$!
    window=$(wait_for_window "minimal Qt program")
    read -r mx my _ mh <<<"$(client_geometry "$window")"
    # The painted widget fills the window below the menu bar.
    measure "$program" "$mx" $((my + mh - 256))
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
}

start_xvfb
figures=()
for _ in $(seq "$rounds"); do
    figures+=("$(editor_round) $(minimal_round)")
done

printf '%s\n' "${figures[@]}" | awk -v n=$((63 * passes)) '
    { e += $1; ex += $2; m += $3; mx += $4; ratios = ratios sprintf(" %.2f", $1 / $3) }
    END {
        printf "paced painting moves under Xvfb: %d each, %d rounds\n", n, NR
        printf "editor:  %.1f us CPU per move (X server %.1f us)\n", e / NR / 1000, ex / NR / 1000
        printf "minimal: %.1f us CPU per move (X server %.1f us)\n", m / NR / 1000, mx / NR / 1000
        printf "ratio of each round:%s\n", ratios
        printf "x_minimal=%.2f\n", e / m
    }'
