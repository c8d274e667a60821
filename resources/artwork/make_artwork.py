#!/usr/bin/env python3
"""Writes the editor's vector drawings (the SVG files beside this script).

Every drawing is built here from geometry: the lettering comes from a small
geometric alphabet defined below (strokes, bowls and slants turned into
filled outlines), so no drawing depends on an installed font.

The drawings shared by the midnight, pastel, jungle and rossocorsa skins are
painted in six key colours only, each shape with exactly one of them as a
solid, fully opaque fill or stroke, because the editor recolours them by
exact colour match:

    #E7CA83  gold line work           #8E6B29  dark gold
    #E42523  red detail               #FFFFFF  white
    #D9DADB  header plate             #1A171B  header lettering

The neon drawings and the two backdrops are painted in their final colours
and may use gradients and opacity.

Only elements that JUCE's SVG reader draws are used (path, rect, circle,
g, linearGradient and radialGradient) with presentation attributes, no
transforms, and gradients in absolute user-space coordinates. Each drawing
starts with an unpainted frame of its full size, because JUCE fits a
drawing by the bounds of its content rather than by its view box.

    python3 resources/artwork/make_artwork.py            # rewrite the SVGs
    python3 resources/artwork/make_artwork.py --check    # verify the rules
    python3 resources/artwork/make_artwork.py --previews DIR
        # also writes PNG previews of every skin (needs rsvg-convert)
"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))

# Key colours of the shared drawings.
GOLD = "#E7CA83"
DARK_GOLD = "#8E6B29"
RED = "#E42523"
WHITE = "#FFFFFF"
PLATE = "#D9DADB"
PLATE_TEXT = "#1A171B"
KEY_COLOURS = (GOLD, DARK_GOLD, RED, WHITE, PLATE, PLATE_TEXT)

# Final colours of the neon set.
NEON_BLUE = "#318FDF"
NEON_TEXT = "#F2F7FF"
NEON_CYAN = "#00C9FF"
NEON_VIOLET = "#8D54FF"
NEON_MUTED = "#9DB6D6"


# ---------------------------------------------------------------------------
# Numbers and outlines


def num(v):
    """Shortest decimal form with at most five decimals."""
    text = ("%.5f" % v).rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def arc_segments(cx, cy, r, a0, a1):
    """Cubic Bezier pieces (c1, c2, end) of a circular arc from angle a0 to
    a1 in degrees; angles grow clockwise on screen (y points down)."""
    pieces = max(1, int(math.ceil(abs(a1 - a0) / 90.0 - 1e-9)))
    step = math.radians(a1 - a0) / pieces
    k = 4.0 / 3.0 * math.tan(step / 4.0)
    out = []
    t = math.radians(a0)
    for _ in range(pieces):
        t2 = t + step
        p0 = (cx + r * math.cos(t), cy + r * math.sin(t))
        p3 = (cx + r * math.cos(t2), cy + r * math.sin(t2))
        c1 = (p0[0] - k * r * math.sin(t), p0[1] + k * r * math.cos(t))
        c2 = (p3[0] + k * r * math.sin(t2), p3[1] - k * r * math.cos(t2))
        out.append((c1, c2, p3))
        t = t2
    return out


class Shape:
    """A closed outline: a start point and line or cubic segments. Every
    shape made here runs clockwise on screen, so that overlapping shapes of
    one path join under the non-zero fill rule."""

    def __init__(self, start, segments):
        self.start = start
        self.segments = segments  # ("L", p) or ("C", c1, c2, p)

    def mapped(self, f):
        segs = []
        for seg in self.segments:
            if seg[0] == "L":
                segs.append(("L", f(seg[1])))
            else:
                segs.append(("C", f(seg[1]), f(seg[2]), f(seg[3])))
        return Shape(f(self.start), segs)

    def d(self):
        out = ["M%s %s" % (num(self.start[0]), num(self.start[1]))]
        for seg in self.segments:
            if seg[0] == "L":
                out.append("L%s %s" % (num(seg[1][0]), num(seg[1][1])))
            else:
                out.append("C%s %s %s %s %s %s" % tuple(
                    num(c) for p in seg[1:] for c in p))
        return "".join(out) + "Z"


def polygon(points):
    area = sum(points[i][0] * points[(i + 1) % len(points)][1]
               - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points)))
    pts = list(points) if area >= 0 else list(reversed(points))
    return Shape(pts[0], [("L", p) for p in pts[1:]])


def box(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def sector(cx, cy, r, width, a0, a1):
    """A piece of a ring of outer radius r and the given width, from angle a0
    to a1 (a1 > a0, degrees, clockwise on screen); radial cuts at both ends."""
    ri = r - width
    start = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    segs = [("C",) + s for s in arc_segments(cx, cy, r, a0, a1)]
    if ri <= 1e-9:
        segs.append(("L", (cx, cy)))
    else:
        segs.append(("L", (cx + ri * math.cos(math.radians(a1)),
                           cy + ri * math.sin(math.radians(a1)))))
        segs += [("C",) + s for s in arc_segments(cx, cy, ri, a1, a0)]
    return Shape(start, segs)


def ring(cx, cy, r, width):
    return [sector(cx, cy, r, width, -90, 90), sector(cx, cy, r, width, 90, 270)]


def disc(cx, cy, r):
    return [sector(cx, cy, r, r, -90, 90), sector(cx, cy, r, r, 90, 270)]


def slant(xt, xb, s, y0=0.0, y1=1.0):
    """A slanted stroke of perpendicular width s whose centre line runs from
    x = xt at y0 to x = xb at y1, cut level at both ends."""
    h = s * math.hypot(xb - xt, y1 - y0) / (y1 - y0)
    return polygon([(xt - h / 2, y0), (xt + h / 2, y0), (xb + h / 2, y1), (xb - h / 2, y1)])


def hwidth(dx, dy, s):
    """Level width of a slanted stroke of width s and slope dx / dy."""
    return s * math.hypot(dx, dy) / dy


def bar(p0, p1, s, cap0=0.0, cap1=0.0):
    """A straight stroke of width s between two points, extended by cap0 and
    cap1 beyond its ends."""
    dx, dy = p1[0] - p0[0], p1[1] - p0[1]
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy * s / 2, ux * s / 2
    a = (p0[0] - ux * cap0, p0[1] - uy * cap0)
    b = (p1[0] + ux * cap1, p1[1] + uy * cap1)
    return polygon([(a[0] + nx, a[1] + ny), (b[0] + nx, b[1] + ny),
                    (b[0] - nx, b[1] - ny), (a[0] - nx, a[1] - ny)])


def diamond(cx, cy, rx, ry=None):
    ry = rx if ry is None else ry
    return polygon([(cx, cy - ry), (cx + rx, cy), (cx, cy + ry), (cx - rx, cy)])


def path_d(shapes):
    return "".join(s.d() for s in shapes)


PATH_TOKEN = re.compile(r"[A-Za-z]|-?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
PATH_ARGS = {"M": 2, "L": 2, "H": 1, "V": 1, "C": 6, "Z": 0}


def parse_d(d):
    """Commands of path data as written here: absolute M, L, H, V, C and Z
    only. Returns (command, [points]) pairs, H and V turned into L."""
    tokens = PATH_TOKEN.findall(d)
    out = []
    i = 0
    pos = start = (0.0, 0.0)
    while i < len(tokens):
        cmd = tokens[i]
        if cmd not in PATH_ARGS:
            raise ValueError("unsupported path command %r" % cmd)
        n = PATH_ARGS[cmd]
        args = [float(t) for t in tokens[i + 1:i + 1 + n]]
        i += 1 + n
        if cmd == "H":
            cmd, pts = "L", [(args[0], pos[1])]
        elif cmd == "V":
            cmd, pts = "L", [(pos[0], args[0])]
        else:
            pts = [(args[j], args[j + 1]) for j in range(0, n, 2)]
        if cmd == "M":
            start = pts[0]
        pos = pts[-1] if pts else start
        out.append((cmd, pts))
    return out


def map_d(d, f):
    """Path data with every point moved by f."""
    return "".join(cmd + " ".join("%s %s" % (num(x), num(y)) for x, y in map(f, pts))
                   for cmd, pts in parse_d(d))


# ---------------------------------------------------------------------------
# The alphabet. Each glyph is drawn on a cap height of 1 (y = 0 at the cap
# line, y = 1 on the base line) for a stroke width s, and returns its advance
# width and its shapes. Bowls are true circles, slants are cut level, pointed
# joints end flat, and the S is two half rings with level terminals.


def _stem(x, s, y0=0.0, y1=1.0):
    return box(x, y0, x + s, y1)


def g_A(s):
    w = 0.80
    h = hwidth(w / 2, 1, s)
    c = w / 2
    y = 0.66
    xl = c + (h / 2 - c) * (y + s / 2)
    return w, [slant(c, h / 2, s), slant(c, w - h / 2, s), box(xl, y, w - xl, y + s)]


def _bowl(cx, top, r, s):
    return sector(cx, top + r, r, s, -90, 90)


def g_B(s):
    r = (0.5 + s / 2) / 2
    wl = 0.70
    cxl, cxu = wl - r, wl - r - 0.06
    return wl, [_stem(0, s), box(0, 0, cxu, s), box(0, 0.5 - s / 2, cxl, 0.5 + s / 2),
                box(0, 1 - s, cxl, 1), _bowl(cxu, 0, r, s), _bowl(cxl, 1 - 2 * r, r, s)]


def g_C(s):
    w = 0.5 + 0.5 * math.cos(math.radians(42))
    return w, [sector(0.5, 0.5, 0.5, s, 42, 318)]


def g_D(s):
    w = 0.80
    cx = w - 0.5
    return w, [_stem(0, s), box(0, 0, cx, s), box(0, 1 - s, cx, 1), _bowl(cx, 0, 0.5, s)]


def g_E(s):
    w = 0.56
    return w, [_stem(0, s), box(0, 0, w, s), box(0, 0.5 - s / 2, w * 0.86, 0.5 + s / 2),
               box(0, 1 - s, w, 1)]


def g_F(s):
    w = 0.54
    return w, [_stem(0, s), box(0, 0, w, s), box(0, 0.5 - s / 2, w * 0.86, 0.5 + s / 2)]


def g_G(s):
    return 1.0, [sector(0.5, 0.5, 0.5, s, 0, 312), box(0.54, 0.5, 1.0, 0.5 + s)]


def g_H(s):
    w = 0.70
    return w, [_stem(0, s), _stem(w - s, s), box(0, 0.5 - s / 2, w, 0.5 + s / 2)]


def g_I(s):
    return s, [_stem(0, s)]


def g_J(s):
    w = 0.56
    r = w / 2
    return w, [_stem(w - s, s, 0, 1 - r), sector(r, 1 - r, r, s, 0, 180)]


def g_K(s):
    w = 0.70
    h = hwidth(w - s, 0.6, s)
    xt, xb = w - h / 2, s + h / 2
    y = 0.40
    return w, [_stem(0, s), slant(xt, xb, s, 0, 0.6),
               slant(xt + (xb - xt) * y / 0.6, w - h / 2, s, y, 1)]


def g_L(s):
    w = 0.52
    return w, [_stem(0, s), box(0, 1 - s, w, 1)]


def g_M(s):
    w = 0.92
    h = hwidth(w / 2, 1, s)
    return w, [_stem(0, s), _stem(w - s, s), slant(h / 2, w / 2, s), slant(w - h / 2, w / 2, s)]


def g_N(s):
    w = 0.74
    h = hwidth(w, 1, s)
    return w, [_stem(0, s), _stem(w - s, s), slant(h / 2, w - h / 2, s)]


def g_O(s):
    return 1.0, ring(0.5, 0.5, 0.5, s)


def _p_bowl(s, w, height):
    r = (height + s / 2) / 2
    cx = w - r
    return r, cx, [_stem(0, s), box(0, 0, cx, s), box(0, 2 * r - s, cx, 2 * r),
                   _bowl(cx, 0, r, s)]


def g_P(s):
    w = 0.66
    _, _, shapes = _p_bowl(s, w, 0.56)
    return w, shapes


def g_Q(s):
    h = hwidth(0.24, 0.32, s)
    return 1.0, ring(0.5, 0.5, 0.5, s) + [slant(0.70, 1.0 - h / 2, s, 0.68, 1.0)]


def g_R(s):
    w = 0.70
    r, cx, shapes = _p_bowl(s, w - 0.02, 0.56)
    h = hwidth(w - cx, 1 - 2 * r, s)
    return w, shapes + [slant(cx - 0.04, w - h / 2, s, 2 * r - s, 1)]


def g_S(s):
    r = (0.5 + s / 2) / 2
    cx = r
    w = 2 * r
    return w, [sector(cx, r, r, s, 90, 270), sector(cx, 1 - r, r, s, -90, 90),
               box(cx, 0, cx + 0.9 * r, s), box(cx - 0.9 * r, 1 - s, cx, 1)]


def g_T(s):
    w = 0.68
    return w, [box(0, 0, w, s), _stem((w - s) / 2, s)]


def g_U(s):
    w = 0.72
    r = w / 2
    return w, [_stem(0, s, 0, 1 - r), _stem(w - s, s, 0, 1 - r), sector(r, 1 - r, r, s, 0, 180)]


def g_V(s):
    w = 0.78
    h = hwidth(w / 2, 1, s)
    return w, [slant(h / 2, w / 2, s), slant(w - h / 2, w / 2, s)]


def g_W(s):
    w = 1.12
    h = hwidth(w / 4, 1, s)
    return w, [slant(h / 2, w / 4, s), slant(w / 2, w / 4, s),
               slant(w / 2, 3 * w / 4, s), slant(w - h / 2, 3 * w / 4, s)]


def g_X(s):
    w = 0.74
    h = hwidth(w, 1, s)
    return w, [slant(h / 2, w - h / 2, s), slant(w - h / 2, h / 2, s)]


def g_Y(s):
    w = 0.76
    h = hwidth(w / 2, 0.55, s)
    return w, [slant(h / 2, w / 2, s, 0, 0.55), slant(w - h / 2, w / 2, s, 0, 0.55),
               box(w / 2 - s / 2, 0.5, w / 2 + s / 2, 1)]


def g_Z(s):
    w = 0.68
    h = hwidth(w, 1 - 2 * s, s)
    return w, [box(0, 0, w, s), box(0, 1 - s, w, 1), slant(w - h / 2, h / 2, s, s, 1 - s)]


def g_0(s):
    w = 0.64
    r = w / 2
    return w, [sector(r, r, r, s, 180, 360), sector(r, 1 - r, r, s, 0, 180),
               _stem(0, s, r, 1 - r), _stem(w - s, s, r, 1 - r)]


def g_1(s):
    w = 0.50
    x = 0.24
    h = hwidth(x, 0.30, s * 0.9)
    return w, [_stem(x, s), slant(x + s / 2 - 0.02, 0.02 + h / 2, s * 0.9, 0, 0.30),
               box(0.02, 1 - s, w, 1)]


def g_2(s):
    w = 0.62
    r = w / 2
    end = math.radians(28)
    rc = r - s / 2
    p = (r + rc * math.cos(end), r + rc * math.sin(end))
    return w, [sector(r, r, r, s, 180, 28 + 360), bar(p, (s * 0.6, 1 - s / 2), s, 0, 0),
               box(0, 1 - s, w, 1)]


def g_3(s):
    r = (0.5 + s / 2) / 2
    w = 0.62
    cxl, cxu = w - r, w - r - 0.04
    return w, [box(0.02, 0, cxu, s), box(0.16, 0.5 - s / 2, cxl, 0.5 + s / 2),
               box(0.02, 1 - s, cxl, 1), _bowl(cxu, 0, r, s), _bowl(cxl, 1 - 2 * r, r, s)]


def g_4(s):
    w = 0.66
    x = w - 0.16 - s
    y = 0.70
    h = hwidth(x, y, s)
    return w, [_stem(x, s), slant(x + h / 2, h / 2, s, 0, y), box(0, y - s, w, y)]


def g_5(s):
    w = 0.62
    r = (0.58 + s / 2) / 2
    cx = w - r
    top = 1 - 2 * r
    return w, [box(0.02, 0, w, s), _stem(0.02, s, 0, top + s), box(0.02, top, cx, top + s),
               box(0, 1 - s, cx, 1), _bowl(cx, top, r, s)]


def g_6(s):
    w = 0.64
    r = w / 2
    cy = 1 - r
    a = math.radians(200)
    p = (r + (r - s / 2) * math.cos(a), cy + (r - s / 2) * math.sin(a))
    return w, ring(r, cy, r, s) + [slant(w * 0.66, p[0], s, 0, p[1])]


def g_7(s):
    w = 0.62
    h = hwidth(w * 0.6, 1 - s, s)
    return w, [box(0, 0, w, s), slant(w - h / 2, w * 0.32, s, s, 1)]


def g_8(s):
    span = (1 + s) / 2
    rl = span * 0.53
    ru = span - rl
    w = 2 * rl
    return w, ring(rl, ru, ru, s) + ring(rl, 1 - rl, rl, s)


def g_9(s):
    w = 0.64
    r = w / 2
    a = math.radians(20)
    p = (r + (r - s / 2) * math.cos(a), r + (r - s / 2) * math.sin(a))
    return w, ring(r, r, r, s) + [slant(p[0], w * 0.34, s, p[1], 1)]


def g_hyphen(s):
    return 0.46, [box(0.06, 0.52 - s / 2, 0.40, 0.52 + s / 2)]


def g_dot(s):
    return 0.40, [diamond(0.2, 0.52, s * 0.95)]


def g_space(s):
    return 0.36, []


GLYPHS = {
    "A": g_A, "B": g_B, "C": g_C, "D": g_D, "E": g_E, "F": g_F, "G": g_G, "H": g_H,
    "I": g_I, "J": g_J, "K": g_K, "L": g_L, "M": g_M, "N": g_N, "O": g_O, "P": g_P,
    "Q": g_Q, "R": g_R, "S": g_S, "T": g_T, "U": g_U, "V": g_V, "W": g_W, "X": g_X,
    "Y": g_Y, "Z": g_Z, "0": g_0, "1": g_1, "2": g_2, "3": g_3, "4": g_4, "5": g_5,
    "6": g_6, "7": g_7, "8": g_8, "9": g_9, "-": g_hyphen, "\u00b7": g_dot, " ": g_space,
}


def lettering(text, cap, weight, tracking):
    """Shapes of a line of capitals at cap height `cap`, stroke `weight` (as a
    fraction of the cap height) and `tracking` (extra space between glyphs,
    also in cap heights), starting at (0, 0). Returns (width, glyph list),
    each glyph a (character, x offset, shapes) tuple in final units."""
    pen = 0.0
    glyphs = []
    for i, ch in enumerate(text):
        adv, shapes = GLYPHS[ch](weight)
        x0 = pen
        glyphs.append((ch, x0 * cap, [s.mapped(lambda p, x0=x0: ((x0 + p[0]) * cap, p[1] * cap))
                                      for s in shapes]))
        pen += adv + (tracking if i + 1 < len(text) else 0.0)
    return pen * cap, glyphs


def place(glyphs, dx, dy):
    return [s.mapped(lambda p: (p[0] + dx, p[1] + dy)) for _, _, shapes in glyphs for s in shapes]


def text_shapes(text, x, y, cap, weight, tracking, anchor="start"):
    """Lettering placed with its cap line at y; x is its left end, its centre
    (anchor "middle") or its right end (anchor "end")."""
    width, glyphs = lettering(text, cap, weight, tracking)
    if anchor == "middle":
        x -= width / 2
    elif anchor == "end":
        x -= width
    return width, place(glyphs, x, y)


# ---------------------------------------------------------------------------
# SVG documents


class Svg:
    def __init__(self, name, width, height):
        self.name = name
        self.width = width
        self.height = height
        self.defs = []
        self.body = []

    def add(self, tag, **attrs):
        self.body.append(element(tag, attrs))

    def group(self, elements, **attrs):
        self.body.append("<g%s>\n%s\n</g>" % (attributes(attrs), "\n".join(elements)))

    def linear(self, gid, x1, y1, x2, y2, stops):
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                         % (gid, num(x1), num(y1), num(x2), num(y2), stop_list(stops)))
        return "url(#%s)" % gid

    def radial(self, gid, cx, cy, r, stops):
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" '
                         'cx="%s" cy="%s" r="%s">%s</radialGradient>'
                         % (gid, num(cx), num(cy), num(r), stop_list(stops)))
        return "url(#%s)" % gid

    def text(self):
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!-- Written by make_artwork.py; edit the script, not this file. -->\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
                'width="%s" height="%s" viewBox="0 0 %s %s">\n'
                % (self.width, self.height, self.width, self.height))
        parts = [head]
        if self.defs:
            parts.append("<defs>\n%s\n</defs>\n" % "\n".join(self.defs))
        # JUCE fits and stretches a drawing by the bounds of what it holds,
        # not by its view box; this unpainted frame makes the two the same.
        parts.append(element("path", dict(d=anchor_d(self.width, self.height), fill="none")))
        parts.append("\n")
        parts.append("\n".join(self.body))
        parts.append("\n</svg>\n")
        return "".join(parts)


def anchor_d(w, h):
    return "M0 0H%sV%sH0Z" % (w, h)


def attributes(attrs):
    out = []
    for key, value in attrs.items():
        key = key.rstrip("_").replace("_", "-")
        out.append(' %s="%s"' % (key, num(value) if isinstance(value, float) else value))
    return "".join(out)


def element(tag, attrs):
    return "<%s%s/>" % (tag, attributes(attrs))


def stop_list(stops):
    out = []
    for offset, colour, opacity in stops:
        extra = ' stop-opacity="%s"' % num(opacity) if opacity < 1 else ""
        out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(offset), colour, extra))
    return "".join(out)


def filled(shapes, colour, **extra):
    return element("path", dict(d=path_d(shapes), fill=colour, **extra))


def stroked(d, colour, width, **extra):
    attrs = dict(d=d, fill="none", stroke=colour, stroke_width=float(width))
    attrs.update(extra)
    return element("path", attrs)


def fmt_poly(points):
    return "M" + "L".join("%s %s" % (num(x), num(y)) for x, y in points)


def glow(shapes, colour, layers):
    """Soft halo around filled shapes: the outline stroked wide and faint,
    in layers of (width, opacity), widest first."""
    d = path_d(shapes)
    return [stroked(d, colour, w, stroke_opacity=float(o), stroke_linejoin="round")
            for w, o in layers]


def fit_tracking(text, cap, weight, width):
    """Tracking that makes a line of lettering exactly `width` wide."""
    bare, _ = lettering(text, cap, weight, 0.0)
    gaps = max(len(text) - 1, 1)
    return (width - bare) / cap / gaps


# ---------------------------------------------------------------------------
# Lettering and pieces shared by the gold and the neon drawings

WORDMARK_SIZE = (163.43, 21.464)
LOCKUP_SIZE = (246.674, 44.282)
TAGLINE = "8-BIT VOICE \u00b7 ANALOGUE-STYLE FILTER"


def wordmark_parts():
    """The maker's wordmark: CORVANTA between two rules, with a red eye in
    the O. Returns (letters, eye, diamonds, rules, end dots)."""
    w, h = WORDMARK_SIZE
    cap = 12.2
    top = (h - cap) / 2
    width, glyphs = lettering("CORVANTA", cap, 0.125, 0.36)
    x0 = (w - width) / 2
    letters = place(glyphs, x0, top)
    o_x = x0 + glyphs[1][1] + cap / 2
    eye = disc(o_x, top + cap / 2, 1.45)
    mid = h / 2
    diamonds, rules, dots = [], [], []
    for side in (-1, 1):
        edge = x0 - 3.6 if side < 0 else x0 + width + 3.6
        diamonds.append(diamond(edge + side * 1.7, mid, 1.7, 2.3))
        inner = edge + side * 4.6
        outer = 2.2 if side < 0 else w - 2.2
        a, b = sorted((inner, outer + side * -2.6))
        rules.append(box(a, mid - 0.32, b, mid + 0.32))
        dots += disc(outer, mid, 1.05)
    return letters, eye, diamonds, rules, dots


def synth_parts(x0, y0):
    """A small drawing of a monophonic synthesizer, 64 by 34 units, with its
    top left corner at (x0, y0). Returns a dict of named pieces: outline
    paths (to be stroked) and filled shapes."""
    w, h = 64.0, 34.0
    parts = {}
    r = 2.2
    parts["case"] = rounded_rect_d(x0, y0, w, h, r)
    parts["cheeks"] = [box(x0 + 1.2, y0 + 1.2, x0 + 4.0, y0 + h - 1.2),
                       box(x0 + w - 4.0, y0 + 1.2, x0 + w - 1.2, y0 + h - 1.2)]
    # Display window with a square wave: the 8-bit voice.
    parts["screen"] = rounded_rect_d(x0 + 7.0, y0 + 3.6, 14.0, 8.6, 0.8)
    sx, sy = x0 + 8.6, y0 + 5.6
    wave = [(sx, sy + 4.6)]
    for i in range(3):
        bx = sx + i * 3.6
        wave += [(bx, sy), (bx + 1.8, sy), (bx + 1.8, sy + 4.6), (bx + 3.6, sy + 4.6)]
    parts["wave"] = fmt_poly(wave[:-1] + [(sx + 10.8, sy + 4.6)])
    # Five knobs with their pointers.
    knobs, pointers, ticks = [], [], []
    for i, angle in enumerate((-120, -40, 35, 110, -75)):
        cx, cy = x0 + 27.6 + i * 7.4, y0 + 7.6
        knobs.append(circle_d(cx, cy, 2.5))
        a = math.radians(angle - 90)
        pointers.append(bar((cx + 0.7 * math.cos(a), cy + 0.7 * math.sin(a)),
                            (cx + 2.2 * math.cos(a), cy + 2.2 * math.sin(a)), 0.55, 0, 0))
        ticks.append(box(cx - 0.3, y0 + 11.2, cx + 0.3, y0 + 12.4))
    parts["knobs"] = "".join(knobs)
    parts["pointers"] = pointers
    parts["ticks"] = ticks
    # Keyboard: fourteen white keys, black keys filled.
    kx0, kx1, ky0, ky1 = x0 + 5.0, x0 + w - 5.0, y0 + 15.2, y0 + h - 2.6
    keys = 14
    kw = (kx1 - kx0) / keys
    parts["keybed"] = rounded_rect_d(kx0, ky0, kx1 - kx0, ky1 - ky0, 0.6)
    parts["keylines"] = "".join("M%s %sV%s" % (num(kx0 + i * kw), num(ky0), num(ky1))
                                for i in range(1, keys))
    black = []
    for i in range(keys - 1):
        if i % 7 in (0, 1, 3, 4, 5):
            bx = kx0 + (i + 1) * kw
            black.append(box(bx - kw * 0.32, ky0, bx + kw * 0.32, ky0 + (ky1 - ky0) * 0.6))
    parts["black"] = black
    return parts


def rounded_rect_d(x, y, w, h, r):
    """A rounded rectangle as path data (arcs written as Bezier pieces)."""
    d = "M%s %s" % (num(x + r), num(y))
    d += "H%s" % num(x + w - r)
    d += bezier_arc(x + w - r, y + r, r, -90, 0)
    d += "V%s" % num(y + h - r)
    d += bezier_arc(x + w - r, y + h - r, r, 0, 90)
    d += "H%s" % num(x + r)
    d += bezier_arc(x + r, y + h - r, r, 90, 180)
    d += "V%s" % num(y + r)
    d += bezier_arc(x + r, y + r, r, 180, 270)
    return d + "Z"


def bezier_arc(cx, cy, r, a0, a1):
    return "".join("C%s %s %s %s %s %s" % tuple(num(c) for p in seg for c in p)
                   for seg in arc_segments(cx, cy, r, a0, a1))


def circle_d(cx, cy, r):
    return ("M%s %s" % (num(cx + r), num(cy))) + bezier_arc(cx, cy, r, 0, 360) + "Z"


SYNTH_PLACE = (2.5, 3.1, 1.12)   # x, y and scale of the synthesizer drawing


def lockup_parts():
    """The product lockup: the synthesizer drawing on the left, NIMBRA and
    the tagline on the right with a fine rule between them, both set to the
    same width."""
    w, h = LOCKUP_SIZE
    sx, sy, k = SYNTH_PLACE

    def move(p):
        return (sx + k * p[0], sy + k * p[1])
    parts = {}
    for key, value in synth_parts(0.0, 0.0).items():
        parts[key] = map_d(value, move) if isinstance(value, str) else [s.mapped(move) for s in value]
    x0, x1 = sx + 64.0 * k + 8.5, w - 2.5
    cap = 24.5
    name_top = 2.2
    t = fit_tracking("NIMBRA", cap, 0.15, x1 - x0)
    _, glyphs = lettering("NIMBRA", cap, 0.15, t)
    parts["name"] = place(glyphs, x0, name_top)
    tag_cap = 5.0
    tt = fit_tracking(TAGLINE, tag_cap, 0.15, x1 - x0)
    _, tg = lettering(TAGLINE, tag_cap, 0.15, tt)
    tag_top = h - 4.1 - tag_cap
    parts["tagline"] = place(tg, x0, tag_top)
    rule_y = (name_top + cap + tag_top) / 2
    parts["rule"] = [box(x0, rule_y - 0.3, x1 - 6.0, rule_y + 0.3)]
    parts["rule_end"] = [diamond(x1 - 2.2, rule_y, 1.5, 1.5)]
    return parts


def synth_line(width):
    """Line width of the synthesizer drawing as placed in the lockup."""
    return width * SYNTH_PLACE[2]


# ---------------------------------------------------------------------------
# The shared (recoloured) drawings


def company_wordmark():
    svg = Svg("company_wordmark", *WORDMARK_SIZE)
    letters, eye, diamonds, rules, dots = wordmark_parts()
    svg.add("path", d=path_d(rules), fill=DARK_GOLD)
    svg.add("path", d=path_d(dots), fill=DARK_GOLD)
    svg.add("path", d=path_d(diamonds), fill=GOLD)
    svg.add("path", d=path_d(letters), fill=GOLD)
    svg.add("path", d=path_d(eye), fill=RED)
    return svg


def product_lockup():
    svg = Svg("midnight_product_lockup", *LOCKUP_SIZE)
    p = lockup_parts()
    svg.body += [
        filled(p["cheeks"], DARK_GOLD),
        stroked(p["case"], GOLD, synth_line(0.7)),
        stroked(p["screen"], DARK_GOLD, synth_line(0.5)),
        stroked(p["wave"], RED, synth_line(0.55), stroke_linejoin="miter"),
        stroked(p["knobs"], GOLD, synth_line(0.6)),
        filled(p["pointers"], GOLD),
        filled(p["ticks"], DARK_GOLD),
        stroked(p["keybed"], GOLD, synth_line(0.55)),
        stroked(p["keylines"], DARK_GOLD, synth_line(0.4)),
        filled(p["black"], GOLD)]
    svg.add("path", d=path_d(p["name"]), fill=GOLD)
    svg.add("path", d=path_d(p["rule"]), fill=DARK_GOLD)
    svg.add("path", d=path_d(p["rule_end"]), fill=RED)
    svg.add("path", d=path_d(p["tagline"]), fill=GOLD)
    return svg


HEADER_SIZE = (24.3879, 3.1428)


def header_plate(name, label, wave):
    w, h = HEADER_SIZE
    svg = Svg(name, w, h)
    svg.body.append(element("path", dict(d=rounded_rect_d(0, 0, w, h, 0.75), fill=PLATE)))
    cap = 1.56
    width, letters = text_shapes(label, w / 2, (h - cap) / 2, cap, 0.17, 0.32, "middle")
    svg.add("path", d=path_d(letters), fill=PLATE_TEXT)
    ink = []
    for side in (-1, 1):
        cx = w / 2 + side * (width / 2 + 2.9)
        ink.append(stroked(wave_icon(wave, cx, h / 2, 3.2, 1.0), PLATE_TEXT, 0.22,
                           stroke_linejoin="miter"))
        rx0 = w / 2 + side * (width / 2 + 5.1)
        rx1 = (1.9 if side < 0 else w - 1.9)
        a, b = sorted((rx0, rx1))
        ink.append(element("path", dict(d=path_d([box(a, h / 2 - 0.09, b, h / 2 + 0.09)]),
                                         fill=PLATE_TEXT)))
        ink.append(element("path", dict(d=path_d(disc(1.0 if side < 0 else w - 1.0, h / 2, 0.38)),
                                         fill=PLATE_TEXT)))
    svg.body += ink
    return svg


def wave_icon(kind, cx, cy, w, h):
    x0, x1, top, bottom = cx - w / 2, cx + w / 2, cy - h / 2, cy + h / 2
    if kind == "saw":
        pts = [(x0, bottom), (cx, top), (cx, bottom), (x1, top), (x1, bottom)]
    else:
        q = w / 4
        pts = [(x0, bottom), (x0, top), (x0 + q, top), (x0 + q, bottom), (cx, bottom), (cx, top),
               (cx + q, top), (cx + q, bottom), (x1, bottom), (x1, top)]
    return fmt_poly(pts)


# ---------------------------------------------------------------------------
# Braid: a two-ply cord seen from the side. Only the part of each ply that
# lies on top shows: a slanted lens from the left edge down to the right
# edge, thickest where it crosses the middle. The lenses of the two plies
# follow each other down the strip, gold and dark gold, between finials at
# both ends and a jewel in the middle.

BRAID_SIZE = (7.35027, 400.274)


def cord_lenses(cx, y_top, count, amplitude, pitch, thick, thin, trim=0.06):
    """`count` slanted lenses of a twisted cord starting at y_top, each
    `pitch` tall; the lenses alternate between the two plies."""
    plies = ([], [])
    for j in range(count):
        pts_l, pts_r = [], []
        steps = 14
        for i in range(steps + 1):
            t = trim + (1 - 2 * trim) * i / steps
            y = y_top + (j + t) * pitch
            x = cx - amplitude * math.cos(math.pi * t)
            dxdy = amplitude * math.pi / pitch * math.sin(math.pi * t)
            norm = math.hypot(1.0, dxdy)
            hw = thin + (thick - thin) * max(0.0, math.sin(math.pi * t)) ** 1.3
            nx, ny = 1.0 / norm, -dxdy / norm
            pts_l.append((x - nx * hw, y - ny * hw))
            pts_r.append((x + nx * hw, y + ny * hw))
        plies[j % 2].append(polygon(pts_l + list(reversed(pts_r))))
    return plies


def braid_parts(amplitude=2.2, pitch=4.2, thick=1.3, thin=0.2):
    w, h = BRAID_SIZE
    cx = w / 2
    jewel_y = h / 2
    jewel_gap = 6.4
    end_space = 14.0
    count = int((jewel_y - jewel_gap - end_space) / pitch)
    top = jewel_y - jewel_gap - count * pitch
    plies = ([], [])
    for y0 in (top, jewel_y + jewel_gap):
        a, b = cord_lenses(cx, y0, count, amplitude, pitch, thick, thin)
        plies[0].extend(a)
        plies[1].extend(b)
    ends = (top, jewel_y + jewel_gap + count * pitch)
    finials, stems = [], []
    for y_end, s in zip(ends, (1, -1)):
        ya = 3.0 if s > 0 else h - 3.0
        finials += disc(cx, ya, 1.0)
        finials.append(diamond(cx, ya + s * 5.4, 1.8, 2.9))
        stems.append(box(cx - 0.2, min(ya, y_end), cx + 0.2, max(ya, y_end)))
    jewel = [diamond(cx, jewel_y, 2.9, 5.0)]
    jewel_inner = [diamond(cx, jewel_y, 1.15, 2.1)]
    return plies, finials, stems, jewel, jewel_inner


def braid():
    svg = Svg("braid", *BRAID_SIZE)
    plies, finials, stems, jewel, inner = braid_parts()
    svg.add("path", d=path_d(stems), fill=DARK_GOLD)
    svg.add("path", d=path_d(plies[1]), fill=DARK_GOLD)
    svg.add("path", d=path_d(plies[0]), fill=GOLD)
    svg.add("path", d=path_d(finials), fill=GOLD)
    svg.add("path", d=path_d(jewel), fill=GOLD)
    svg.add("path", d=path_d(inner), fill=RED)
    return svg


# ---------------------------------------------------------------------------
# Trace frame: drawn stretched over the small trace displays (about 6x across
# and 4x to 6x down), on top of the curve, so its inside stays empty. Lines
# are filled bars whose thickness is chosen per direction, so that level and
# upright lines come out about equally fine after the stretch.

VISUALIZER_SIZE = (25.5425, 8.08)


def visualizer_parts():
    w, h = VISUALIZER_SIZE
    ix, iy = 0.62, 0.74           # inset of the frame line
    tx, ty = 0.15, 0.2            # upright and level line thickness
    x0, x1, y0, y1 = ix, w - ix, iy, h - iy
    frame = [box(x0, y0, x1, y0 + ty), box(x0, y1 - ty, x1, y1),
             box(x0, y0, x0 + tx, y1), box(x1 - tx, y0, x1, y1)]
    ticks = []
    divisions = 16
    for i in range(1, divisions):
        x = x0 + (x1 - x0) * i / divisions
        length = 0.62 if i % 4 == 0 else 0.34
        ticks.append(box(x - 0.085, y0 + ty, x + 0.085, y0 + ty + length))
        ticks.append(box(x - 0.085, y1 - ty - length, x + 0.085, y1 - ty))
    for j, length in ((1, 0.32), (2, 0.55), (3, 0.32)):
        y = y0 + (y1 - y0) * j / 4
        ticks.append(box(x0 + tx, y - 0.07, x0 + tx + length, y + 0.07))
        ticks.append(box(x1 - tx - length, y - 0.07, x1 - tx, y + 0.07))
    corners = []
    arm_x, arm_y = 1.7, 1.35
    cx_t, cy_t = 0.2, 0.27
    for sx, sy in ((0, 0), (1, 0), (0, 1), (1, 1)):
        cx = x0 - 0.04 if sx == 0 else x1 + 0.04
        cy = y0 - 0.05 if sy == 0 else y1 + 0.05
        dx = 1 if sx == 0 else -1
        dy = 1 if sy == 0 else -1
        a, b = sorted((cx, cx + dx * arm_x))
        c, d = sorted((cy, cy + dy * cy_t))
        corners.append(box(a, c, b, d))
        a, b = sorted((cx, cx + dx * cx_t))
        c, d = sorted((cy, cy + dy * arm_y))
        corners.append(box(a, c, b, d))
    return frame, ticks, corners


def visualizer_frame():
    svg = Svg("visualizer_frame", *VISUALIZER_SIZE)
    frame, ticks, corners = visualizer_parts()
    svg.add("path", d=path_d(frame + ticks), fill=DARK_GOLD)
    svg.add("path", d=path_d(corners), fill=GOLD)
    return svg


# ---------------------------------------------------------------------------
# Modulation matrix frame: a list frame with a header band, eight rows
# divided by seven rules, two column dividers and a marker on every row.

MATRIX_SIZE = (22.9723, 15.0348)


def matrix_parts():
    w, h = MATRIX_SIZE
    tx, ty = 0.08, 0.12
    x0, x1, y0, y1 = 0.25, w - 0.25, 0.25, h - 0.25
    head = 1.9
    lines = [box(x0, y0, x1, y0 + ty), box(x0, y1 - ty, x1, y1),
             box(x0, y0, x0 + tx, y1), box(x1 - tx, y0, x1, y1),
             box(x0, y0 + head, x1, y0 + head + ty * 1.6)]
    rows = 8
    top = y0 + head + ty * 1.6
    pitch = (y1 - top) / rows
    rules = [box(x0 + 1.2, top + pitch * k - ty / 2, x1 - 0.5, top + pitch * k + ty / 2)
             for k in range(1, rows)]
    for x in (9.2, 17.6):
        lines.append(box(x - tx / 2, top, x + tx / 2, y1))
    markers = [diamond(x0 + 0.65, top + pitch * (k + 0.5), 0.28, 0.36) for k in range(rows)]
    head_marks = [box(x0 + 0.5, y0 + 0.7, x0 + 3.6, y0 + 0.7 + ty * 2),
                  box(9.6, y0 + 0.7, 12.7, y0 + 0.7 + ty * 2),
                  box(18.0, y0 + 0.7, 20.2, y0 + 0.7 + ty * 2)]
    return lines, rules, markers, head_marks


def mod_matrix_frame():
    svg = Svg("mod_matrix_frame", *MATRIX_SIZE)
    lines, rules, markers, head_marks = matrix_parts()
    svg.add("path", d=path_d(lines + rules), fill=DARK_GOLD)
    svg.add("path", d=path_d(head_marks), fill=GOLD)
    svg.add("path", d=path_d(markers), fill=WHITE)
    return svg


# ---------------------------------------------------------------------------
# Jam ornament: a small rosette, an eight-pointed star inside a ring of dots
# and a gold ring, with a red centre.

JAM_SIZE = 7.6434


def jam_parts():
    c = JAM_SIZE / 2
    outer = ring(c, c, 3.68, 0.32)
    inner_ring = ring(c, c, 2.52, 0.16)
    dots = []
    for i in range(16):
        a = math.radians(i * 22.5)
        dots += disc(c + 3.03 * math.cos(a), c + 3.03 * math.sin(a), 0.2 if i % 2 else 0.28)
    star = []
    pts = []
    for i in range(16):
        a = math.radians(-90 + i * 22.5)
        r = 2.2 if i % 2 == 0 else 0.95
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    star.append(polygon(pts))
    centre = disc(c, c, 0.62)
    return outer, inner_ring, dots, star, centre


def jam_ornament():
    svg = Svg("jam_ornament", JAM_SIZE, JAM_SIZE)
    outer, inner_ring, dots, star, centre = jam_parts()
    svg.add("path", d=path_d(outer + star), fill=GOLD)
    svg.add("path", d=path_d(inner_ring + dots), fill=DARK_GOLD)
    svg.add("path", d=path_d(centre), fill=RED)
    return svg


# ---------------------------------------------------------------------------
# Header plates of the two oscillators.


def vco1_header():
    return header_plate("vco1_header", "OSC 1", "saw")


def vco2_header():
    return header_plate("vco2_header", "OSC 2", "square")


# ---------------------------------------------------------------------------
# "PCB Trace" decoration: three copper traces running down the strip between
# connector pads, stepping aside at 45 degrees around three chips, with
# vias, a few two-pad parts and stubs. The top half is designed and the
# bottom half mirrors it; the middle chip sits on the mirror line.

PCB_SIZE = (27.8, 503.4)


def pcb_parts():
    w, h = PCB_SIZE
    cx = w / 2
    left, right = 6.4, w - 6.4
    out_l, out_r = 3.0, w - 3.0
    step = left - out_l
    mid = h / 2
    traces, vias, pads, outlines = [], [], [], []

    def mirror_points(pts):
        return [(x, h - y) for x, y in pts]

    def trace(pts):
        traces.append(pts)
        traces.append(mirror_points(pts))

    def via(x, y, r=1.25):
        vias.append((x, y, r))
        vias.append((x, h - y, r))

    def pad(x0, y0, x1, y1):
        pads.append(box(x0, y0, x1, y1))
        pads.append(box(x0, h - y1, x1, h - y0))

    # Chip A (upper), chip B (on the mirror line); chip A is mirrored.
    chip_a = (80.0, 112.0)
    chip_b = (mid - 21.0, mid + 21.0)

    # Outer traces: out around chip A, back in, out again around chip B.
    for sx, lane, out in ((-1, left, out_l), (1, right, out_r)):
        trace([(lane, 6.0), (lane, chip_a[0] - 8.0), (out, chip_a[0] - 8.0 + step),
               (out, chip_a[1] + 8.0 - step), (lane, chip_a[1] + 8.0),
               (lane, chip_b[0] - 12.0), (out, chip_b[0] - 12.0 + step), (out, mid)])
    # Centre trace: connector, a two-pad part, a via above chip A; below it
    # a via, another part, and a via above chip B.
    trace([(cx, 6.0), (cx, 40.0)])
    trace([(cx, 47.0), (cx, chip_a[0] - 6.0)])
    via(cx, chip_a[0] - 6.0)
    via(cx, chip_a[1] + 6.0)
    trace([(cx, chip_a[1] + 6.0), (cx, 146.0)])
    trace([(cx, 153.0), (cx, 176.0), (cx - 4.2, 180.2), (cx - 4.2, 196.0)])
    via(cx - 4.2, 196.0)
    trace([(cx, 153.0), (cx, 176.0), (cx + 4.2, 180.2), (cx + 4.2, chip_b[0] - 4.0)])
    via(cx + 4.2, chip_b[0] - 4.0)
    for y0 in (40.0, 146.0):
        pad(cx - 1.2, y0, cx + 1.2, y0 + 2.4)
        pad(cx - 1.2, y0 + 4.6, cx + 1.2, y0 + 7.0)
        outlines.append((cx - 1.9, y0 - 0.6, 3.8, 8.2))
        outlines.append((cx - 1.9, h - y0 - 7.6, 3.8, 8.2))
    # Connector pads at both ends.
    for x in (left, cx, right):
        pad(x - 1.5, 2.2, x + 1.5, 6.2)
    # Stubs from the outer traces to vias near the edges, and to the chips.
    for y in (24.0, 58.0, 132.0, 166.0):
        trace([(left, y), (left + 3.2, y + 3.2), (left + 3.2, y + 5.4)])
        via(left + 3.2, y + 6.6, 1.05)
    for y in (38.0, 150.0):
        trace([(right, y), (right - 3.2, y + 3.2), (right - 3.2, y + 5.4)])
        via(right - 3.2, y + 6.6, 1.05)
    chips = []

    def chip(y0, y1, pins, links, mirrored):
        """A chip body with pins on both sides; `links` are (pin, side)
        pairs whose pins are wired out to the outer traces."""
        bodies = [(cx - 3.4, y0, 6.8, y1 - y0)]
        if mirrored:
            bodies.append((cx - 3.4, h - y1, 6.8, y1 - y0))
        chips.extend(bodies)
        pitch = (y1 - y0 - 4.0) / (pins - 1)
        for i in range(pins):
            y = y0 + 2.0 + i * pitch
            for a, b in ((cx - 5.6, cx - 3.4), (cx + 3.4, cx + 5.6)):
                if mirrored:
                    pad(a, y - 0.5, b, y + 0.5)
                else:
                    pads.append(box(a, y - 0.5, b, y + 0.5))
        for i, side in links:
            y = y0 + 2.0 + i * pitch
            pts = [(cx + side * 5.6, y), (out_l if side < 0 else out_r, y)]
            if mirrored:
                trace(pts)
            else:
                traces.append(pts)

    chip(chip_a[0], chip_a[1], 6, ((1, -1), (4, 1)), True)
    chip(chip_b[0], chip_b[1], 8, ((1, -1), (3, 1), (6, 1)), False)
    mark = disc(cx - 1.8, chip_b[0] + 1.8, 0.55)
    return traces, vias, pads, chips, outlines, mark


def pcb_trace_separator():
    w, h = PCB_SIZE
    svg = Svg("pcb_trace_separator", w, h)
    traces, vias, pads, chips, outlines, mark = pcb_parts()
    d = "".join(fmt_poly(pts) for pts in traces)
    svg.body.append(stroked(d, WHITE, 0.9, stroke_linejoin="round", stroke_linecap="round"))
    svg.body.append(stroked("".join(circle_d(x, y, r) for x, y, r in vias), WHITE, 0.7))
    svg.body.append(stroked("".join(rounded_rect_d(x, y, cw, ch, 0.8)
                                    for x, y, cw, ch in chips), WHITE, 0.6))
    svg.body.append(stroked("".join(rounded_rect_d(x, y, cw, ch, 0.5)
                                    for x, y, cw, ch in outlines), WHITE, 0.3))
    svg.add("path", d=path_d(pads + mark), fill=WHITE)
    return svg


# ---------------------------------------------------------------------------
# Backdrops: a soft bloom with a fine texture of scan lines, laid over the
# skin's plain background. Both are transparent at the edges so that the
# background shows through, and faint enough to keep captions readable.

CANVAS = (1113, 521)


def scanlines(w, h, pitch, thickness):
    return [box(0, y, w, y + thickness) for y in frange(pitch / 2, h - thickness, pitch)]


def frange(start, stop, step):
    v = start
    while v < stop:
        yield v
        v += step


def backdrop(name, blooms, texture_colour, texture_peak, texture_centre):
    w, h = CANVAS
    svg = Svg(name, w, h)
    for i, (cx, cy, r, colour, peak) in enumerate(blooms):
        fill = svg.radial("%s_bloom%d" % (name, i), cx, cy, r,
                          [(0, colour, peak), (0.45, colour, peak * 0.42), (1, colour, 0.0)])
        svg.add("rect", x=0, y=0, width=w, height=h, fill=fill)
    tx, ty, tr = texture_centre
    fill = svg.radial("%s_texture" % name, tx, ty, tr,
                      [(0, texture_colour, texture_peak), (1, texture_colour, 0.0)])
    svg.add("path", d=path_d(scanlines(w, h, 3.0, 0.9)), fill=fill)
    return svg


def midnight_backdrop():
    return backdrop("midnight_backdrop",
                    [(556, 150, 620, "#2E2358", 0.55), (556, 120, 300, GOLD, 0.05)],
                    GOLD, 0.06, (556, 170, 640))


def neon_backdrop():
    return backdrop("neon_backdrop",
                    [(400, 110, 560, "#1D5FC4", 0.26), (930, 440, 480, "#6A35E8", 0.20),
                     (556, 168, 250, NEON_CYAN, 0.06)],
                    "#7FB2FF", 0.05, (556, 200, 700))


# ---------------------------------------------------------------------------
# The neon set, drawn in its final colours with soft halos.


def neon_braid():
    w, h = BRAID_SIZE
    svg = Svg("neon_braid", w, h)
    plies, finials, stems, jewel, inner = braid_parts()
    halo = svg.linear("neon_braid_halo", 0, 0, w, 0,
                      [(0, NEON_BLUE, 0.0), (0.5, NEON_BLUE, 0.16), (1, NEON_BLUE, 0.0)])
    svg.add("rect", x=0, y=0, width=w, height=h, fill=halo)
    svg.add("path", d=path_d(stems), fill=NEON_BLUE, opacity=0.7)
    svg.add("path", d=path_d(plies[1]), fill=NEON_BLUE, opacity=0.55)
    svg.add("path", d=path_d(plies[0]), fill=NEON_BLUE)
    svg.add("path", d=path_d(finials + jewel), fill=NEON_BLUE)
    svg.add("path", d=path_d(inner), fill=NEON_TEXT)
    return svg


def neon_company_wordmark():
    svg = Svg("neon_company_wordmark", *WORDMARK_SIZE)
    letters, eye, diamonds, rules, dots = wordmark_parts()
    svg.add("path", d=path_d(rules + dots), fill=NEON_BLUE)
    svg.add("path", d=path_d(diamonds), fill=NEON_CYAN)
    svg.body += glow(letters, NEON_BLUE, ((2.6, 0.12), (1.3, 0.22)))
    svg.add("path", d=path_d(letters), fill=NEON_TEXT)
    svg.add("path", d=path_d(eye), fill=NEON_CYAN)
    return svg


def neon_product_lockup():
    svg = Svg("neon_product_lockup", *LOCKUP_SIZE)
    p = lockup_parts()
    svg.body += [
        filled(p["cheeks"], NEON_BLUE, opacity=0.6),
        stroked(p["case"], NEON_CYAN, synth_line(1.8), stroke_opacity=0.14),
        stroked(p["case"], NEON_CYAN, synth_line(0.7)),
        stroked(p["screen"], NEON_BLUE, synth_line(0.5)),
        stroked(p["wave"], NEON_VIOLET, synth_line(0.6), stroke_linejoin="miter"),
        stroked(p["knobs"], NEON_CYAN, synth_line(0.6)),
        filled(p["pointers"], NEON_TEXT),
        filled(p["ticks"], NEON_BLUE),
        stroked(p["keybed"], NEON_CYAN, synth_line(0.55)),
        stroked(p["keylines"], NEON_BLUE, synth_line(0.4)),
        filled(p["black"], NEON_CYAN)]
    svg.body += glow(p["name"], NEON_CYAN, ((3.4, 0.08), (1.8, 0.16)))
    svg.add("path", d=path_d(p["name"]), fill=NEON_TEXT)
    svg.add("path", d=path_d(p["rule"]), fill=NEON_BLUE)
    svg.add("path", d=path_d(p["rule_end"]), fill=NEON_VIOLET)
    svg.add("path", d=path_d(p["tagline"]), fill=NEON_MUTED)
    return svg


def neon_jam_ornament():
    svg = Svg("neon_jam_ornament", JAM_SIZE, JAM_SIZE)
    outer, inner_ring, dots, star, centre = jam_parts()
    svg.add("path", d=path_d(outer + star), fill=NEON_BLUE)
    svg.add("path", d=path_d(inner_ring + dots), fill=NEON_BLUE, opacity=0.55)
    svg.add("path", d=path_d(centre), fill=RED)
    return svg


def neon_mod_matrix_frame():
    svg = Svg("neon_mod_matrix_frame", *MATRIX_SIZE)
    lines, rules, markers, head_marks = matrix_parts()
    svg.add("path", d=path_d(lines), fill=NEON_CYAN, opacity=0.85)
    svg.add("path", d=path_d(rules), fill=NEON_CYAN, opacity=0.45)
    svg.add("path", d=path_d(head_marks + markers), fill=WHITE)
    return svg


def neon_visualizer_frame():
    svg = Svg("neon_visualizer_frame", *VISUALIZER_SIZE)
    frame, ticks, corners = visualizer_parts()
    svg.add("path", d=path_d(frame), fill=NEON_CYAN, opacity=0.8)
    svg.add("path", d=path_d(ticks), fill=NEON_CYAN, opacity=0.55)
    svg.add("path", d=path_d(corners), fill=NEON_VIOLET)
    return svg


# Every drawing, by file name. SHARED lists the ones that the midnight,
# pastel, jungle and rossocorsa skins recolour (and the decoration strip).
DRAWINGS = {
    "braid.svg": braid,
    "company_wordmark.svg": company_wordmark,
    "jam_ornament.svg": jam_ornament,
    "midnight_backdrop.svg": midnight_backdrop,
    "midnight_product_lockup.svg": product_lockup,
    "mod_matrix_frame.svg": mod_matrix_frame,
    "visualizer_frame.svg": visualizer_frame,
    "neon_backdrop.svg": neon_backdrop,
    "neon_braid.svg": neon_braid,
    "neon_company_wordmark.svg": neon_company_wordmark,
    "neon_jam_ornament.svg": neon_jam_ornament,
    "neon_mod_matrix_frame.svg": neon_mod_matrix_frame,
    "neon_product_lockup.svg": neon_product_lockup,
    "neon_visualizer_frame.svg": neon_visualizer_frame,
    "vco1_header.svg": vco1_header,
    "vco2_header.svg": vco2_header,
    "pcb_trace_separator.svg": pcb_trace_separator,
}

SHARED = ("braid.svg", "company_wordmark.svg", "jam_ornament.svg",
          "midnight_product_lockup.svg", "mod_matrix_frame.svg", "visualizer_frame.svg",
          "vco1_header.svg", "vco2_header.svg", "pcb_trace_separator.svg")

SIZES = {
    "braid.svg": BRAID_SIZE, "neon_braid.svg": BRAID_SIZE,
    "company_wordmark.svg": WORDMARK_SIZE, "neon_company_wordmark.svg": WORDMARK_SIZE,
    "jam_ornament.svg": (JAM_SIZE, JAM_SIZE), "neon_jam_ornament.svg": (JAM_SIZE, JAM_SIZE),
    "midnight_backdrop.svg": CANVAS, "neon_backdrop.svg": CANVAS,
    "midnight_product_lockup.svg": LOCKUP_SIZE, "neon_product_lockup.svg": LOCKUP_SIZE,
    "mod_matrix_frame.svg": MATRIX_SIZE, "neon_mod_matrix_frame.svg": MATRIX_SIZE,
    "visualizer_frame.svg": VISUALIZER_SIZE, "neon_visualizer_frame.svg": VISUALIZER_SIZE,
    "vco1_header.svg": HEADER_SIZE, "vco2_header.svg": HEADER_SIZE,
    "pcb_trace_separator.svg": PCB_SIZE,
}


# ---------------------------------------------------------------------------
# Rules check: sizes, elements and (for the shared drawings) colours.

ALLOWED_TAGS = {"svg", "g", "defs", "path", "rect", "circle", "linearGradient",
                "radialGradient", "stop"}
SHAPE_TAGS = {"path", "rect", "circle"}
FORBIDDEN_ATTRIBUTES = {"style", "class", "filter", "mask", "clip-path", "marker-start",
                        "marker-mid", "marker-end", "transform", "gradientTransform"}
OPACITY_ATTRIBUTES = {"opacity", "fill-opacity", "stroke-opacity"}


def shape_bounds(tag, el):
    """Bounds of a shape's geometry, control points included (as JUCE
    measures a path), widened by the stroke width when it is stroked."""
    if tag == "path":
        pts = [p for _, points in parse_d(el.get("d", "")) for p in points]
    elif tag == "rect":
        x, y = float(el.get("x", 0)), float(el.get("y", 0))
        pts = [(x, y), (x + float(el.get("width")), y + float(el.get("height")))]
    else:
        cx, cy, r = float(el.get("cx", 0)), float(el.get("cy", 0)), float(el.get("r"))
        pts = [(cx - r, cy - r), (cx + r, cy + r)]
    grow = 0.0
    if el.get("stroke") not in (None, "none"):
        # Half the width around round joins; mitred corners reach further.
        grow = float(el.get("stroke-width", 1))
        if el.get("stroke-linejoin") == "round":
            grow /= 2
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return min(xs) - grow, min(ys) - grow, max(xs) + grow, max(ys) + grow


def check_drawing(file_name, text):
    """Returns a list of rule violations of one drawing."""
    problems = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return ["%s: not well-formed XML (%s)" % (file_name, error)]
    ns = "{http://www.w3.org/2000/svg}"
    w, h = SIZES[file_name]
    try:
        found = [float(root.get("width")), float(root.get("height"))]
        found += [float(v) for v in root.get("viewBox").split()]
    except (TypeError, ValueError, AttributeError):
        found = None
    if found != [w, h, 0.0, 0.0, w, h]:
        problems.append("%s: size %s by %s, view box %s; expected %s by %s"
                        % (file_name, root.get("width"), root.get("height"),
                           root.get("viewBox"), w, h))
    shared = file_name in SHARED
    allowed = (WHITE,) if file_name == "pcb_trace_separator.svg" else KEY_COLOURS
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    shapes = anchors = 0
    for el in root.iter():
        tag = el.tag.replace(ns, "")
        where = "%s: <%s>" % (file_name, tag)
        if tag not in ALLOWED_TAGS:
            problems.append(where + " is not drawn by the editor or not used here")
        for attr in el.attrib:
            if attr in FORBIDDEN_ATTRIBUTES:
                problems.append("%s uses %s" % (where, attr))
            if shared and attr in OPACITY_ATTRIBUTES:
                problems.append("%s has %s, which breaks recolouring" % (where, attr))
        if shared and tag in ("linearGradient", "radialGradient"):
            problems.append(where + ": gradients break recolouring")
        if tag not in SHAPE_TAGS:
            continue
        fill, stroke = el.get("fill"), el.get("stroke")
        if fill is None:
            problems.append(where + " has no explicit fill")
        paints = [p for p in (fill, stroke) if p not in (None, "none")]
        if not paints and tag == "path" and el.get("d") == anchor_d(w, h):
            anchors += 1
            continue
        shapes += 1
        if len(paints) != 1:
            problems.append("%s paints with %s; use exactly one fill or stroke"
                            % (where, paints or "nothing"))
        for paint in paints:
            ref = re.fullmatch(r"url\(#(.+)\)", paint)
            if ref and ref.group(1) not in ids:
                problems.append("%s refers to a missing %s" % (where, paint))
        if shared and paints and paints[0] not in allowed:
            problems.append("%s paints with %s, not a key colour" % (where, paints[0]))
        try:
            x0, y0, x1, y1 = shape_bounds(tag, el)
        except (TypeError, ValueError) as error:
            problems.append("%s: unreadable geometry (%s)" % (where, error))
            continue
        if x0 < -1e-6 or y0 < -1e-6 or x1 > w + 1e-6 or y1 > h + 1e-6:
            problems.append("%s reaches outside the drawing (%s, %s to %s, %s)"
                            % (where, num(x0), num(y0), num(x1), num(y1)))
    if anchors != 1:
        problems.append("%s: %d bounds frames, expected one" % (file_name, anchors))
    if shapes == 0:
        problems.append(file_name + ": draws nothing")
    return problems


def render_all():
    return {name: make().text() for name, make in DRAWINGS.items()}


def check(texts):
    problems = []
    for name, text in texts.items():
        problems += check_drawing(name, text)
        path = os.path.join(HERE, name)
        if not os.path.exists(path):
            problems.append(name + ": missing; run make_artwork.py")
        else:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    problems.append(name + ": differs from what make_artwork.py writes")
    return problems


# ---------------------------------------------------------------------------
# Previews: every skin's drawings recoloured as the editor recolours them,
# alone and placed on a rough sketch of the panel. Preview only; the sketch
# is no part of the artwork.

SKINS = {
    "midnight_gold": dict(
        id=0, background="#0B0912", backgroundAccent="#151126", insetFill="#100D1B",
        textPrimary="#E7CA83", textMuted="#99886B", headerFill="#C7A753",
        headerText="#0B0912", outline="#8E6B29", decorationTrace="#E7CA83",
        artworkShade="#8E6B29", knobRing="#8E6B29", knobBody="#15141C", knobCap="#08070C",
        knobTrack="#8E6B29", knobPointer="#E7CA83", accent="#E7CA83", accentAlt="#A64CFF",
        traceGrid="#342843", presetFrameFill="#100D1B", presetFrameOutline="#8E6B29",
        comboFill="#100D1B", comboOutline="#8E6B29", comboText="#E7CA83"),
    "neon_cobalt": dict(
        id=1, background="#060B18", backgroundAccent="#07152F", insetFill="#050B15",
        textPrimary="#F2F7FF", textMuted="#9DB6D6", headerFill="#318FDF",
        headerText="#060B18", outline="#318FDF", decorationTrace="#00C9FF",
        artworkShade="#318FDF", knobRing="#204D83", knobBody="#071322", knobCap="#03060C",
        knobTrack="#00C9FF", knobPointer="#F2F7FF", accent="#09D7FF", accentAlt="#8D54FF",
        traceGrid="#1C293B", presetFrameFill="#050B15", presetFrameOutline="#00C9FF",
        comboFill="#071322", comboOutline="#00C9FF", comboText="#F2F7FF"),
    "pastel": dict(
        id=2, background="#F7E8BD", backgroundAccent="#E7CA83", insetFill="#130D14",
        textPrimary="#542044", textMuted="#7A654F", headerFill="#C58E2F",
        headerText="#160D15", outline="#B9852B", decorationTrace="#C58E2F",
        artworkShade="#B9852B", knobRing="#542044", knobBody="#181018", knobCap="#050508",
        knobTrack="#B9852B", knobPointer="#F7E8BD", accent="#D951A5", accentAlt="#E7CA83",
        traceGrid="#5B3F54", presetFrameFill="#100B11", presetFrameOutline="#C58E2F",
        comboFill="#160D15", comboOutline="#B9852B", comboText="#F7E8BD"),
    "jungle": dict(
        id=3, background="#080C08", backgroundAccent="#101710", insetFill="#080C08",
        textPrimary="#E2D8AA", textMuted="#817657", headerFill="#6F8444",
        headerText="#080C08", outline="#647042", decorationTrace="#AA9862",
        artworkShade="#817657", knobRing="#647042", knobBody="#172017", knobCap="#080C08",
        knobTrack="#647042", knobPointer="#E2D8AA", accent="#48C7A8", accentAlt="#AA9862",
        traceGrid="#354124", presetFrameFill="#080C08", presetFrameOutline="#AA9862",
        comboFill="#0D150F", comboOutline="#6F8444", comboText="#E2D8AA"),
    "rossocorsa": dict(
        id=4, background="#08090A", backgroundAccent="#111214", insetFill="#090A0B",
        textPrimary="#F1EEE7", textMuted="#6F6965", headerFill="#D31D17",
        headerText="#F1EEE7", outline="#7E1B18", decorationTrace="#D31D17",
        artworkShade="#6F6965", knobRing="#3D1110", knobBody="#151617", knobCap="#08090A",
        knobTrack="#3D1110", knobPointer="#F1EEE7", accent="#EF2B22", accentAlt="#F1EEE7",
        traceGrid="#3D1110", presetFrameFill="#090A0B", presetFrameOutline="#D31D17",
        comboFill="#0C0D0E", comboOutline="#7E1B18", comboText="#F1EEE7"),
}


def skin_slots(skin):
    if skin == "midnight_gold":
        return dict(backdrop="midnight_backdrop.svg", wordmark="company_wordmark.svg",
                    lockup="midnight_product_lockup.svg", braid="braid.svg",
                    jam="jam_ornament.svg", matrix="mod_matrix_frame.svg",
                    frame="visualizer_frame.svg")
    if skin == "neon_cobalt":
        return dict(backdrop="neon_backdrop.svg", wordmark="neon_company_wordmark.svg",
                    lockup="neon_product_lockup.svg", braid="neon_braid.svg",
                    jam="neon_jam_ornament.svg", matrix="neon_mod_matrix_frame.svg",
                    frame="neon_visualizer_frame.svg")
    return dict(backdrop=None, wordmark="company_wordmark.svg",
                lockup="midnight_product_lockup.svg", braid="braid.svg",
                jam="jam_ornament.svg", matrix="mod_matrix_frame.svg",
                frame="visualizer_frame.svg")


def recolour(text, skin, decoration=False):
    """The editor's recolouring: exact colour replacement, key by key in
    the editor's order."""
    p = SKINS[skin]
    if decoration:
        steps = [(WHITE, p["decorationTrace"])]
    else:
        steps = [(PLATE, p["headerFill"]), (PLATE_TEXT, p["headerText"])]
        if p["id"] >= 2:
            steps += [(GOLD, p["textPrimary"]), (DARK_GOLD, p["artworkShade"]),
                      (RED, p["accentAlt"]), (WHITE, p["knobRing"])]
    for key, value in steps:
        text = re.sub('"%s"' % key, '"%s"' % value, text, flags=re.IGNORECASE)
    return text


