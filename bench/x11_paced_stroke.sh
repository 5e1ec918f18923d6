#!/usr/bin/env bash
# The X11 path, where every repaint goes to the X server: the CPU time of
# a program per painting move, with moves paced as a hand makes them (one
# every 20 ms), in the same run for
# - the floor: x11_floor_client, a plain xcb client that does the least a
#   move needs (the pixel, the editor's square, the grid's cell and the
#   map's cells that show the glyph, one PutImage each, one flush);
# - the editor's glyph editor, with the map window shown at 80 x 50;
# - the editor's map window at 80 x 50 (each move paints code 0 into the
#   next cell of a snake through 8 x 8 cells, a new block of them each pass,
#   below the ramp's code 0, so that every move changes a cell);
# - the minimal Qt program (one 256 x 256 widget that repaints itself on
#   every move) and the same program repainting only the pixel a move
#   changed (--changed).
# Each editor move goes to the next pixel of a snake through the glyph's 64
# pixels, a left-button pass setting them and a right-button pass clearing
# them, so that every move changes one pixel. CPU time is the sum over the
# program's threads of the time on a processor (/proc/PID/task/*/schedstat),
# read before and after the moves; the X server's time is given beside it.
# The programs take turns for a few rounds, so that a change in the
# machine's load weighs on all; the figures are over all rounds, each as a
# multiple of the floor and of the minimal program that repaints what
# changed.
#
# With STILL=1 the moves of a pass stay inside the square of the press, so
# that the editor's and the floor's moves change nothing (the minimal
# programs' still change a pixel each).
#
# With COUNT=instructions each program instead runs under callgrind, which
# counts the instructions of all its threads during the moves alone
# (callgrind_control switches the count on and off around them); valgrind is
# a Debian package of its own (valgrind), needed only here. PROFILES=FOLDER
# keeps callgrind's profiles of the moves there, for callgrind_annotate.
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
        if [ -n "${STILL:-}" ]; then
            echo sleep 0.02 mousemove $((x0 + 2 + step % 12)) $((y0 + 2 + step % 11))
            continue
        fi
        echo sleep 0.02 mousemove $((x0 + 16 * column + 5)) $((y0 + 16 * row + 5))
    done
    echo sleep 0.02 mouseup "$button"
}

# The same over the map: a snake through 8 x 8 cells of 8 pixels.
map_pass_commands() {
    local x0=$1 y0=$2 button=$3 step row column
    echo mousemove --sync $((x0 + 3)) $((y0 + 3)) mousedown "$button"
    for step in $(seq 1 63); do
        row=$((step / 8))
        column=$((row % 2 == 0 ? step % 8 : 7 - step % 8))
        echo sleep 0.02 mousemove $((x0 + 8 * column + 3)) $((y0 + 8 * row + 3))
    done
    echo sleep 0.02 mouseup "$button"
}

counting() { [ "${COUNT:-}" = instructions ]; }

# Starts a program, under callgrind when instructions are counted, its
# process id in $program.
launch() {
    if counting; then
        valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/callgrind.%p" "$@" \
            >/dev/null 2>&1 &
    else
        "$@" &
    fi
    program=$!
}

# The instructions callgrind counted while the count was on.
counted() { awk '/^totals:/ { print $2; exit }' "$work"/callgrind."$1".*; }

# Runs the passes over the area at x, y; prints the program's and the X
# server's CPU nanoseconds per move, or the program's instructions per move
# and 0. With a fourth argument the passes go over map cells.
measure() {
    local pid=$1 x0=$2 y0=$3 map=${4:-} pass commands=() before xbefore after xafter
    for pass in $(seq 1 "$passes"); do
        if [ -n "$map" ]; then
            # shellcheck disable=SC2207
            commands+=($(map_pass_commands $((x0 + 64 * ((pass - 1) % 8))) $((y0 + 64 * ((pass - 1) / 8 % 4))) 1))
        else
            # shellcheck disable=SC2207
            commands+=($(pass_commands "$x0" "$y0" $((pass % 2 == 1 ? 1 : 3))))
        fi
    done
    sleep 0.5
    if counting; then
        callgrind_control -z "$pid" >/dev/null
        callgrind_control -i on "$pid" >/dev/null
    fi
    before=$(cpu_ns "$pid")
    xbefore=$(cpu_ns "$XVFB_PID")
    xdotool "${commands[@]}"
    sleep 0.2
    after=$(cpu_ns "$pid")
    xafter=$(cpu_ns "$XVFB_PID")
    if counting; then
        callgrind_control -i off "$pid" >/dev/null
        callgrind_control -d "$pid" >/dev/null
        sleep 0.5
        echo $(($(counted "$pid") / (63 * passes))) 0
        if [ -n "${PROFILES:-}" ]; then mv "$work"/callgrind."$pid".* "$PROFILES"/; else rm -f "$work"/callgrind."$pid".*; fi
        return
    fi
    echo $(((after - before) / (63 * passes))) $(((xafter - xbefore) / (63 * passes)))
}

