#!/usr/bin/env python3
"""Writes pelmaro.ico: a gold coin with a yen sign, 32x32 and 16x16 in the
standard 16-colour palette. Run it again after changing the drawing; the
output is the same bytes every time."""

import struct
import sys

# Standard 16-colour palette as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0x80, 0x80, 0x80),
    (0xC0, 0xC0, 0xC0), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
MAROON, OLIVE, YELLOW, WHITE = 1, 3, 11, 15


def draw(size):
    """Returns rows top to bottom of palette indices, None for transparent."""
    centre = (size - 1) / 2
    radius = size / 2 - 0.5
    unit = size / 16  # the sign is drawn on a 16-unit grid
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - centre, y - centre
            distance = (dx * dx + dy * dy) ** 0.5
            if distance > radius:
                row.append(None)
                continue
            colour = OLIVE if distance > radius - unit else YELLOW
            if colour == YELLOW and dx < 0 and dy < 0 and distance > radius - 2.2 * unit:
                colour = WHITE  # a glint on the upper left rim
            gx, gy = (x + 0.5) / unit, (y + 0.5) / unit  # pixel centre on the grid
            upper = 3.5 <= gy < 8.5 and abs(abs(gx - 8) - (8.5 - gy) * 0.8) < 0.9
            stem = 8 <= gy < 13 and 7 <= gx < 9
            bars = (gy // 1 in (9, 11)) and 4 <= gx < 12
            if upper or stem or bars:
                colour = MAROON
            row.append(colour)
        pixels.append(row)
    return pixels


def image(size):
    """A 4-bit device-independent bitmap with its AND mask, as icons store it."""
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    colour_rows, mask_rows = [], []
    for row in reversed(pixels):  # bottom-up
        nibbles = [0 if p is None else p for p in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, size, 2))
        colour_rows.append(line + b"\0" * (-len(line) % 4))
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is None else 0)
        line = bits.to_bytes(size // 8, "big")
        mask_rows.append(line + b"\0" * (-len(line) % 4))
    return header + palette + b"".join(colour_rows) + b"".join(mask_rows)


def icon(sizes):
    images = [image(size) for size in sizes]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, data in zip(sizes, images):
        directory += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return directory + b"".join(images)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else "pelmaro.ico"
    with open(target, "wb") as out:
        out.write(icon([32, 16]))
