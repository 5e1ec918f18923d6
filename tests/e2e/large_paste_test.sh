#!/usr/bin/env bash
# The real editor under Xvfb pastes text and pictures that xclip offers,
# serving one paste only (-loops 1): 16 MiB of glyph numbers, or a PNG
# picture in 16 MiB, as much as an import reads, are taken whole and
# pasted; a byte more is refused with the message, the glyph stays as it
# was, and the editor stops taking the offer once it passes 16 MiB, so
# xclip's one paste never ends.
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "large paste test"
offers=()
cleanup() {
    for pid in "${offers[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${offers[@]}"; do wait "$pid" 2>/dev/null || true; done
    end_test
}
trap cleanup EXIT

largest=$((16 * 1024 * 1024))

editor_shows_rows() {
    local rows
    grab_screen "$work/screen.rgb"
    rows=$(pixels editor-rows "$work/screen.rgb" "$ex" "$ey" | tr '\n' ' ' | sed 's/ $//')
    [ "$rows" = "$1" ] || { echo "$rows"; return 1; }
}

# Up to 30 s: the sanitizer build reads 16 MiB of text slowly.
wait_rows() { wait_until 300 editor_shows_rows "$1" || fail "$2: the editor does not show $1"; }

# numbers_file FILE BYTES: eight glyph numbers, then spaces up to BYTES.
numbers_file() {
    python3 - "$1" "$2" <<'EOF'
import sys
numbers = b"0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08"
with open(sys.argv[1], "wb") as out:
    out.write(numbers + b" " * (int(sys.argv[2]) - len(numbers)))
EOF
}

# picture_file FILE BYTES: an 8 x 8 PNG of paper with its top left pixel in
# ink, then zeros after its end up to BYTES.
picture_file() {
    python3 - "$1" "$2" <<'EOF'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"\0\0" + b"\xff" * 7 + (b"\0" + b"\xff" * 8) * 7
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 0, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
with open(sys.argv[1], "wb") as out:
    out.write(png + b"\0" * (int(sys.argv[2]) - len(png)))
EOF
}

# offer_once TYPE FILE: xclip serves FILE as TYPE for one paste; sets offer
# to its process id.
offer_once() {
    xclip -selection clipboard -loops 1 -verbose -t "$1" -i "$2" >"$work/xclip.log" 2>&1 &
    offer=$!
    offers+=("$offer")
    wait_until 100 clipboard_offers "$1" >/dev/null || fail "xclip does not offer $2 as $1"
}

# paste_offer TYPE FILE: offers FILE and presses Ctrl+V in the editor.
paste_offer() {
    offer_once "$1" "$2"
    xdotool windowfocus --sync "$window"
    xdotool key ctrl+v
}

# refused WHAT: the paste just asked for says so, leaves glyph 0 blank, and
# xclip's one paste never ends.
refused() {
    answer_dialog "Paste" || fail "$1: no Paste message"
    wait_rows "$blank_glyph" "glyph 0 after the refused paste of $1"
    if wait_until 20 process_ended "$offer" 2>/dev/null; then
        cat "$work/xclip.log"
        fail "$1: xclip's one paste ended, so the editor took all of it"
    fi
    kill "$offer"
    echo "$1 refused, and not taken whole"
}

# pasted WHAT ROWS: glyph 0 shows ROWS after the paste just asked for,
# xclip's one paste ends, and nothing is said.
pasted() {
    wait_rows "$2" "glyph 0 after pasting $1"
    wait_until 300 process_ended "$offer" || fail "$1: xclip's paste did not end"
    [ -z "$(windows_named "Paste")" ] || fail "$1: a Paste message"
    echo "$1 pasted"
}

blank="........"
blank_glyph="$blank $blank $blank $blank $blank $blank $blank $blank"

start_xvfb
start_editor "$binary"
found=$(wait_for_grid_cursor "$work/screen.rgb")
read -r gx gy <<<"$found"
ex=$((gx - 2 + 262))
ey=$((gy - 2))
wait_rows "$blank_glyph" "glyph 0 at the start"

numbers_file "$work/more.txt" $((largest + 1))
paste_offer UTF8_STRING "$work/more.txt"
refused "16 MiB and a byte of text"

picture_file "$work/more.png" $((largest + 1))
paste_offer image/png "$work/more.png"
refused "a picture in 16 MiB and a byte"

picture_file "$work/largest.png" "$largest"
paste_offer image/png "$work/largest.png"
pasted "a picture in 16 MiB" "#....... $blank $blank $blank $blank $blank $blank $blank"

numbers_file "$work/largest.txt" "$largest"
paste_offer UTF8_STRING "$work/largest.txt"
pasted "16 MiB of text" ".......# ......#. ......## .....#.. .....#.# .....##. .....### ....#..."
