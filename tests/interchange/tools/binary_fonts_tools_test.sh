#!/usr/bin/env bash
# The binary fonts that are read, checked against programs no one here wrote:
#   binary_fonts_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
# - bdftopcf makes a PCF font of our BDF export of each built-in set in every
#   layout it writes (bit and byte order, row padding, scan unit); each reads
#   back byte for byte (where bdftopcf damages it, as pcf2bdf reads it);
# - every 8-pixel-high font of Debian's xfonts-base reads as our BDF reader
#   reads pcf2bdf's BDF of it (skipped, saying so, where they are absent);
# - file(1) names a PCF font, a Windows font program and DOS code page files
#   as such, and each reads back with its glyphs.
set -euo pipefail
tool=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

layouts=0
for bin in "$data_dir"/*.bin; do
    name=$(basename "$bin" .bin)
    cp "$bin" set.bin
    truncate -s 2048 set.bin
    "$tool" export bdf set.bin "$name.bdf"
    for padding in 1 2 4 8; do
        for unit in 1 2 4; do
            for bits in -m -l; do
                for bytes in -M -L; do
                    pcf="$name$padding$unit$bits$bytes.pcf"
                    bdftopcf "-p$padding" "-u$unit" "$bits" "$bytes" -o "$pcf" "$name.bdf"
                    layouts=$((layouts + 1))
                    expected=set.bin
                    # bdftopcf -p8 writes a font whose format says rows of 1
                    # byte and whose bitmaps are mostly empty; it must read
                    # as pcf2bdf reads it.
                    if [ "$padding" = 8 ]; then
                        pcf2bdf -o "$pcf.bdf" "$pcf"
                        "$tool" import "$pcf.bdf" pcf2bdf.bin
                        expected=pcf2bdf.bin
                    fi
                    if ! "$tool" import "$pcf" read.bin 2>import.log; then
                        fail "bdftopcf -p$padding -u$unit $bits $bytes of $name: $(cat import.log)"
                    elif ! cmp -s "$expected" read.bin || [ -s import.log ]; then
                        fail "bdftopcf -p$padding -u$unit $bits $bytes of $name reads other glyphs: $(cat import.log)"
                    fi
                done
            done
        done
    done
done
echo "$layouts PCF fonts made by bdftopcf read back"

fonts=0
for packed in /usr/share/fonts/X11/misc/*x8.pcf.gz /usr/share/fonts/X11/misc/*x8-*.pcf.gz; do
    [ -f "$packed" ] || continue
    font=$(basename "$packed" .gz)
    gunzip -c "$packed" >"$font"
    pcf2bdf -o "$font.bdf" "$font"
    fonts=$((fonts + 1))
    if ! "$tool" import "$font" from_pcf.bin 2>pcf.log; then
        fail "$font: $(cat pcf.log)"
    elif ! "$tool" import "$font.bdf" from_bdf.bin 2>bdf.log; then
        fail "pcf2bdf's BDF of $font: $(cat bdf.log)"
    elif ! cmp -s from_pcf.bin from_bdf.bin; then
        fail "$font reads other glyphs than pcf2bdf's BDF of it"
    fi
done
if [ "$fonts" -eq 0 ]; then
    echo "SKIP the real fonts: no 8-pixel-high font in /usr/share/fonts/X11/misc (Debian's xfonts-base)"
else
    echo "$fonts fonts of xfonts-base read as pcf2bdf's BDF of them"
fi

cp "$data_dir/zxspectrum.bin" glyphs.bin
truncate -s 2048 glyphs.bin
"$tool" export bdf glyphs.bin glyphs.bdf
bdftopcf -o glyphs.pcf glyphs.bdf
for kind in fon cpi cp; do "$tool" sample "$kind" glyphs.bin "glyphs.$kind"; done
check_file() {
    local name=$1 expected=$2
    local said
    said=$(file -b "$name")
    [[ "$said" == *"$expected"* ]] || fail "file calls $name \"$said\", not \"$expected\""
    if ! "$tool" import "$name" read.bin 2>/dev/null || ! cmp -s glyphs.bin read.bin; then
        fail "$name does not read back with its glyphs"
    fi
}
check_file glyphs.pcf "X11 Portable Compiled Font data"
check_file glyphs.fon "NE for MS Windows 3.x"
check_file glyphs.cpi "DOS code page font data collection"
check_file glyphs.cp "DOS code page font data"
echo "file names the PCF, FON, CPI and CP files"
[ "$failures" -eq 0 ]