def embed(texts, name, skin, x, y, w, h, fit=True, decoration=False):
    text = recolour(texts[name], skin, decoration)
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    vw, vh = SIZES[name]
    return ('<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %s %s" '
            'preserveAspectRatio="%s">%s</svg>'
            % (num(x), num(y), num(w), num(h), num(vw), num(vh),
               "xMidYMid meet" if fit else "none", inner))


def preview_knob(p, cx, cy, d):
    r = d / 2
    ar = r - 2
    out = []

    def arc(a0, a1):
        pts = [(cx + ar * math.sin(a), cy - ar * math.cos(a))
               for a in [a0 + (a1 - a0) * i / 24 for i in range(25)]]
        return fmt_poly(pts)
    start, end = 1.25 * math.pi - 2 * math.pi, 2.75 * math.pi - 2 * math.pi
    value = start + 0.62 * (end - start)
    out.append(stroked(arc(start, end), p["knobTrack"], 2.6, stroke_opacity=0.42))
    out.append(stroked(arc(start, value), p["accent"], 2.6, stroke_linecap="round"))
    body = d - 0.36 * d
    out.append(element("circle", dict(cx=cx, cy=cy, r=body / 2, fill=p["knobBody"])))
    out.append(element("circle", dict(cx=cx, cy=cy, r=(body - 0.16 * d) / 2, fill=p["knobCap"])))
    out.append(element("circle", dict(cx=cx, cy=cy, r=body / 2, fill="none",
                                      stroke=p["knobRing"], stroke_width=1.1)))
    a = value
    out.append(stroked("M%s %sL%s %s" % (num(cx + 0.34 * r * math.sin(a)), num(cy - 0.34 * r * math.cos(a)),
                                          num(cx + 0.7 * r * math.sin(a)), num(cy - 0.7 * r * math.cos(a))),
                       p["knobPointer"], 2.3, stroke_linecap="round"))
    return out


