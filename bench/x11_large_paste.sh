#!/usr/bin/env bash
# A paste of what another program (xclip) offers on the X11 clipboard, in
# the real editor under Xvfb: 100 MB of glyph numbers as text and a picture
# of 5,792 x 5,792 pixels, beside the paste of one glyph's line of numbers
# in the same run. For each, a fresh editor takes Ctrl+V; the figures are
# the wall time from the key until the editor's CPU time stops growing, the
# editor's CPU time over that span (all threads, /proc/PID/task/*/schedstat)
# and its peak memory (VmHWM) beside its memory before the key (VmRSS).
# The time includes xclip's handing over of the data through the X server.
#
#     bench/x11_large_paste.sh [BUILD_DIR] [MEGABYTES]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/default}
megabytes=${2:-100}
source "$root/tests/e2e/xvfb_session.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    stop_xvfb
    rm -rf "$work"
}
trap cleanup EXIT

cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }
kib() { awk -v key="$2:" '$1 == key { print $2 }' /proc/"$1"/status; }
now_ns() { date +%s%N; }

# Waits until the process has used less than 2 ms of CPU in 300 ms; prints
# the time at the start of that quiet span.
wait_until_quiet() {
    local pid=$1 last at cpu
    last=$(cpu_ns "$pid")
    at=$(now_ns)
    while true; do
        sleep 0.3
        cpu=$(cpu_ns "$pid")
        if ((cpu - last < 2000000)); then
            echo "$at"
            return 0
        fi
        last=$cpu
        at=$(now_ns)
    done
}

# offer TYPE FILE: xclip serves FILE as TYPE on the clipboard (it reads all
# of FILE before it takes the clipboard).
offer() {
    xclip -selection clipboard -t "$1" -i -quiet "$2" >/dev/null 2>&1 &
    pids+=($!)
    wait_until 300 clipboard_offers "$1" >/dev/null
}

# paste_case NAME TYPE FILE: prints the wall time, the CPU time, the memory
# before the key, the peak and the rise from one to the other.
paste_case() {
    local name=$1 editor window start end cpu_before cpu_after rss
    "$build/tessery" &
    editor=$!
    pids+=("$editor")
    window=$(wait_for_window "tessery v2 0.9a")
    wait_for_grid_cursor "$work/screen.rgb" >/dev/null
    offer "$2" "$3"
    xdotool windowfocus --sync "$window"
    sleep 0.3
    rss=$(kib "$editor" VmRSS)
    cpu_before=$(cpu_ns "$editor")
    start=$(now_ns)
    xdotool key ctrl+v
    end=$(wait_until_quiet "$editor")
    cpu_after=$(cpu_ns "$editor")
    awk -v n="$name" -v w=$(((end - start) / 1000000)) -v c=$(((cpu_after - cpu_before) / 1000000)) \
        -v r="$rss" -v p="$(kib "$editor" VmHWM)" \
        'BEGIN { printf "%-22s %6d ms %6d ms CPU %7.1f MiB before %7.1f MiB peak (+%.1f)\n", n, w, c, r / 1024,
                        p / 1024, (p - r) / 1024 }'
    kill "$editor"
    wait "$editor" 2>/dev/null || true
}

printf '0x18,0x24,0x42,0x42,0x7E,0x42,0x42,0x00\n' >"$work/line.txt"
python3 - "$work/large.txt" "$megabytes" <<'EOF'
import sys
line = b"0x18,0x24,0x42,0x42,0x7E,0x42,0x42,0x00\n"
with open(sys.argv[1], "wb") as out:
    out.write(line * (int(sys.argv[2]) * 1000 * 1000 // len(line)))
EOF
python3 - "$work/large.png" <<'EOF'
import struct, sys, zlib
side = 5792
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = (b"\0" + b"\xff" * side) * side
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 0, 0, 0, 0))
              + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
EOF

start_xvfb
echo "paste under Xvfb: wall time, editor CPU, memory before and at peak"
paste_case "one glyph line" UTF8_STRING "$work/line.txt"
paste_case "${megabytes} MB of text" UTF8_STRING "$work/large.txt"
paste_case "5792 x 5792 picture" image/png "$work/large.png"
