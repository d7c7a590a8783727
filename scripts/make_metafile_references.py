#!/usr/bin/env python3
"""Writes the metafile fixtures into tests/data/metafile (NAME.wmf, NAME.emf) and, with
--references, draws each with a peer program (LibreOffice Draw, headless) into NAME.png beside
it. Both are committed: the tests compare the engine's drawing with those PNGs and CI never
needs the peer. Run again after changing a fixture:
    python3 scripts/make_metafile_references.py --references
(needs the Debian package libreoffice-draw-nogui)."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from metafile_records import (EMF_NULL_PEN, emf, emf_brush, emf_ellipse, emf_open_path, emf_pen, emf_poly16,  # noqa: E402
                              emf_rect, h16, wmf, wmf_box, wmf_brush, wmf_colour, wmf_delete, wmf_ext_text, wmf_font,
                              wmf_pen, wmf_points, wmf_text, wmf_window)

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "metafile")

# Windows metafiles: a placeable box of 3000 x 2250 units at 960 per inch, 300 x 225 pixels at
# 96 dpi, with the same window. (The peer sizes a picture by its window where the two differ.)
BOX = (0, 0, 3000, 2250, 960)
WMF_SIZE = (300, 225)
EMF_SIZE = (200, 150)
RECT, ELLIPSE, POLYGON, POLYLINE = 0x041B, 0x0418, 0x0324, 0x0325
TRANSPARENT, OPAQUE = h16(1), h16(2)
WINDOW = wmf_window(0, 0, 3000, 2250)


def picture(records):
    return wmf(records, box=BOX)


NULL_PEN = 5

FIXTURES = {
    # Solid fills under a transparent background mode keep their full colour (not named
    # colours, not half strength), outlined and not.
    "wmf_fills.wmf": picture(
        [(0x0102, TRANSPARENT)] + WINDOW
        + wmf_pen(0, 0, 0, style=NULL_PEN)
        + wmf_brush(1, 0xE02020) + [wmf_box(RECT, 150, 150, 1350, 1050)]
        + wmf_brush(2, 0x2040E0) + [wmf_box(ELLIPSE, 1650, 150, 2850, 1050), wmf_delete(1)]
        + wmf_pen(1, 45, 0x000000)
        + wmf_brush(3, 0x20A040) + [wmf_points(POLYGON, [(300, 2100), (1400, 1300), (2700, 2100)])]),
    # An open polyline with a brush selected stays unfilled; dashed lines show, their gaps
    # filled with the background colour only in the opaque background mode.
    "wmf_lines.wmf": picture(
        WINDOW + [(0x0201, wmf_colour(0xFFFF00))]  # background colour yellow
        + wmf_brush(0, 0x20A040) + wmf_pen(1, 60, 0x2040E0)
        + [wmf_points(POLYLINE, [(200, 200), (1000, 1000), (1800, 200), (2800, 1000)])]
        + [(0x0102, TRANSPARENT)] + wmf_pen(2, 0, 0xE02020, style=1)
        + [(0x0214, h16(1400, 200)), (0x0213, h16(1400, 2800))]
        + [(0x0102, OPAQUE)] + wmf_pen(3, 0, 0x000000, style=1)
        + [(0x0214, h16(1900, 200)), (0x0213, h16(1900, 2800))]),
    # Text placed by its top-left corner and by its baseline, at a stated pixel height.
    "wmf_text.wmf": picture(
        [(0x0102, TRANSPARENT), (0x0209, wmf_colour(0xE02020))] + WINDOW
        + wmf_font(0, -480, "DejaVu Sans")
        + [wmf_text(150, 150, "Top left")]
        + [(0x012E, h16(24)), wmf_text(150, 1500, "Baseline")]
        + [(0x0102, OPAQUE), (0x0201, wmf_colour(0xFFFF00)), (0x012E, h16(0)), (0x0209, wmf_colour(0x000000))]
        + [wmf_ext_text(150, 1700, "Opaque")]),
    # A drawing at 1200 dpi, framed by its frame: 200 x 150 pixels at 96 dpi, while its
    # device bounds cover only the drawn part. The open path and polyline stay open.
    "emf_frame.emf": emf(
        emf_brush(1, 0xE02020) + [EMF_NULL_PEN, emf_rect(250, 250, 1250, 1000)]
        + emf_brush(2, 0x2040E0) + [emf_ellipse(1400, 250, 2300, 1000)]
        + emf_pen(3, 40, 0x000000) + emf_open_path([(250, 1200), (800, 1700), (1300, 1200)])
        + emf_pen(4, 40, 0x20A040) + [emf_poly16(87, [(1400, 1200), (1850, 1700), (2300, 1200)])],
        bounds=(230, 230, 2320, 1720), frame=(0, 0, 5292, 3969), device=(9921, 14031), millimetres=(210, 297)),
}


def read_png(path):
    """width, height and RGBA rows of an 8-bit RGBA, non-interlaced PNG (as the peer writes)."""
    data = open(path, "rb").read()
    width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    if depth != 8 or kind != 6 or interlace:
        sys.exit("make_metafile_references: %s is not 8-bit RGBA" % path)
    at, packed = 8, b""
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        if data[at + 4:at + 8] == b"IDAT":
            packed += data[at + 8:at + 8 + n]
        at += 12 + n
    raw, stride, rows, prev = zlib.decompress(packed), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b, c = prev[x], (prev[x - 4] if x >= 4 else 0)
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def write_png(path, width, height, rgb_rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + bytes(r) for r in rgb_rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def picture_of_page(page_png, out_png, size):
    """The peer draws a graphic centred on an A4 page (21000 x 29700 hundredths of a
    millimetre) with a transparent ground: cut the picture out and lay it on white."""
    width, height, rows = read_png(page_png)
    w, h = size
    left = round((21000 - w * 2540 / 96) / 2 * 96 / 2540)
    top = round((29700 - h * 2540 / 96) / 2 * 96 / 2540)
    out = []
    for y in range(top, top + h):
        line = bytearray()
        for x in range(left, left + w):
            r, g, b, a = rows[y][x * 4:x * 4 + 4]
            line += bytes((c * a + 255 * (255 - a) + 127) // 255 for c in (r, g, b))
        out.append(line)
    write_png(out_png, w, h, out)


def write_fixtures():
    os.makedirs(OUT, exist_ok=True)
    for name, data in FIXTURES.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(data)


def draw_references():
    soffice = shutil.which("soffice")
    if not soffice:
        sys.exit("make_metafile_references: soffice not found (apt-get install libreoffice-draw-nogui)")
    with tempfile.TemporaryDirectory() as profile, tempfile.TemporaryDirectory() as work:
        subprocess.run([soffice, "-env:UserInstallation=file://" + profile, "--headless", "--convert-to", "png",
                        "--outdir", work] + [os.path.join(OUT, name) for name in FIXTURES], check=True,
                       stdout=subprocess.DEVNULL)
        for name in FIXTURES:
            png = os.path.splitext(name)[0] + ".png"
            size = WMF_SIZE if name.endswith(".wmf") else EMF_SIZE
            picture_of_page(os.path.join(work, png), os.path.join(OUT, png), size)


if __name__ == "__main__":
    write_fixtures()
    if "--references" in sys.argv[1:]:
        draw_references()
