#!/usr/bin/env bash
# Start to idle under Xvfb: the time from a program's start until its CPU
# time (all threads, /proc/PID/task/*/schedstat) last grew, read every 2 ms
# until it has stood still for a second, and its peak memory (VmHWM) then;
# the editor beside the minimal Qt program, taking turns.
#
#     bench/x11_start_to_idle.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
rounds=${2:-5}
source "$root/tests/e2e/xvfb_session.sh"
program=""
trap '[ -n "$program" ] && kill "$program" 2>/dev/null; stop_xvfb' EXIT
export TESSERY_JOURNAL=off

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'; }
now_ns() { date +%s%N; }

# Prints the milliseconds from the start to the last growth of the CPU time,
# and the peak memory in KiB.
idle_after() {
    local start last_cpu cpu last_growth peak
    start=$(now_ns)
    "$@" &
    program=$!
    last_cpu=0
    last_growth=$start
    while :; do
        cpu=$(cpu_ns "$program")
        if [ "$cpu" != "$last_cpu" ]; then
            last_cpu=$cpu
            last_growth=$(now_ns)
        elif [ $(($(now_ns) - last_growth)) -gt 1000000000 ]; then
            break
        fi
        sleep 0.002
    done
    peak=$(awk '/VmHWM/ { print $2 }' /proc/"$program"/status)
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=""
    echo $(((last_growth - start) / 1000000)) "$peak"
}

start_xvfb
figures=()
for _ in $(seq "$rounds"); do
    figures+=("$(idle_after "$build/tessery") $(idle_after "$build/bench/minimal_qt_program" --stay)")
done
printf '%s\n' "${figures[@]}" | awk '
    { e += $1; em += $2; m += $3; mm += $4; ratios = ratios sprintf(" %.2f", $1 / $3) }
    END {
        printf "start to idle under Xvfb, %d rounds\n", NR
        printf "editor:  %.0f ms, peak %.1f MiB\n", e / NR, em / NR / 1024
        printf "minimal: %.0f ms, peak %.1f MiB\n", m / NR, mm / NR / 1024
        printf "ratio of each round:%s\n", ratios
        printf "x_minimal=%.2f x_memory=%.2f\n", e / m, em / mm
    }'
