#!/usr/bin/env python3
"""Draws the application icon from its 8x8 pixel table.

    make_icons.py TABLE OUTDIR

writes OUTDIR/scalable/apps/tessery.svg and OUTDIR/<N>x<N>/apps/tessery.png
for every size in SIZES, in the layout of the hicolor icon theme. Only the
standard library is used: the PNGs are written with zlib and struct.

Every size is drawn on its own pixel grid, so each glyph pixel is a whole
number of icon pixels wide and the small sizes stay sharp instead of being
scaled down from the large one.
"""

import os
import struct
import sys
import zlib

TILE = (0x1F, 0x2B, 0x33)
PAPER = (0x3A, 0x4D, 0x57)
INK = (0xFF, 0xC2, 0x3D)

# size: (pitch of one glyph pixel, gap between glyph pixels, corner radius)
SIZES = {
    16: (2, 0, 2),
    32: (3, 0, 4),
    48: (5, 0, 6),
    64: (7, 2, 8),
    256: (28, 4, 32),
}
SVG_SIZE = 256


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            rows.append(line)
    if len(rows) != 8 or any(len(row) != 8 or set(row) - {"#", "."} for row in rows):
        raise SystemExit(f"{path}: expected eight rows of eight '#' or '.' characters")
    return [[c == "#" for c in row] for row in rows]


def layout(size):
    pitch, gap, radius = SIZES[size]
    grid = 8 * pitch - gap
    if grid > size or (size - grid) % 2:
        raise SystemExit(f"size {size}: the glyph grid of {grid} pixels cannot be centred")
    return (size - grid) // 2, pitch, gap, radius


def cells(glyph, size):
    """Yields (x, y, width, colour) of each glyph pixel's square."""
    margin, pitch, gap, _ = layout(size)
    for row in range(8):
        for column in range(8):
            yield (margin + column * pitch, margin + row * pitch, pitch - gap,
                   INK if glyph[row][column] else PAPER)


def tile_coverage(x, y, size, radius):
    """Share (0..1) of pixel (x, y) inside the rounded tile, from 4x4 samples."""
    if radius == 0:
        return 1.0
    inside = 0
    for sy in range(4):
        for sx in range(4):
            px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
            cx = min(max(px, radius), size - radius)
            cy = min(max(py, radius), size - radius)
            if (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius:
                inside += 1
    return inside / 16


def render(glyph, size):
    _, _, _, radius = layout(size)
    colour = [[TILE] * size for _ in range(size)]
    for x0, y0, width, fill in cells(glyph, size):
        for y in range(y0, y0 + width):
            for x in range(x0, x0 + width):
                colour[y][x] = fill
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # filter type: none
        for x in range(size):
            alpha = round(255 * tile_coverage(x, y, size, radius))
            raw.extend(colour[y][x])
            raw.append(alpha)
    return raw


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, size, raw):
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(png_chunk(b"IHDR", header))
        out.write(png_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(png_chunk(b"IEND", b""))


def hex_colour(rgb):
    return "#%02x%02x%02x" % rgb


def write_svg(path, glyph):
    size = SVG_SIZE
    _, _, _, radius = layout(size)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}">',
        "  <title>tessery</title>",
        f'  <rect width="{size}" height="{size}" rx="{radius}" fill="{hex_colour(TILE)}"/>',
    ]
    for x, y, width, fill in cells(glyph, size):
        lines.append(f'  <rect x="{x}" y="{y}" width="{width}" height="{width}" fill="{hex_colour(fill)}"/>')
    lines.append("</svg>")
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: make_icons.py TABLE OUTDIR")
    glyph = read_table(sys.argv[1])
    outdir = sys.argv[2]
    for size in SIZES:
        directory = os.path.join(outdir, f"{size}x{size}", "apps")
        os.makedirs(directory, exist_ok=True)
        write_png(os.path.join(directory, "tessery.png"), size, render(glyph, size))
    directory = os.path.join(outdir, "scalable", "apps")
    os.makedirs(directory, exist_ok=True)
    write_svg(os.path.join(directory, "tessery.svg"), glyph)


if __name__ == "__main__":
    main()
