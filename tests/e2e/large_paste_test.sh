#!/usr/bin/env bash
# The real editor under Xvfb pastes text that xclip offers, serving one
# paste only (-loops 1): 16 MiB of glyph numbers, as much as an import
# reads, are taken whole and pasted; a byte more is refused with the
# message, the glyph stays as it was, and the editor stops taking the text
# once it passes 16 MiB, so xclip's one paste never ends.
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

# offer_once FILE: xclip serves FILE as text for one paste; sets offer to
# its process id.
offer_once() {
    xclip -selection clipboard -loops 1 -verbose -i "$1" >"$work/xclip.log" 2>&1 &
    offer=$!
    offers+=("$offer")
    wait_until 100 clipboard_offers UTF8_STRING >/dev/null || fail "xclip does not offer $1"
}

blank="........"
blank_glyph="$blank $blank $blank $blank $blank $blank $blank $blank"
numbered=".......# ......#. ......## .....#.. .....#.# .....##. .....### ....#..."

start_xvfb
start_editor "$binary"
found=$(wait_for_grid_cursor "$work/screen.rgb")
read -r gx gy <<<"$found"
ex=$((gx - 2 + 262))
ey=$((gy - 2))
xdotool windowfocus --sync "$window"
wait_rows "$blank_glyph" "glyph 0 at the start"

numbers_file "$work/more.txt" $((largest + 1))
offer_once "$work/more.txt"
xdotool key ctrl+v
answer_dialog "Paste" || fail "16 MiB and a byte of text: no Paste message"
wait_rows "$blank_glyph" "glyph 0 after the refused paste"
if wait_until 20 process_ended "$offer" 2>/dev/null; then
    cat "$work/xclip.log"
    fail "16 MiB and a byte of text: xclip's one paste ended, so the editor took all of it"
fi
echo "16 MiB and a byte of text refused, and not taken whole"

kill "$offer"
numbers_file "$work/largest.txt" "$largest"
offer_once "$work/largest.txt"
xdotool windowfocus --sync "$window"
xdotool key ctrl+v
wait_rows "$numbered" "glyph 0 after pasting 16 MiB of text"
wait_until 300 process_ended "$offer" || fail "16 MiB of text: xclip's paste did not end"
[ -z "$(windows_named "Paste")" ] || fail "16 MiB of text: a Paste message"
echo "16 MiB of text pasted"