def preview_label(text, x, y, colour, size=9, anchor="middle"):
    return ('<text x="%s" y="%s" font-family="DejaVu Sans Condensed" font-size="%s" '
            'fill="%s" text-anchor="%s">%s</text>' % (num(x), num(y), size, colour, anchor, text))


def preview_panel(texts, skin, decoration=False):
    """A rough sketch of the whole panel in one skin, at design size."""
    p = SKINS[skin]
    slots = skin_slots(skin)
    w, h = CANVAS
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (w, h, w, h)]
    out.append('<defs><linearGradient id="bg" x1="0" y1="0" x2="1" y2="1">'
               '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
               '</linearGradient></defs>' % (p["background"], p["backgroundAccent"]))
    out.append(element("rect", dict(x=0, y=0, width=w, height=h,
                                    fill="url(#bg)" if p["id"] != 1 else p["background"])))
    if p["id"] >= 2:
        for i in range(7):
            out.append(element("ellipse", dict(cx=205 * i - 80 + 155, cy=35 + (73 * i) % 260 + 46,
                                               rx=155, ry=46, fill=p["backgroundAccent"],
                                               opacity=0.15 if p["id"] == 2 else 0.1)))
    if slots["backdrop"] and p["id"] != 0:
        out.append(embed(texts, slots["backdrop"], skin, 0, 0, w, h, fit=False))
    out.append(element("rect", dict(x=0.5, y=0.5, width=w - 1, height=h - 1, fill="none",
                                    stroke=p["outline"], stroke_width=1)))
    sep = "pcb_trace_separator.svg" if decoration else slots["braid"]
    sw, sh = SIZES[sep]
    width = 513 * sw / sh
    for x in (362, 750):
        out.append(embed(texts, sep, skin, x - width / 2, 4, width, 513, decoration=decoration))
    out.append(embed(texts, slots["wordmark"], skin, 474, 20, 165, 23.5))
    out.append(element("rect", dict(x=414, y=58, width=284, height=52, rx=8, fill=p["presetFrameFill"],
                                    stroke=p["presetFrameOutline"], stroke_width=1.2)))
    out.append(element("rect", dict(x=447, y=64, width=218, height=25, rx=4, fill=p["comboFill"],
                                    stroke=p["comboOutline"])))
    out.append(preview_label("Init Patch", 556, 81, p["comboText"], 12))
    for bx, t in ((419, "&lt;"), (669, "&gt;")):
        out.append(element("rect", dict(x=bx, y=64, width=24, height=25, rx=4,
                                        fill=p["presetFrameFill"], stroke=p["presetFrameOutline"])))
        out.append(preview_label(t, bx + 12, 81, p["textPrimary"], 12))
    out.append(embed(texts, slots["lockup"], skin, 433.34, 146.59, 246.674, 44.282, fit=False))

    def plate(px, pw, title, line_x0, line_x1, cy):
        lw = max(8 * len(title) + 20, 64)
        lx = px + (pw - lw) / 2
        res = [element("rect", dict(x=line_x0, y=cy - 1.25, width=lx - 7 - line_x0, height=2.5,
                                    fill=p["outline"])),
               element("rect", dict(x=lx + lw + 7, y=cy - 1.25, width=line_x1 - lx - lw - 7,
                                    height=2.5, fill=p["outline"])),
               element("rect", dict(x=lx, y=cy - 10, width=lw, height=20, rx=5, fill=p["headerFill"])),
               preview_label(title, lx + lw / 2, cy + 4, p["headerText"], 11)]
        return res

    modules = [("MIXER", 383, 196, 347, 307, "MOD MATRIX", 180),
               ("FILTER", 769, 22, 318, 132, "", 0), ("ENV 1", 769, 260, 318, 243, "ENV 2", 117),
               ("LFO 1", 26, 209, 318, 298, "LFO 2", 136), ("GLOBAL", 769, 157, 318, 100, "", 0)]
    for title, mx, my, mw, mh, second, split in modules:
        out += plate(mx, mw, title, mx, mx + mw, my + 11)
        if second:
            out += plate(mx, mw, second, mx, mx + mw, my + split)
    for title, oy in (("OSC 1", 27), ("OSC 2", 117)):
        out += plate(31, 308, title, 31, 339, oy + 11)

    def knob(kx, ky, kw, kh, caption, large=False):
        res = [preview_label(caption, kx + kw / 2, ky + 10, p["textPrimary"] if large else p["textMuted"])]
        d = min(kw - 4, kh - 12 - 16 - 4, 54 if large else 44)
        res += preview_knob(p, kx + kw / 2, ky + 12 + (kh - 28) / 2, d)
        return res

    def combo(cx0, cy0, cw, caption):
        return [preview_label(caption, cx0, cy0 + 10, p["textMuted"], 9, "start"),
                element("rect", dict(x=cx0, y=cy0 + 12, width=cw, height=23, rx=4,
                                     fill=p["comboFill"], stroke=p["comboOutline"]))]

    for i, cap in enumerate(("MIX", "SUB", "NOISE")):
        out += knob(388 + 114 * i, 243, 109, 68, cap)
    out += combo(388, 315, 166, "OPERATOR") + combo(559, 315, 166, "SHAPE")
    for i, cap in enumerate(("CUTOFF", "RES", "ENV", "KEY TRACK", "MOD")):
        out += knob(774 + 62 * i, 49, 59, 100, cap, i < 2)
    for row, y in ((0, 299), (1, 398)):
        for i, cap in enumerate("ADSR"):
            out += knob(774 + 78 * i, y, 74, 65, cap)
    for row in (0, 120):
        out += combo(31, 236 + row, 92, "WAVE") + combo(127, 236 + row, 92, "RETRIGGER")
        out += combo(31, 285 + row, 92, "TIMING") + combo(127, 285 + row, 92, "DIVISION")
        out += knob(223, 236 + row, 56, 98, "RATE") + knob(283, 236 + row, 56, 98, "FADE")
    out += knob(774, 184, 150, 68, "GLIDE") + knob(930, 184, 150, 68, "MASTER")
    out += combo(31, 51, 88, "MODEL") + knob(123, 51, 106, 59, "PITCH") + knob(233, 51, 106, 59, "TIMBRE")
    out += combo(31, 141, 88, "MODEL")
    for i, cap in enumerate(("PITCH", "TIMBRE", "DETUNE")):
        out += knob(123 + 73 * i, 141, 70, 60, cap)
    out.append(embed(texts, slots["matrix"], skin, 388, 387, 337, 111, fit=False))

    def trace(tx, ty, tw, th, env):
        res = [element("rect", dict(x=tx + 1.5, y=ty + 1.5, width=tw - 3, height=th - 3, rx=5,
                                    fill=p["insetFill"], stroke=p["outline"], stroke_opacity=0.65))]
        L, T, W, H = tx + 9, ty + 8, tw - 18, th - 16
        if env:
            for j in (1, 2, 3):
                res.append(element("rect", dict(x=L, y=round(T + j * H / 4), width=W, height=1,
                                                fill=p["traceGrid"])))
            pts = [(L, T + H), (L + 0.25 * W, T), (L + 0.45 * W, T + 0.4 * H),
                   (L + 0.75 * W, T + 0.4 * H), (L + W, T + H)]
            res.append(stroked(fmt_poly(pts), p["accent"], 2.2, stroke_linejoin="round",
                               stroke_linecap="round"))
        else:
            res.append(element("rect", dict(x=L, y=round(T + H / 2), width=W, height=1,
                                            fill=p["traceGrid"])))
            pts = [(L + W * i / 63, T + H - abs(2 * ((0.3 + i / 63) % 1) - 1) * H) for i in range(64)]
            res.append(stroked(fmt_poly(pts), p["accentAlt"], 2.0, stroke_linejoin="round",
                               stroke_linecap="round"))
        res.append(embed(texts, slots["frame"], skin, tx, ty, tw, th, fit=False))
        return res

    out += trace(774, 466, 152, 32, True) + trace(930, 466, 152, 32, True)
    out += trace(31, 454, 152, 48, False) + trace(187, 454, 152, 48, False)
    out.append("</svg>")
    return "\n".join(out)


