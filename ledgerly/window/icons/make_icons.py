#!/usr/bin/env python3
"""Draws ledgerly's icon, an open yellow folder holding a white ruled sheet, in the
16-colour palette at 32x32 and 16x16, and writes each size as XPM (built into the
program) and PNG (installed into the hicolor theme). Run it again after a change and
commit what it writes."""

import struct
import zlib
from pathlib import Path

# The classic 16-colour palette; '.' stays transparent.
PALETTE = {
    'k': (0x00, 0x00, 0x00), 'o': (0x80, 0x80, 0x00), 'y': (0xFF, 0xFF, 0x00),
    'w': (0xFF, 0xFF, 0xFF), 's': (0xC0, 0xC0, 0xC0), 'g': (0x80, 0x80, 0x80),
    'n': (0x00, 0x00, 0x80), 'b': (0x00, 0x00, 0xFF),
}


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            pixels[y][x] = colour


def frame(pixels, x0, y0, x1, y1, fill, edge):
    rect(pixels, x0, y0, x1, y1, edge)
    rect(pixels, x0 + 1, y0 + 1, x1 - 1, y1 - 1, fill)


def slanted_flap(pixels, left, right, top, bottom, slant, fill, edge):
    """The open front of the folder: a parallelogram leaning to the right at the top."""
    height = bottom - top
    for y in range(top, bottom + 1):
        shift = round(slant * (bottom - y) / height)
        x0, x1 = left + shift, right + shift
        for x in range(x0, x1 + 1):
            on_edge = y in (top, bottom) or x in (x0, x1)
            pixels[y][x] = edge if on_edge else fill


def draw(size):
    p = [['.'] * size for _ in range(size)]
    if size == 32:
        frame(p, 1, 5, 11, 8, 'y', 'o')          # tab of the folder's back
        frame(p, 1, 7, 26, 29, 'y', 'o')         # back of the folder
        frame(p, 9, 1, 24, 24, 'w', 'k')         # the sheet standing in it
        for y in range(4, 22, 3):                # its ruled lines of text
            rect(p, 11, y, 22 if y % 2 else 19, y, 'n')
        rect(p, 25, 3, 25, 25, 'g')              # the sheet's shadow
        slanted_flap(p, 1, 25, 15, 29, 5, 'y', 'o')
        rect(p, 2, 30, 26, 30, 'k')              # shadow under the folder
    else:
        frame(p, 0, 2, 5, 4, 'y', 'o')
        frame(p, 0, 3, 13, 14, 'y', 'o')
        frame(p, 4, 0, 12, 11, 'w', 'k')
        for y in range(2, 10, 2):
            rect(p, 6, y, 10 if y % 4 else 9, y, 'n')
        slanted_flap(p, 0, 12, 7, 14, 3, 'y', 'o')
        rect(p, 1, 15, 13, 15, 'k')
    return p


def write_xpm(path, name, pixels):
    size = len(pixels)
    used = sorted({c for row in pixels for c in row})
    lines = [f'"{size} {size} {len(used)} 1",']
    for c in used:
        colour = 'None' if c == '.' else '#%02X%02X%02X' % PALETTE[c]
        lines.append(f'"{c} c {colour}",')
    lines += [f'"{"".join(row)}",' for row in pixels]
    lines[-1] = lines[-1].rstrip(',')
    path.write_text('/* XPM */\nstatic const char* ' + name + '[] = {\n' +
                    '\n'.join(lines) + '\n};\n')


def write_png(path, pixels):
    size = len(pixels)
    raw = b''
    for row in pixels:
        raw += b'\x00'
        for c in row:
            raw += bytes(PALETTE[c]) + b'\xff' if c != '.' else b'\x00\x00\x00\x00'

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
                     chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    here = Path(__file__).resolve().parent
    for size in (32, 16):
        pixels = draw(size)
        write_xpm(here / f'ledgerly-{size}.xpm', f'ledgerly_{size}', pixels)
        write_png(here / f'ledgerly-{size}.png', pixels)


if __name__ == '__main__':
    main()
