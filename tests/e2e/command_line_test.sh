#!/usr/bin/env bash
# The real binary's command line: --help and --version print and end with 0
# without a display; with no display it says so and how to start it, and
# ends with 1 (not with Qt's abort); a font named --help opens as ./--help
# and after "--".
set -euo pipefail
binary=$1
source "$(dirname "$0")/xvfb_session.sh"
begin_test "command line test"

no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work")
for option in --help --version; do
    status=0
    "${no_display[@]}" "$binary" "$option" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 0 ] || fail "$option ended with $status: $(cat "$work/err")"
    [ ! -s "$work/err" ] || fail "$option wrote to stderr: $(cat "$work/err")"
done
"${no_display[@]}" "$binary" --help >"$work/out"
grep -q '^Usage: tessery \[FONT\]$' "$work/out" || fail "--help printed: $(cat "$work/out")"
"${no_display[@]}" "$binary" --version >"$work/out"
grep -Eqx 'tessery [0-9]+(\.[0-9]+)+' "$work/out" || fail "--version printed: $(cat "$work/out")"

# Without a display, and with one named that does not answer.
for case in "none" "dead"; do
    run=("${no_display[@]}")
    [ "$case" = none ] || run+=(DISPLAY=:299 WAYLAND_DISPLAY=nobody-here)
    status=0
    "${run[@]}" "$binary" >"$work/out" 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] || fail "with display '$case' it ended with $status, expected 1: $(cat "$work/err")"
    grep -q '^tessery: no display found' "$work/err" || fail "with display '$case' it said: $(cat "$work/err")"
    grep -q 'xvfb-run -a tessery' "$work/err" || fail "with display '$case' no hint how to start it: $(cat "$work/err")"
    ! grep -qi 'reinstalling' "$work/err" || fail "with display '$case' Qt's abort message came: $(cat "$work/err")"
done

# Glyph 0 a full block: the grid's first cell shows ink.
printf '\xff\xff\xff\xff\xff\xff\xff\xff' >"$work/--help"
cd "$work"
for arguments in "./--help" "-- --help"; do
    # A server of its own for each run, as every other test has: one kept
    # while other tests start and end theirs may lose its socket to them.
    start_xvfb
    # shellcheck disable=SC2086
    start_editor "$binary" $arguments
    found=$(wait_for_settled_grid "$work/screen.rgb")
    read -r gx gy <<<"$found"
    got=$(pixels pixel "$work/screen.rgb" $((gx + 8)) $((gy + 8)))
    [ "$got" = "255 255 255" ] || fail "tessery $arguments: glyph 0 shows $got, not the font's ink"
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
    stop_xvfb
done
echo "command line test passed"
