#!/usr/bin/env bash
# Every 8x8 PSF font that console-setup-linux and kbd ship imports with the
# glyphs the file itself holds (read here by psf_font.py, not by our reader),
# and our PSF1 and PSF2 exports of the built-in sets pass kbd's psfstriptable
# unchanged and psfgettable without complaint:
#   psf_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
set -euo pipefail
tool=$1
data_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

folders=()
for folder in /usr/share/consolefonts /usr/share/kbd/consolefonts; do
    [ -d "$folder" ] && folders+=("$folder")
done
mapfile -t fonts < <("$here/psf_font.py" list "${folders[@]}")
for font in "${fonts[@]}"; do
    "$here/psf_font.py" glyphs "$font" "$work/expected.bin"
    if ! "$tool" import "$font" "$work/imported.bin" 2>"$work/import.log"; then
        fail "$font: $(cat "$work/import.log")"
    elif ! cmp -s "$work/expected.bin" "$work/imported.bin"; then
        fail "$font imports other glyphs than it holds"
    fi
done
[ "${#fonts[@]}" -gt 0 ] || fail "no 8x8 console font found in /usr/share/consolefonts or /usr/share/kbd/consolefonts"
echo "${#fonts[@]} 8x8 console fonts import with their own glyphs: ${fonts[*]##*/}"

sets=0
for bin in "$data_dir"/*.bin; do
    sets=$((sets + 1))
    for format in psf1 psf2; do
        out="$work/$(basename "$bin" .bin).$format.psf"
        "$tool" export "$format" "$bin" "$out"
        psfstriptable "$out" "$out.stripped" 2>"$work/strip.log" || fail "psfstriptable $out: $(cat "$work/strip.log")"
        [ -s "$work/strip.log" ] && fail "psfstriptable $out says: $(cat "$work/strip.log")"
        cmp -s "$out" "$out.stripped" || fail "psfstriptable changed $out"
        psfgettable "$out" "$out.table" 2>"$work/table.log" || fail "psfgettable $out: $(cat "$work/table.log")"
        [ -s "$work/table.log" ] && fail "psfgettable $out says: $(cat "$work/table.log")"
        [ "$(grep -c '^0x' "$out.table")" -eq 256 ] || fail "psfgettable does not list 256 glyphs of $out"
    done
done
echo "PSF1 and PSF2 exports of $sets sets pass psfstriptable unchanged and psfgettable"
[ "$failures" -eq 0 ]
