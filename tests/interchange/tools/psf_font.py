#!/usr/bin/env python3
"""Reads a PSF1 or PSF2 font, gzip-packed or not, on its own terms, so that the
format library's reader is checked against an independent reading:

  psf_font.py list FOLDER...      prints the fonts of 8x8 glyphs in the folders
  psf_font.py glyphs FONT OUT     writes the first 256 glyphs' bytes (8x8 only)
  psf_font.py mapped FONT SFM OUT BASE
      writes 256 glyphs, glyph c being the font's glyph that the SFM file
      (bdf2psf's "0xPOS U+XXXX ..." lines) maps to U+(BASE + c); codes the SFM
      does not map are left out of OUT's companion list OUT.codes
"""
import gzip
import os
import struct
import sys


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        return 8, height, 512 if mode & 1 else 256, height, data[4:]
    if data[:4] == b"\x72\xb5\x4a\x86":
        _, header, _, count, charsize, height, width = struct.unpack("<7I", data[4:32])
        return width, height, count, charsize, data[header:]
    raise SystemExit(f"{path}: not a PSF font")


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "list":
        for folder in sys.argv[2:]:
            for name in sorted(os.listdir(folder)):
                if ".psf" in name and load(os.path.join(folder, name))[:2] == (8, 8):
                    print(os.path.join(folder, name))
        return
    width, height, count, charsize, glyphs = load(path)
    if (width, height, charsize) != (8, 8, 8):
        raise SystemExit(f"{path}: glyphs of {width}x{height}")
    if command == "glyphs":
        with open(sys.argv[3], "wb") as out:
            out.write(glyphs[: min(count, 256) * 8])
        return
    sfm, out_path, base = sys.argv[3], sys.argv[4], int(sys.argv[5], 0)
    position_of = {}
    with open(sfm) as f:
        for line in f:
            fields = line.split()
            for name in fields[1:]:
                position_of.setdefault(int(name[2:], 16), int(fields[0], 16))
    result = bytearray(256 * 8)
    codes = []
    for code in range(256):
        position = position_of.get(base + code)
        if position is not None:
            result[code * 8 : code * 8 + 8] = glyphs[position * 8 : position * 8 + 8]
            codes.append(code)
    with open(out_path, "wb") as out:
        out.write(result)
    with open(out_path + ".codes", "w") as out:
        out.write(" ".join(map(str, codes)) + "\n")


main()
