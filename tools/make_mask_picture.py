#!/usr/bin/env python3
"""Writes mask_picture.dib, the 178 x 60 one-bit picture laid over the clock face.

The picture is white with black shapes (the labels HOUR, MIN and SEC, two brackets and the close
box). It is kept as a device-independent bitmap without file header: a 40-byte header, a
two-entry colour table (0 white, 1 black), 60 rows of 24 bytes stored bottom row first with
bit 7 leftmost, and two trailing zero bytes. Run it after editing BLACK below; the build embeds
the committed file.
"""
import struct
import sys
from pathlib import Path

WIDTH, HEIGHT = 178, 60
STRIDE = 24  # 178 bits padded to a multiple of 32

# Black columns of each row, counted from the top; ranges are inclusive.
BLACK = {
    1: "20, 24, 28-30, 35, 39, 42-45, 80, 86, 88, 91, 95, 137-138, 142-146, 149-151",
    2: "20, 24, 27, 31, 35, 39, 42, 46, 80-81, 85-86, 88, 91-92, 95, 136, 139, 142, 148, 152",
    3: "20, 24, 27, 31, 35, 39, 42, 46, 80-81, 85-86, 88, 91-92, 95, 136, 142, 148",
    4: "20-24, 27, 31, 35, 39, 42-45, 80, 82, 84, 86, 88, 91, 93, 95, 137-138, 142-146, 148",
    5: "6-11, 20, 24, 27, 31, 35, 39, 42, 45, 80, 82, 84, 86, 88, 91, 94-95, 139, 142, 148, 166-171",
    6: "6, 20, 24, 27, 31, 35, 39, 42, 46, 80, 82, 84, 86, 88, 91, 94-95, 136, 139, 142, 148, 152, 171",
    7: "6, 20, 24, 28-30, 36-38, 42, 46, 80, 83, 86, 88, 91, 95, 137-138, 142-146, 149-151, 171",
    **{row: "6, 171" for row in range(8, 33)},
    33: "6-11, 166-171",
    49: "167-174",
    50: "167-168, 173-174",
    51: "167, 169, 172, 174",
    52: "167, 170-171, 174",
    53: "167, 170-171, 174",
    54: "167, 169, 172, 174",
    55: "167-168, 173-174",
    56: "167-174",
}


def columns(ranges):
    for part in ranges.split(","):
        first, _, last = part.strip().partition("-")
        yield from range(int(first), int(last or first) + 1)


def picture_bytes():
    rows = [bytearray(STRIDE) for _ in range(HEIGHT)]
    for y, ranges in BLACK.items():
        for x in columns(ranges):
            rows[y][x // 8] |= 0x80 >> (x % 8)
    image_size = STRIDE * HEIGHT + 2
    header = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 1, 0, image_size, 2834, 2834, 0, 0)
    colours = bytes([255, 255, 255, 0, 0, 0, 0, 0])
    return header + colours + b"".join(reversed(rows)) + b"\0\0"


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("mask_picture.dib")
    data = picture_bytes()
    out.write_bytes(data)
    black = sum(bin(b).count("1") for b in data[48:48 + STRIDE * HEIGHT])
    print(f"{out}: {len(data)} bytes, {black} black pixels")


if __name__ == "__main__":
    main()
