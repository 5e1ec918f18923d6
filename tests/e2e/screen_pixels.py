#!/usr/bin/env python3
"""Reads a raw 1280x1024 RGB screen dump and answers questions about it.

find-cursor DUMP: prints the screen position of the grid's drawing area,
found from the first pixel of the cursor colour (it lies at (1, 0) of the
drawing area while glyph 0 is current).
pixel DUMP X Y: prints the colour at (X, Y) as "R G B".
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


main()
