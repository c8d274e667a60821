"""Contact sheets of the waves as PNG files, drawn with the standard library
only (a tiny RGB raster, a 3x5 digit font, zlib for the PNG stream)."""

import struct
import zlib

FONT = {  # 3x5 glyphs, rows top to bottom, 3 bits each
    "0": [7, 5, 5, 5, 7], "1": [2, 6, 2, 2, 7], "2": [7, 1, 7, 4, 7],
    "3": [7, 1, 7, 1, 7], "4": [5, 5, 7, 1, 1], "5": [7, 4, 7, 1, 7],
    "6": [7, 4, 7, 5, 7], "7": [7, 1, 2, 2, 2], "8": [7, 5, 7, 5, 7],
    "9": [7, 5, 7, 1, 7], "B": [6, 5, 6, 5, 6], " ": [0, 0, 0, 0, 0],
}

WHITE = (255, 255, 255)
GRID = (222, 226, 232)
AXIS = (190, 196, 206)
INK = (30, 60, 140)
TEXT = (40, 40, 40)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = bytearray(WHITE * (width * height))

    def set(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = 3 * (y * self.w + x)
            self.px[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, w, h, colour):
        for x in range(x0, x0 + w):
            self.set(x, y0, colour)
            self.set(x, y0 + h - 1, colour)
        for y in range(y0, y0 + h):
            self.set(x0, y, colour)
            self.set(x0 + w - 1, y, colour)

    def line(self, x0, y0, x1, y1, colour):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, colour)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def text(self, x, y, s, colour=TEXT, scale=2):
        for ch in s:
            for row, bits in enumerate(FONT[ch]):
                for col in range(3):
                    if bits & (4 >> col):
                        for a in range(scale):
                            for b in range(scale):
                                self.set(x + col * scale + a, y + row * scale + b, colour)
            x += 4 * scale

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(self.px[3 * y * self.w:3 * (y + 1) * self.w])
                       for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))
        print("wrote", path)


def plot(canvas, x0, y0, w, h, samples, number):
    """One cell: frame, centre line, the cycle (samples 0 ... 128) and its number."""
    canvas.rect(x0, y0, w, h, GRID)
    top = y0 + 14
    ph = h - 18
    canvas.line(x0 + 2, top + ph // 2, x0 + w - 3, top + ph // 2, AXIS)
    canvas.text(x0 + 3, y0 + 2, str(number))
    pts = []
    for i, v in enumerate(samples + [samples[0]]):
        x = x0 + 2 + round(i * (w - 5) / len(samples))
        y = top + round((255 - v) * (ph - 1) / 255)
        pts.append((x, y))
    for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
        canvas.line(xa, ya, xb, yb, INK)


def wave_sheet(path, waves, labels, cols=16, cell_w=100, cell_h=76):
    rows = (len(waves) + cols - 1) // cols
    c = Canvas(cols * cell_w, rows * cell_h)
    for n, w in enumerate(waves):
        plot(c, (n % cols) * cell_w, (n // cols) * cell_h, cell_w - 2, cell_h - 2, w, n)
    c.save(path)


def bank_sheet(path, waves, banks, cell_w=68, cell_h=58, margin=44):
    cols = max(len(b) for b in banks)
    c = Canvas(margin + cols * cell_w, len(banks) * cell_h)
    for b, entries in enumerate(banks):
        y = b * cell_h
        c.text(4, y + cell_h // 2 - 5, "B" + str(b))
        for j, n in enumerate(entries):
            plot(c, margin + j * cell_w, y, cell_w - 2, cell_h - 2, waves[n], n)
    c.save(path)
