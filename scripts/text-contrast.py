#!/usr/bin/env python3
"""Measures how well a text reads against what is behind it, in a screenshot.

    python3 scripts/text-contrast.py SHOT.png X Y W H [--text RRGGBB] [--name NAME] ...

X Y W H is a rectangle of the PNG in pixels from its top-left corner, drawn tightly
around the text with a few pixels of what lies behind it on every side. Several
rectangles may follow one another (each with its own --text and --name). For each one
it prints the text colour, the colour behind it and their contrast ratio (WCAG: 4.5
reads well for body text, 3 for large titles), and the ratio against the text's
outline when it has one.

How a rectangle is read: the colour behind the text is the median of the rectangle's
edge pixels (the text must not touch the edge). The pixels are grouped by colour
(5 bits a channel); groups of at least 1.5 % of the pixels that differ clearly from
the colour behind are the text's colours: the fill is the group nearest to --text when
it is given, else the largest; the outline is the group farthest in luminance from the
fill on the other side of it. No library beyond Python's own: 8-bit RGB or RGBA PNGs.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: not a PNG" % path)
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("%s: only 8-bit RGB or RGBA, not interlaced" % path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        at = y * (stride + 1)
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def luminance(rgb):
    def lin(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def median(colours):
    return tuple(sorted(c[i] for c in colours)[len(colours) // 2] for i in range(3))


def hex_of(rgb):
    return "#%02X%02X%02X" % rgb


def measure(png, x, y, w, h, hint=None):
    width, height, ch, rows = png
    if w < 3 or h < 3 or x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError("rectangle %d %d %d %d outside the %dx%d image" % (x, y, w, h, width, height))
    pixels = [tuple(rows[j][i * ch:i * ch + 3]) for j in range(y, y + h) for i in range(x, x + w)]
    edge = [pixels[j * w + i] for j in range(h) for i in range(w)
            if i in (0, w - 1) or j in (0, h - 1)]
    back = median(edge)
    groups = {}
    for p in pixels:
        groups.setdefault((p[0] >> 3, p[1] >> 3, p[2] >> 3), []).append(p)

    def distance(a, b):
        return sum((a[i] - b[i]) ** 2 for i in range(3)) ** 0.5
    found = [median(g) for g in groups.values() if len(g) >= 0.015 * len(pixels)]
    found = [c for c in found if distance(c, back) > 48]
    if not found:
        return back, None, None
    if hint:
        fill = min(found, key=lambda c: distance(c, hint))
    else:
        fill = max(found, key=lambda c: len(groups[(c[0] >> 3, c[1] >> 3, c[2] >> 3)]))
    lf = luminance(fill)
    other = [c for c in found if (luminance(c) - luminance(back)) * (lf - luminance(back)) < 0
             or abs(luminance(c) - lf) > 0.3]
    outline = max(other, key=lambda c: abs(luminance(c) - lf)) if other else None
    return back, fill, outline


def main(argv):
    if len(argv) < 6:
        print(__doc__)
        return 2
    png = read_png(argv[1])
    args = argv[2:]
    while args:
        x, y, w, h = (int(v) for v in args[:4])
        args = args[4:]
        hint, name = None, "%d,%d %dx%d" % (x, y, w, h)
        while args and args[0].startswith("--"):
            if args[0] == "--text":
                v = args[1].lstrip("#")
                hint = (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16))
            elif args[0] == "--name":
                name = args[1]
            args = args[2:]
        back, fill, outline = measure(png, x, y, w, h, hint)
        if fill is None:
            print("%-34s no text found against %s" % (name, hex_of(back)))
            continue
        line = "%-34s text %s on %s: %5.2f:1" % (name, hex_of(fill), hex_of(back), ratio(fill, back))
        if outline:
            line += "  (outline %s: %5.2f:1)" % (hex_of(outline), ratio(fill, outline))
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