end_program() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
}

# The editor with its map window at 80 x 50 (MAP=32x24: 32 x 24): the Char
# menu's Map item, its third (first) entry, through the keys of the open menu.
show_large_map() {
    local window=$1 wx wy ww wh gx gy titles
    read -r wx wy ww wh <<<"$(client_geometry "$window")"
    read -r gx gy <<<"$2"
    grab_screen "$work/screen.rgb"
    mapfile -t titles < <(pixels text-columns "$work/screen.rgb" "$wx" "$wy" "$ww" $((gy - 2 - wy - 2)))
    xdotool mousemove --sync "${titles[1]}" $((wy + (gy - 2 - wy) / 2)) click 1
    sleep 0.5
    local entry
    xdotool key Down Right
    for entry in $(seq 1 "$map_entry"); do xdotool key Down; done
    xdotool key Return
    wait_for_window "Character map" >/dev/null
    sleep 0.5
}

# Prints the editor's and the X server's nanoseconds per move on the glyph
# editor, then on the map, with the map window shown at 80 x 50.
editor_round() {
    local found gx gy window map mx my
    launch "$build/tessery"
    window=$(wait_for_window "tessery v2 0.9a")
    found=$(wait_for_grid_cursor "$work/screen.rgb") || exit 1
    read -r gx gy <<<"$found"
    show_large_map "$window" "$found"
    map=$(first_window_named "Character map")
    read -r mx my _ <<<"$(client_geometry "$map")"
    # The editor canvas lies 262 pixels right of the grid widget, whose border takes 2.
    echo "$(measure "$program" $((gx - 2 + 262)) $((gy - 2))) $(measure "$program" "$mx" $((my + 64)) map)"
    end_program
}

minimal_round() {
    local window mx my mh
    launch "$build/bench/minimal_qt_program" --stay "$@"
    window=$(wait_for_window "minimal Qt program${1:+, changes}")
    read -r mx my _ mh <<<"$(client_geometry "$window")"
    # The painted widget fills the window below the menu bar.
    measure "$program" "$mx" $((my + mh - 256))
    end_program
}

floor_round() {
    local window fx fy
    launch "$build/bench/x11_floor_client"
    window=$(wait_for_window "x11 floor client")
    read -r fx fy _ <<<"$(client_geometry "$window")"
    measure "$program" "$fx" "$fy"
    end_program
}

# MAP=32x24 shows the map at 32 x 24 (then at most 4 passes fit on it).
map_entry=$([ "${MAP:-}" = 32x24 ] && echo 0 || echo 2)
start_xvfb
export TESSERY_JOURNAL=off
figures=()
for _ in $(seq "$rounds"); do
    figures+=("$(floor_round) $(editor_round) $(minimal_round) $(minimal_round --changed)")
done

# Columns: floor, editor, map, minimal, minimal --changed; each a pair of
# the program's figure and the X server's.
unit=$(counting && echo "instructions" || echo "us CPU")
printf '%s\n' "${figures[@]}" | awk -v n=$((63 * passes)) -v unit="$unit" -v counting="$(counting && echo 1)" '
    {
        for (i = 1; i <= 10; ++i) sum[i] += $i
        ratios = ratios sprintf(" %.2f/%.2f", $3 / $1, $5 / $1)
    }
    END {
        scale = counting ? 1 : 1000
        printf "paced painting moves under Xvfb: %d each, %d rounds, %s per move\n", n, NR, unit
        split("floor editor map minimal minimal_changed", names, " ")
        for (p = 1; p <= 5; ++p) {
            printf "%-16s %10.1f (X server %.1f us)\n", names[p], sum[2 * p - 1] / NR / scale, sum[2 * p] / NR / 1000
        }
        printf "editor/floor and map/floor of each round:%s\n", ratios
        printf "x_floor: editor %.2f, map %.2f, minimal %.2f, minimal_changed %.2f\n",
            sum[3] / sum[1], sum[5] / sum[1], sum[7] / sum[1], sum[9] / sum[1]
        printf "x_minimal_changed: editor %.2f, map %.2f\n", sum[3] / sum[9], sum[5] / sum[9]
        printf "x_minimal: editor %.2f\n", sum[3] / sum[7]
    }'
