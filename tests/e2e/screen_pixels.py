#!/usr/bin/env python3
"""Reads a raw 1280x1024 RGB screen dump and answers questions about it.

find-cursor DUMP: prints the screen position of the grid's drawing area,
found from the first pixel of the cursor colour (it lies at (1, 0) of the
drawing area while glyph 0 is current).
pixel DUMP X Y: prints the colour at (X, Y) as "R G B".
text-rows DUMP X Y W H: prints, one per line, the middle row of every band of
rows in the box (X, Y, W, H) whose pixels are not all of one colour (the
lines of text in a menu; one-colour rows such as separators and padding
split the bands).
text-columns DUMP X Y W H: the same for columns, with gaps of fewer than 8
one-colour columns joined (the titles of a menu bar).
expect DUMP: reads lines "X Y R G B" from the standard input and compares
each with the screen; prints the first mismatches and the number of them,
and exits with status 1 if there is any.
editor-rows DUMP X Y: prints the eight rows of the glyph shown by the editor
whose drawing area lies at (X, Y), "#" for ink (white) and "." for paper,
read at the middle of every 16 x 16 square.
"""
import sys

WIDTH, HEIGHT = 1280, 1024
CURSOR = (0, 255, 127)


def load(path):
    data = open(path, "rb").read()
    assert len(data) == WIDTH * HEIGHT * 3, len(data)
    return data


def pixel(data, x, y):
    i = 3 * (y * WIDTH + x)
    return tuple(data[i:i + 3])


def find_cursor(data):
    target = bytes(CURSOR)
    i = data.find(target)
    while i >= 0 and i % 3 != 0:
        i = data.find(target, i + 1)
    if i < 0:
        return None
    y, x = divmod(i // 3, WIDTH)
    return x - 1, y


def uniform(data, points):
    first = None
    for x, y in points:
        colour = pixel(data, x, y)
        if first is None:
            first = colour
        elif colour != first:
            return False
    return True


def bands(marked, start, join_gap):
    """Middles of the runs of True in marked; runs split by fewer than
    join_gap False entries are joined."""
    runs = []
    for i, on in enumerate(marked):
        if not on:
            continue
        if runs and i - runs[-1][1] - 1 < join_gap:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return [start + (a + b) // 2 for a, b in runs]


def text_rows(data, x, y, w, h):
    marked = [not uniform(data, ((x + i, y + j) for i in range(w)))
              for j in range(h)]
    return bands(marked, y, 1)


def text_columns(data, x, y, w, h):
    marked = [not uniform(data, ((x + i, y + j) for j in range(h)))
              for i in range(w)]
    return bands(marked, x, 8)


def expect(data, lines):
    wrong = 0
    for line in lines:
        fields = line.split()
        if not fields:
            continue
        x, y, r, g, b = map(int, fields)
        got = pixel(data, x, y)
        if got != (r, g, b):
            wrong += 1
            if wrong <= 5:
                print(f"pixel ({x}, {y}): expected {r} {g} {b}, got {got[0]} {got[1]} {got[2]}")
    if wrong:
        print(f"{wrong} pixels differ")
        sys.exit(1)


def main():
    command, path = sys.argv[1], sys.argv[2]
    data = load(path)
    if command == "find-cursor":
        found = find_cursor(data)
        if found is None:
            sys.exit("no cursor on the screen")
        print(*found)
    elif command == "pixel":
        print(*pixel(data, int(sys.argv[3]), int(sys.argv[4])))
    elif command in ("text-rows", "text-columns"):
        box = [int(v) for v in sys.argv[3:7]]
        finder = text_rows if command == "text-rows" else text_columns
        for middle in finder(data, *box):
            print(middle)
    elif command == "editor-rows":
        x0, y0 = int(sys.argv[3]), int(sys.argv[4])
        for row in range(8):
            print("".join("#" if pixel(data, x0 + 16 * column + 8, y0 + 16 * row + 8) == (255, 255, 255) else "."
                          for column in range(8)))
    elif command == "expect":
        expect(data, sys.stdin)
    else:
        sys.exit(f"unknown command {command}")


main()
