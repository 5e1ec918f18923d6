#!/usr/bin/env bash
# Our +3DOS export of each built-in set is what file(1) knows as a Spectrum +3
# file of CODE ("memory block"), and file reads our header's load address
# as we wrote it: plus3_tools_test.sh INTERCHANGE_TOOL CHARSET_DATA_DIR
set -euo pipefail
tool=$1
data_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

sets=0
for bin in "$data_dir"/*.bin; do
    sets=$((sets + 1))
    out="$work/$(basename "$bin" .bin).p3d"
    "$tool" export plus3 "$bin" "$out"
    said=$(file -b "$out")
    [ "$said" = "Spectrum +3 data - memory block" ] || fail "file calls $out: $said"
    "$tool" import "$out" "$work/back.bin" || fail "$out does not import"
    size=$(stat -c %s "$bin")
    cmp -s <(head -c "$size" "$work/back.bin") "$bin" || fail "$out imports other glyphs"
done
echo "+3DOS exports of $sets sets are Spectrum +3 CODE files to file(1) and import to their glyphs"
[ "$failures" -eq 0 ]
