#!/usr/bin/env python3
"""Writes the metafile fuzz seeds into fuzz/corpus/metafile: small enhanced and Windows
metafiles with filled shapes, lines, paths, text, bitmap records and the drawing state the
Windows-metafile player keeps (saved states, clips, hatches, pattern brushes, arcs), plus
the peer-test fixtures of scripts/make_metafile_references.py."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "scripts"))
from make_metafile_references import FIXTURES  # noqa: E402
from metafile_records import (DIB, EMF_NULL_PEN, emf, emf_bitmap, emf_brush, emf_open_path, emf_pen,  # noqa: E402
                              emf_text, h16, i32, wmf, wmf_box, wmf_brush, wmf_colour, wmf_ext_text, wmf_font,
                              wmf_pen, wmf_points, wmf_stretch_dib, wmf_text, wmf_window)

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "corpus", "metafile")

WINDOW = wmf_window(0, 0, 640, 480)
WBRUSH = wmf_brush(0, 0xFF0000)
WPEN = wmf_pen(1, 20, 0x00FF00)
RECT, ELLIPSE, POLYGON, POLYLINE = 0x041B, 0x0418, 0x0324, 0x0325

SEEDS = {
    "emf_shapes": emf(emf_brush(1, 0xFF0000) + [EMF_NULL_PEN, (43, i32(4, 4, 30, 20))] + emf_brush(2, 0x0000FF)
                      + [(42, i32(32, 20, 60, 44))]),
    "emf_lines_text": emf(emf_pen(1, 3, 0x00FF00) + [(27, i32(2, 2)), (54, i32(60, 40)),
                          (86, i32(0, 0, 60, 40, 3) + struct.pack("<6h", 5, 5, 50, 10, 20, 40)),
                          emf_text(8, 30, "Ab")] + emf_open_path([(5, 40), (30, 20), (60, 40)])),
    "emf_mapped_bitmap": emf([(17, i32(8)), (9, i32(1000, 1000)), (11, i32(64, 48)), (12, i32(10, 20)),
                              emf_bitmap(0, 0, 500, 500)] + emf_brush(1, 0x0000FF) + [(43, i32(0, 0, 500, 500))],
                             bounds=(10, 20, 73, 67)),
    "wmf_polygon": wmf(WINDOW + WBRUSH + WPEN + [wmf_points(POLYGON, [(100, 100), (540, 100), (320, 420)])]),
    "wmf_lines_text": wmf([(0x0103, h16(8))] + WINDOW + WPEN + [(0x0214, h16(10, 10)), (0x0213, h16(400, 600)),
                          wmf_text(100, 300, "Ab")], placeable=False),
    "wmf_bitmap_rect": wmf(WINDOW + [wmf_stretch_dib(0, 0, 640, 480)] + WBRUSH
                           + [wmf_box(RECT, 200, 100, 400, 300), wmf_box(ELLIPSE, 420, 250, 600, 400)]),
    # Saved states, clipping, hatched and bitmap-pattern brushes, arcs, pies, chords, round
    # rectangles, several polygons at once, rotated and opaque text with advances.
    "wmf_state": wmf(
        WINDOW + [(0x001E, b""), (0x0416, h16(400, 600, 40, 40))]
        + wmf_brush(0, 0x0000FF, style=2, hatch=5) + [(0x0102, h16(2)), (0x0201, wmf_colour(0xFFFF00))]
        + [wmf_box(RECT, 50, 50, 300, 200), (0x0127, h16(-1))]
        + [(0x0142, h16(5, 0) + DIB), (0x012D, h16(1))] + [wmf_box(ELLIPSE, 320, 50, 600, 200)]
        + wmf_pen(2, 0, 0x000000, style=3)
        + [(0x0817, h16(100, 600, 100, 320, 460, 620, 220, 300)), (0x081A, h16(300, 100, 460, 150, 460, 300, 220, 40)),
           (0x0830, h16(400, 500, 300, 400, 470, 620, 300, 360)), (0x061C, h16(40, 40, 470, 280, 300, 40)),
           (0x0538, h16(2, 3, 3, 20, 20, 60, 20, 40, 60, 80, 80, 120, 80, 100, 120)),
           (0x0106, h16(2))]
        + wmf_font(3, -60, "DejaVu Sans", weight=700, escapement=450)
        + [(0x012E, h16(6 | 24)), wmf_ext_text(320, 300, "Tx", options=2, rect=(300, 250, 400, 330)),
           (0x012E, h16(1)), wmf_text(10, 440, "cp"), wmf_text(0, 0, "!")]),
}

os.makedirs(OUT, exist_ok=True)
for name, data in list(SEEDS.items()) + [(n.replace(".", "_"), d) for n, d in FIXTURES.items()]:
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
