#!/usr/bin/env bash
# The thumbnailer as a file manager uses it, on a cmake --install of the
# built tree: each kind of font file has a content type of the installed
# MIME database that the thumbnailer names, and its Exec line, with %i %o
# %s filled in, writes a PNG of the file's 16 x 16 grid at the size asked.
#
#     thumbnailer_test.sh BUILD_DIR [project]
# With "project", the project file alone.
set -euo pipefail

build=$(cd "$1" && pwd)
only=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "thumbnailer test: $*" >&2
    exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || {
    cat "$work/install.log" >&2
    fail "cmake --install failed"
}
thumbnailer=$prefix/share/thumbnailers/tessery.thumbnailer
[ -f "$thumbnailer" ] || fail "no share/thumbnailers/tessery.thumbnailer installed"
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || fail "update-mime-database failed"
entry() { sed -n "s/^$1=//p" "$thumbnailer"; }
[ "$(sed -n 1p "$thumbnailer")" = "[Thumbnailer Entry]" ] || fail "the file does not start with [Thumbnailer Entry]"
[ -n "$(entry Exec)" ] || fail "no Exec line"
mime_types=";$(entry MimeType)"

export PATH="$prefix/bin:$PATH"
command -v "$(entry TryExec)" >/dev/null || fail "TryExec $(entry TryExec) is not on PATH"
cli=$prefix/bin/tessery-cli

# Glyph k holds rows made from k, so that every cell of the grid differs.
python3 - "$work/set.fnt" <<'PY'
import sys
open(sys.argv[1], "wb").write(bytes((code * 37 + row * 11 + (code >> 3)) & 0xFF for code in range(256) for row in range(8)))
PY

samples=()
if [ "$only" = project ]; then
    "$cli" convert "$work/set.fnt" -o "$work/set.tessery" >/dev/null 2>&1 || {
        fail "tessery-cli wrote no project file"
    }
    samples=(set.tessery)
else
    cp "$work/set.fnt" "$work/my set.fnt"
    "$cli" convert "$work/set.fnt" -o "$work/set.psf" --to psf2
    "$cli" convert "$work/set.fnt" -o "$work/set1.psfu" --to psf1
    "$cli" convert "$work/set.fnt" -o "$work/set.bdf"
    "$cli" convert "$work/set.fnt" -o "$work/set.prg"
    gzip -9n <"$work/set.psf" >"$work/set.psf.gz"
    samples=("my set.fnt" set.psf set1.psfu set.psf.gz set.bdf set.prg)
fi

desktop_env=(env XDG_DATA_HOME="$work/data-home" XDG_DATA_DIRS="$prefix/share:/usr/share")
mkdir -p "$work/data-home"

# Runs the Exec line as a file manager does: split into words, each field
# code replaced in its word, no shell.
run_exec() {
    local input=$1 output=$2 size=$3 word
    local -a words command=()
    read -ra words <<<"$(entry Exec)"
    for word in "${words[@]}"; do
        word=${word//%i/$input}
        word=${word//%o/$output}
        word=${word//%s/$size}
        word=${word//%u/file://$input}
        command+=("$word")
    done
    "${command[@]}"
}

for sample in "${samples[@]}"; do
    file=$work/$sample
    type=$("${desktop_env[@]}" gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
    [[ "$mime_types" == *";$type;"* ]] || fail "$sample has the content type '$type', which the thumbnailer does not name"
    for size in 128 256; do
        out="$work/thumb $size.png"
        rm -f "$out"
        run_exec "$file" "$out" "$size" 2>"$work/err" || fail "the Exec line failed on $sample: $(cat "$work/err")"
        python3 - "$work/set.fnt" "$out" "$size" <<'PY' || fail "$sample at $size: the thumbnail is not the set's grid"
import struct, sys, zlib
glyphs = open(sys.argv[1], "rb").read()
data = open(sys.argv[2], "rb").read()
size = int(sys.argv[3])
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
if (width, height) != (size, size):
    sys.exit(f"{width} x {height}, asked for {size}")
# RGB at 8 bits, or a palette of up to 8 bits an index.
channels = {2: 3, 3: 1}.get(colour)
assert channels and (depth == 8 or colour == 3), (depth, colour)
idat, palette, at = b"", b"", 8
while at < len(data):
    length, kind = struct.unpack(">I4s", data[at:at + 8])
    if kind == b"IDAT":
        idat += data[at + 8:at + 8 + length]
    if kind == b"PLTE":
        palette = data[at + 8:at + 8 + length]
    at += 12 + length
raw = zlib.decompress(idat)
stride = (width * depth * channels + 7) // 8
step = max(1, depth * channels // 8)
lines, above = [], bytearray(stride)
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - step] if i >= step else 0
        b, c = above[i], above[i - step] if i >= step else 0
        if kind == 1: line[i] = (line[i] + a) & 0xFF
        elif kind == 2: line[i] = (line[i] + b) & 0xFF
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 0xFF
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
    lines.append(bytes(line))
    above = line

def colour_at(x, y):
    line = lines[y]
    if colour == 2:
        return line[3 * x:3 * x + 3]
    bit = x * depth
    index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
    return palette[3 * index:3 * index + 3]

scale = size // 128
wrong = 0
for y in range(height):
    for x in range(width):
        px, py = x // scale, y // scale
        code = (py // 8) * 16 + px // 8
        ink = (glyphs[code * 8 + py % 8] >> (7 - px % 8)) & 1
        want = b"\xff\xff\xff" if ink else b"\x00\x00\x00"
        if colour_at(x, y) != want:
            wrong += 1
if wrong:
    sys.exit(f"{wrong} pixels differ")
PY
    done
done
echo "thumbnailer test passed: ${samples[*]}"
