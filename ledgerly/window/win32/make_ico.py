#!/usr/bin/env python3
"""Writes ledgerly.exe's icon file from the project's own drawings: the 32x32 and 16x16
XPM pictures in ../icons, each as a 16-colour (4 bits per pixel) image with its
transparency mask, the form a Windows icon resource takes.
Usage: make_ico.py OUTPUT.ico ICON-32.xpm ICON-16.xpm"""

import re
import struct
import sys

# The system's 16-colour palette, in its order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]


def read_xpm(path):
    """Rows of palette indexes, None where the picture is transparent."""
    strings = re.findall(r'"([^"]*)"', open(path).read())
    width, height, colours, per_pixel = map(int, strings[0].split()[:4])
    index_of = {}
    for line in strings[1:1 + colours]:
        key, value = line[:per_pixel], line[per_pixel:].split()[-1]
        if value == 'None':
            index_of[key] = None
        else:
            rgb = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
            if rgb not in PALETTE:
                sys.exit(f'{path}: colour {value} is not one of the 16')
            index_of[key] = PALETTE.index(rgb)
    rows = strings[1 + colours:1 + colours + height]
    return [[index_of[row[x * per_pixel:(x + 1) * per_pixel]] for x in range(width)]
            for row in rows]


def image(pixels):
    size = len(pixels)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b''.join(struct.pack('BBBB', b, g, r, 0) for r, g, b in PALETTE)
    colour_rows, mask_rows = b'', b''
    for row in reversed(pixels):  # bottom-up, as bitmaps are stored
        nibbles = [0 if p is None else p for p in row]
        colour = bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, size, 2))
        colour_rows += colour + b'\0' * (-len(colour) % 4)
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        mask = bits.to_bytes(size // 8, 'big')
        mask_rows += mask + b'\0' * (-len(mask) % 4)
    return header + palette + colour_rows + mask_rows


def main():
    output, *pictures = sys.argv[1:]
    images = [(len(p), image(p)) for p in map(read_xpm, pictures)]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, body in images:
        data += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(body), offset)
        offset += len(body)
    data += b''.join(body for _, body in images)
    with open(output, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main()
