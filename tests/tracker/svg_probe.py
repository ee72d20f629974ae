#!/usr/bin/env python3
"""Reads a Gantt picture as an outsider would: the SVG through an XML parser,
its rendering (a PNG from rsvg-convert) through zlib.

usage: svg_probe.py CHART.svg CHART.png X,Y ...
prints  size W H              the picture's declared size
        png W H               the rendered size
        row DESC|X|WIDTH      each task row: description and scheduled bar ('-' when none)
        today X               today's line
        pixel X,Y RRGGBB      the rendered colour there
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

NS = "{http://www.w3.org/2000/svg}"


def png_pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and ctype in (2, 6) and interlace == 0
            bpp = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(h):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pr = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pr) & 255
        rows.append(line)
        prev = line
    return w, h, bpp, rows


def main():
    svg, png = sys.argv[1], sys.argv[2]
    root = ET.parse(svg).getroot()
    assert root.tag == NS + "svg" and root.get("version") == "1.1"
    print("size", root.get("width"), root.get("height"))
    for g in root.iter(NS + "g"):
        if g.get("class") != "task":
            continue
        texts = [t.text or "" for t in g.findall(NS + "text")]
        bar = [r for r in g.findall(NS + "rect") if r.get("class") == "scheduled"]
        where = "%s|%s" % (bar[0].get("x"), bar[0].get("width")) if bar else "-|-"
        print("row %s|%s" % (texts[0], where))
    for line in root.iter(NS + "line"):
        if line.get("id") == "today":
            print("today", line.get("x1"))
    w, h, bpp, rows = png_pixels(png)
    print("png", w, h)
    for arg in sys.argv[3:]:
        x, y = (int(v) for v in arg.split(","))
        px = rows[y][x * bpp:x * bpp + 3]
        print("pixel %s %02x%02x%02x" % (arg, px[0], px[1], px[2]))


main()
