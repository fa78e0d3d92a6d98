#!/usr/bin/env python3
"""Writes the bitmaps of the component-model tests next to this script.

SEARCH.bmp: 16 by 16, 32 bits, rows bottom-up, a ring on black with a handle.
FUNNEL.bmp: 16 by 16, 24 bits, rows top-down, a funnel on black.
The tests read back a few pixels, so the pictures are fixed by the functions below.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def search(x, y):
    # A ring around (6, 6) and a handle towards the lower right, white on black.
    d2 = (x - 6) ** 2 + (y - 6) ** 2
    if 16 <= d2 <= 30 or (x == y and x >= 10):
        return (255, 255, 255)
    return (0, 0, 0)


def funnel(x, y):
    # Red rows narrowing downwards, then a spout.
    if y < 8 and y <= x <= 15 - y:
        return (255, 0, 0)
    if 8 <= y < 14 and 7 <= x <= 8:
        return (255, 0, 0)
    return (0, 0, 0)


def bmp(width, height, bits, top_down, pixel):
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for row in range(height):
        y = row if top_down else height - 1 - row
        data = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r)) + (b"\x00" if bits == 32 else b"")
        data += b"\x00" * (stride - len(data))
        rows.append(bytes(data))
    pixels = b"".join(rows)
    offset = 14 + 40
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, 0, len(pixels),
                       2835, 2835, 0, 0)
    return header + info + pixels


def main():
    with open(os.path.join(HERE, "SEARCH.bmp"), "wb") as f:
        f.write(bmp(16, 16, 32, False, search))
    with open(os.path.join(HERE, "FUNNEL.bmp"), "wb") as f:
        f.write(bmp(16, 16, 24, True, funnel))


if __name__ == "__main__":
    main()