def preview_sheet(texts, skin):
    """The skin's small drawings enlarged, each on the colour it sits on."""
    p = SKINS[skin]
    slots = skin_slots(skin)
    w, h = 1200, 760
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (w, h, w, h), element("rect", dict(x=0, y=0, width=w, height=h, fill=p["background"]))]
    out.append(embed(texts, slots["wordmark"], skin, 20, 20, 163.43 * 4, 21.464 * 4))
    out.append(embed(texts, slots["lockup"], skin, 20, 130, 246.674 * 3, 44.282 * 3))
    out.append(embed(texts, slots["jam"], skin, 700, 20, 90, 90))
    out.append(embed(texts, "vco1_header.svg", skin, 20, 290, 24.3879 * 18, 3.1428 * 18))
    out.append(embed(texts, "vco2_header.svg", skin, 20, 360, 24.3879 * 18, 3.1428 * 18))
    out.append(element("rect", dict(x=20, y=440, width=152 * 3, height=48 * 3, rx=15,
                                    fill=p["insetFill"])))
    out.append(embed(texts, slots["frame"], skin, 20, 440, 152 * 3, 48 * 3, fit=False))
    out.append(embed(texts, slots["matrix"], skin, 500, 440, 337 * 1.5, 111 * 1.5, fit=False))
    out.append(embed(texts, slots["braid"], skin, 1060, 20, 9.4 * 3, 700))
    out.append(embed(texts, "pcb_trace_separator.svg", skin, 1110, 20, 28 * 1.4, 700,
                     decoration=True))
    out.append("</svg>")
    return "\n".join(out)


