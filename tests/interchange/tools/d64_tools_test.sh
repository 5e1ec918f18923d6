#!/usr/bin/env bash
# Our .d64 reader gives back, byte for byte, the files that Debian's cc1541
# wrote into disk images of 35 and 40 tracks, with and without error bytes,
# whatever their size and however many the directory lists; and a C64
# program taken from an image reads as its glyphs:
#     d64_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
set -euo pipefail
tool=$(realpath "$1")
data_dir=$(realpath "$2")
command -v cc1541 >/dev/null || {
    echo "FAIL cc1541 is missing (Debian's package cc1541, which scripts/setup.sh installs)"
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}
cd "$work"

# Files of sizes that end a sector exactly, just after and just before, and
# one long enough to cross the directory's track; more files than one
# directory sector lists.
sizes=(1 253 254 255 508 2050 40000 60000)
names=()
arguments=()
for i in "${!sizes[@]}"; do
    head -c "${sizes[$i]}" /dev/urandom >"file$i"
    names+=("file $i")
    arguments+=(-f "file $i" -w "file$i")
done
{ printf '\x00\x30'; cat "$data_dir/c64.bin"; } >font.prg
names+=(font)
arguments+=(-f font -w font.prg)
for i in $(seq 1 9); do
    printf 'x%.0s' $(seq 1 "$i") >"small$i"
    names+=("small $i")
    arguments+=(-T SEQ -f "small $i" -w "small$i")
done

check_image() {
    local image=$1 listed=$((${#names[@]} + ${2:-0}))
    "$tool" d64 "$image" >listing || {
        fail "$image: the directory does not read"
        return
    }
    [ "$(wc -l <listing)" -eq "$listed" ] || fail "$image lists $(wc -l <listing) files, not $listed"
    grep -qxF "$(printf 'seq\tsmall 3')" listing || fail "$image does not list small 3 as a seq file"
    for i in "${!sizes[@]}"; do
        "$tool" d64 "$image" "file $i" back && cmp -s back "file$i" || fail "$image: file $i (${sizes[$i]} bytes) reads otherwise"
    done
    "$tool" d64 "$image" "small 9" back && cmp -s back small9 || fail "$image: small 9 reads otherwise"
    "$tool" d64 "$image" FONT back.prg && "$tool" import back.prg glyphs.bin && cmp -s glyphs.bin "$data_dir/c64.bin" ||
        fail "$image: the font program does not import as the C64's glyphs"
}

cc1541 -q -n "tessery" "${arguments[@]}" tracks35.d64 >/dev/null
[ "$(stat -c %s tracks35.d64)" -eq 174848 ] || fail "cc1541 made a 35-track image of $(stat -c %s tracks35.d64) bytes"
check_image tracks35.d64
# cc1541 writes no error bytes; a byte of 1 per sector says each read well.
{ cat tracks35.d64; head -c 683 /dev/zero | tr '\0' '\1'; } >errors35.d64
check_image errors35.d64
# Tracks 36 to 40 in use: a filler first, and the files after it need more
# than the 664 blocks of the first 35.
head -c 75000 /dev/urandom >filler
cc1541 -q -4 -n "forty" -f filler -w filler "${arguments[@]}" tracks40.d64 >/dev/null
[ "$(stat -c %s tracks40.d64)" -eq 196608 ] || fail "cc1541 made a 40-track image of $(stat -c %s tracks40.d64) bytes"
check_image tracks40.d64 1
{ cat tracks40.d64; head -c 768 /dev/zero | tr '\0' '\1'; } >errors40.d64
check_image errors40.d64 1
# A sector marked as the drive's read error 23 (byte 5) stops the read of
# the file it is in, saying where; the directory's track (its sectors 357 to
# 375) reads well.
marks() { head -c "$2" /dev/zero | tr '\0' "$1"; }
{ cat tracks35.d64; marks '\5' 357; marks '\1' 19; marks '\5' 307; } >damaged.d64
if "$tool" d64 damaged.d64 "file 0" back 2>said; then
    fail "a file on a sector marked unreadable reads"
else
    grep -q '"file 0" of the disk image: track 1 sector 0 is marked unreadable in the image (error 23)' said || fail "the unreadable sector is told as: $(cat said)"
fi

echo "the files of cc1541's images of 35 and 40 tracks, with and without error bytes, read as written"
[ "$failures" -eq 0 ]
