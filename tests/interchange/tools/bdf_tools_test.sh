#!/usr/bin/env bash
# Our BDF export of each built-in set is accepted by bdftopcf, and bdf2psf
# turns it into a PSF whose glyphs equal our own PSF export:
#   bdf_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
# bdf2psf reads ENCODING as Unicode and leaves out the control characters
# (U+0000-001F, U+007F-009F), and it places glyphs where it likes, saying where
# in its SFM file. So the export is checked twice: as written, for the codes
# bdf2psf keeps, and with every ENCODING moved into the private use area
# (U+E000 + code), for all 256 codes; each glyph is looked up through the SFM.
set -euo pipefail
tool=$1
data_dir=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

python3 -c 'print("\n".join("U+%04X" % c for c in range(256)))' >latin.set
python3 -c 'print("\n".join("U+%04X" % (0xE000 + c) for c in range(256)))' >private.set
# The codes bdf2psf keeps of U+0000-00FF: all but the control characters.
kept=$(python3 -c 'print(" ".join(str(c) for c in range(256) if not (c < 32 or 127 <= c < 160)))')

sets=0
for bin in "$data_dir"/*.bin; do
    name=$(basename "$bin" .bin)
    sets=$((sets + 1))
    # The whole 256 codes, so that every code has a glyph in both exports.
    cp "$bin" set.bin
    truncate -s 2048 set.bin
    "$tool" export bdf set.bin "$name.bdf"
    "$tool" export psf2 set.bin "$name.psf"
    "$here/psf_font.py" glyphs "$name.psf" ours.bin
    # One line of hex a glyph, read once: a pair of dd and a cmp for each of
    # the 480 glyphs of a set took most of the test's time.
    mapfile -t ours < <(od -An -v -tx1 -w8 ours.bin)

    if ! bdftopcf -o "$name.pcf" "$name.bdf" 2>bdftopcf.log || [ -s bdftopcf.log ] || [ ! -s "$name.pcf" ]; then
        fail "bdftopcf $name.bdf: $(cat bdftopcf.log)"
    fi

    awk '/^ENCODING /{ printf "ENCODING %d\n", $2 + 57344; next } { print }' "$name.bdf" >"$name.private.bdf"
    for variant in latin private; do
        source_bdf="$name.bdf"
        base=0
        if [ "$variant" = private ]; then
            source_bdf="$name.private.bdf"
            base=0xE000
        fi
        if ! bdf2psf --fb --log bdf2psf.log "$source_bdf" /dev/null "$variant.set" 256 "$name.$variant.psf" \
            "$name.$variant.sfm" >bdf2psf.out 2>&1 || [ -s bdf2psf.log ]; then
            fail "bdf2psf $source_bdf: $(cat bdf2psf.out bdf2psf.log)"
            continue
        fi
        "$here/psf_font.py" mapped "$name.$variant.psf" "$name.$variant.sfm" theirs.bin "$base"
        codes=$(cat theirs.bin.codes)
        expected_codes=$kept
        [ "$variant" = private ] && expected_codes=$(seq -s ' ' 0 255)
        [ "$codes" = "$expected_codes" ] || fail "bdf2psf $source_bdf placed the codes $codes"
        mapfile -t theirs < <(od -An -v -tx1 -w8 theirs.bin)
        for code in $codes; do
            if [ "${ours[code]-}" != "${theirs[code]-}" ]; then
                fail "bdf2psf $source_bdf: glyph $code differs from our PSF export"
            fi
        done
    done
done
echo "$sets sets: BDF accepted by bdftopcf, bdf2psf gives our PSF glyphs"
[ "$failures" -eq 0 ]
