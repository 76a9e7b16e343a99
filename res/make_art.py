#!/usr/bin/env python3
"""Draws the installer's artwork: three 24-bit bitmaps and two icons.

Run from anywhere: python3 res/make_art.py. Standard library only, so the
pictures can be remade on any machine; the results are committed beside it.
Everything is drawn as signed-distance shapes with 4x4 supersampling.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SS = 4  # samples per pixel along each axis


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def rounded_rect_sdf(cx, cy, w, h, r, angle):
    """Distance field of a rounded rectangle centred at (cx, cy), rotated by angle (degrees)."""
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def local(x, y):
        dx, dy = x - cx, y - cy
        return dx * ca + dy * sa, -dx * sa + dy * ca

    def sdf(x, y):
        lx, ly = local(x, y)
        qx, qy = abs(lx) - (w / 2 - r), abs(ly) - (h / 2 - r)
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - r

    return sdf, local


class Card:
    """A slide card: drop shadow, white border, a styled face with a title bar and lines."""

    def __init__(self, cx, cy, w, h, angle, top, bottom, accent):
        self.outer, self.local = rounded_rect_sdf(cx, cy, w, h, max(2, w * 0.05), angle)
        self.shadow, _ = rounded_rect_sdf(cx + w * 0.03, cy + h * 0.05, w, h, max(2, w * 0.05), angle)
        border = max(1.0, w * 0.035)
        self.inner, _ = rounded_rect_sdf(cx, cy, w - 2 * border, h - 2 * border, max(1, w * 0.03), angle)
        self.w, self.h = w - 2 * border, h - 2 * border
        self.top, self.bottom, self.accent = top, bottom, accent

    def face(self, x, y):
        lx, ly = self.local(x, y)
        u, v = lx / self.w + 0.5, ly / self.h + 0.5
        colour = mix(self.top, self.bottom, min(max(v, 0), 1))
        # a soft diagonal sheen
        sheen = max(0.0, 1 - abs((u - v * 0.6) - 0.15) * 6) * 0.18
        colour = mix(colour, (255, 255, 255), sheen)
        # title bar and two text lines in the accent colour
        if 0.1 < u < 0.75 and 0.14 < v < 0.27:
            colour = mix(colour, self.accent, 0.9)
        elif 0.1 < u < 0.9 and 0.42 < v < 0.48:
            colour = mix(colour, (255, 255, 255), 0.55)
        elif 0.1 < u < 0.66 and 0.56 < v < 0.62:
            colour = mix(colour, (255, 255, 255), 0.55)
        return colour

    def layers(self):
        return [
            (self.shadow, lambda x, y: (0, 0, 0), 0.18),
            (self.outer, lambda x, y: (255, 255, 255), 1.0),
            (self.inner, self.face, 1.0),
        ]


def render(width, height, background, layers):
    pixels = []
    step = 1.0 / SS
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0]
            for sy in range(SS):
                y = py + (sy + 0.5) * step
                for sx in range(SS):
                    x = px + (sx + 0.5) * step
                    c = background(x, y)
                    for sdf, paint, alpha in layers:
                        if sdf(x, y) <= 0:
                            c = mix(c, paint(x, y), alpha)
                    acc[0] += c[0]
                    acc[1] += c[1]
                    acc[2] += c[2]
            n = SS * SS
            row.append(tuple(int(round(min(255, max(0, a / n)))) for a in acc))
        pixels.append(row)
    return pixels


def write_bmp(name, pixels):
    height, width = len(pixels), len(pixels[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):  # bottom-up rows
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


def icon_image(size, layers):
    """32-bit BGRA DIB with an AND mask, as an icon directory entry holds it."""
    rgba = []
    step = 1.0 / SS
    for py in range(size):
        row = []
        for px in range(size):
            acc, cover = [0.0, 0.0, 0.0], 0.0
            for sy in range(SS):
                y = py + (sy + 0.5) * step
                for sx in range(SS):
                    x = px + (sx + 0.5) * step
                    c, a = (0, 0, 0), 0.0
                    for sdf, paint, alpha in layers:
                        if sdf(x, y) <= 0:
                            c = mix(c, paint(x, y), alpha if a > 0 else 1.0)
                            a = a + (1 - a) * alpha
                    acc = [acc[i] + c[i] * a for i in range(3)]
                    cover += a
            n = SS * SS
            alpha = cover / n
            colour = tuple(int(round(acc[i] / cover)) if cover else 0 for i in range(3))
            row.append(colour + (int(round(alpha * 255)),))
        rgba.append(row)
    xor = bytearray()
    for row in reversed(rgba):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray(mask_stride * size)  # all zero: the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + xor + mask


def write_ico(name, images):
    entries, blobs = bytearray(), bytearray()
    offset = 6 + 16 * len(images)
    for size, blob in images:
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        blobs += blob
        offset += len(blob)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + blobs)


CORAL = ((255, 138, 101), (214, 69, 65), (255, 224, 178))
TEAL = ((77, 208, 196), (0, 121, 140), (224, 247, 250))
GOLD = ((255, 213, 79), (239, 146, 20), (121, 85, 72))
INDIGO = ((121, 134, 203), (48, 63, 159), (232, 234, 246))


def fan(cx, cy, w, h, spread):
    cards = [
        Card(cx - spread * 1.1, cy + spread * 0.25, w, h, -14, *TEAL),
        Card(cx, cy, w, h, -3, *GOLD),
        Card(cx + spread * 1.1, cy - spread * 0.1, w, h, 9, *CORAL),
    ]
    layers = []
    for card in cards:
        layers += card.layers()
    return layers


def welcome():
    # Light, so the black volume name and the dark invitation stay readable at the lower right.
    def background(x, y):
        t = min(1.0, max(0.0, (x / 492) * 0.6 + (y / 280) * 0.4))
        base = mix((226, 236, 248), (250, 251, 253), t)
        glow = math.exp(-(((x - 150) / 170) ** 2 + ((y - 110) / 120) ** 2))
        base = mix(base, (199, 220, 246), glow * 0.6)
        # two faint sweeping arcs
        for r0, shade in ((330, 0.10), (370, 0.07)):
            d = abs(math.hypot(x + 60, y - 520) - r0)
            if d < 1.5:
                base = mix(base, (120, 150, 200), shade * (1.5 - d))
        return base

    layers = fan(165, 105, 150, 100, 62)
    accent, _ = rounded_rect_sdf(246, 277, 492, 6, 0, 0)  # thin accent rule along the bottom edge
    layers.append((accent, lambda x, y: mix((0, 121, 140), (214, 69, 65), x / 492), 1.0))
    return render(492, 280, background, layers)


def header_picture():
    def background(x, y):
        return mix((255, 255, 255), (232, 240, 250), max(0.0, (x - 20) / 100))

    return render(120, 60, background, fan(64, 29, 40, 27, 16))


def usage_picture():
    def background(x, y):
        return mix((238, 243, 250), (214, 226, 242), y / 125)

    layers = Card(92, 60, 148, 98, 0, *INDIGO).layers()
    chip = Card(150, 96, 46, 31, 8, *CORAL).layers()
    return render(184, 125, background, layers + chip)


def main_icon_layers(size):
    s = size / 32.0
    return fan(16 * s, 17 * s, 17 * s, 12 * s, 5.5 * s)


def uninstall_icon_layers(size):
    s = size / 32.0
    layers = Card(14 * s, 14 * s, 22 * s, 15 * s, -6, *TEAL).layers()
    badge, _ = rounded_rect_sdf(23 * s, 23 * s, 14 * s, 14 * s, 7 * s, 0)
    bar, _ = rounded_rect_sdf(23 * s, 23 * s, 8 * s, 2.2 * s, 1 * s, 0)
    layers.append((badge, lambda x, y: (198, 40, 40), 1.0))
    layers.append((bar, lambda x, y: (255, 255, 255), 1.0))
    return layers


if __name__ == "__main__":
    write_bmp("setup.bmp", welcome())
    write_bmp("top.bmp", header_picture())
    write_bmp("use.bmp", usage_picture())
    write_ico("main.ico", [(n, icon_image(n, main_icon_layers(n))) for n in (16, 32, 48)])
    write_ico("uninstall.ico", [(n, icon_image(n, uninstall_icon_layers(n))) for n in (16, 32, 48)])