def write_previews(texts, folder):
    if not shutil.which("rsvg-convert"):
        sys.exit("previews need rsvg-convert (Debian package librsvg2-bin)")
    os.makedirs(folder, exist_ok=True)
    jobs = []
    for skin in SKINS:
        jobs.append(("panel_%s" % skin, preview_panel(texts, skin), 2))
        jobs.append(("sheet_%s" % skin, preview_sheet(texts, skin), 1))
        jobs.append(("panel_%s_pcb" % skin, preview_panel(texts, skin, decoration=True), 1))
    for name, text, zoom in jobs:
        svg_path = os.path.join(folder, name + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["rsvg-convert", "-z", str(zoom), "-o",
                        os.path.join(folder, name + ".png"), svg_path], check=True)
        os.remove(svg_path)
    print("previews in", folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="verify the committed drawings instead of writing them")
    parser.add_argument("--previews", metavar="DIR", help="also write PNG previews into DIR")
    args = parser.parse_args()
    texts = render_all()
    if args.check:
        problems = check(texts)
        for problem in problems:
            print(problem)
        print("%d drawings checked, %d problems" % (len(texts), len(problems)))
        sys.exit(1 if problems else 0)
    problems = [p for name, text in texts.items() for p in check_drawing(name, text)]
    if problems:
        sys.exit("\n".join(problems))
    for name, text in texts.items():
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
            f.write(text)
    print("wrote %d drawings" % len(texts))
    if args.previews:
        write_previews(texts, args.previews)


if __name__ == "__main__":
    main()
