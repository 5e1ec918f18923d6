#!/usr/bin/env python3
"""The pixels of a screen as the machines show it, written from the rules
alone, apart from tessery's own drawing: one RGB triple a pixel, row by row.

screen_render.py GLYPHS CODES COLOURS COLUMNS ROWS MODE BG BG1 BG2 BG3 MC1 MC2 BORDER|none OUT
"""
import sys

C64 = [0x000000, 0xFFFFFF, 0x68372B, 0x70A4B2, 0x6F3D86, 0x588D43, 0x352879, 0xB8C76F,
       0x6F4F25, 0x433900, 0x9A6759, 0x444444, 0x6C6C6C, 0x9AD284, 0x6C5EB5, 0x959595]
ZX_NORMAL = [0x000000, 0x0000D7, 0xD70000, 0xD700D7, 0x00D700, 0x00D7D7, 0xD7D700, 0xD7D7D7]
ZX_BRIGHT = [0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF]


def cell_pixels(mode, glyphs, code, colour, bgs, mc1, mc2):
    """The 8 x 8 RGB values of one cell, rows of eight."""
    if mode == "c64-ecm":
        rows = glyphs[(code & 63) * 8:(code & 63) * 8 + 8]
        return [[C64[colour & 15] if row >> (7 - x) & 1 else C64[bgs[code >> 6]] for x in range(8)] for row in rows]
    rows = glyphs[code * 8:code * 8 + 8]
    if mode == "zx":
        bright = colour & 0x40
        palette = ZX_BRIGHT if bright else ZX_NORMAL
        ink, paper = palette[colour & 7], palette[(colour >> 3) & 7]
        return [[ink if row >> (7 - x) & 1 else paper for x in range(8)] for row in rows]
    if mode == "c64-multicolour" and colour & 8:
        four = [C64[bgs[0]], C64[mc1], C64[mc2], C64[colour & 7]]
        return [[four[(row >> (6 - 2 * (x // 2))) & 3] for x in range(8)] for row in rows]
    return [[C64[colour & 15] if row >> (7 - x) & 1 else C64[bgs[0]] for x in range(8)] for row in rows]


def main():
    glyphs = open(sys.argv[1], "rb").read()
    codes = open(sys.argv[2], "rb").read()
    colours = open(sys.argv[3], "rb").read()
    columns, rows = int(sys.argv[4]), int(sys.argv[5])
    mode = sys.argv[6]
    bgs = [int(n) for n in sys.argv[7:11]]
    mc1, mc2 = int(sys.argv[11]), int(sys.argv[12])
    frame = 0 if sys.argv[13] == "none" else 32
    border = 0 if frame == 0 else (ZX_NORMAL[int(sys.argv[13]) & 7] if mode == "zx" else C64[int(sys.argv[13])])
    width, height = columns * 8 + 2 * frame, rows * 8 + 2 * frame
    picture = [[border] * width for _ in range(height)]
    for cy in range(rows):
        for cx in range(columns):
            i = cy * columns + cx
            pixels = cell_pixels(mode, glyphs, codes[i], colours[i], bgs, mc1, mc2)
            for y in range(8):
                picture[frame + cy * 8 + y][frame + cx * 8:frame + cx * 8 + 8] = pixels[y]
    out = bytearray()
    for line in picture:
        for rgb in line:
            out += bytes(((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255))
    open(sys.argv[14], "wb").write(out)


main()
