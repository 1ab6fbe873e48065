#!/usr/bin/env python3
"""Draws the player's icons (32 x 32 PNG, antialiased) into this folder.

Run by hand after changing a shape; the PNG files are kept in the repository.
"""
import struct
import zlib
from pathlib import Path

SIZE = 32
SAMPLES = 4  # per axis, for smooth edges
BLUE = (31, 63, 127)


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


ICONS = {
    "play": [(BLUE, [(9, 5), (27, 16), (9, 27)])],
    "pause": [(BLUE, rect(8, 6, 14, 26)), (BLUE, rect(18, 6, 24, 26))],
    "back": [(BLUE, [(3, 16), (15, 7), (15, 25)]), (BLUE, [(15, 16), (27, 7), (27, 25)])],
    "restart-sequence": [(BLUE, rect(5, 7, 9, 25)), (BLUE, [(27, 7), (11, 16), (27, 25)])],
    "restart-task": [
        (BLUE, rect(3, 7, 7, 25)),
        (BLUE, [(18, 7), (8, 16), (18, 25)]),
        (BLUE, [(29, 7), (19, 16), (29, 25)]),
    ],
    "player": [
        ((32, 32, 32), rect(2, 6, 30, 26)),
        ((224, 48, 48), rect(5, 9, 15, 23)),
        ((48, 160, 48), rect(17, 9, 27, 23)),
    ],
}


def inside(polygon, x, y):
    result = False
    j = len(polygon) - 1
    for i, (xi, yi) in enumerate(polygon):
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    for colour, polygon in reversed(shapes):  # last shape on top
                        if inside(polygon, x, y):
                            r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
                            break
            n = SAMPLES * SAMPLES
            if a:
                row += bytes([round(r / a), round(g / a), round(b / a), round(255 * a / n)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = Path(__file__).parent
    for name, shapes in ICONS.items():
        (folder / f"{name}.png").write_bytes(png(render(shapes)))
