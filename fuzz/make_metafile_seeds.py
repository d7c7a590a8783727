#!/usr/bin/env python3
"""Writes the metafile fuzz seeds into fuzz/corpus/metafile: small enhanced and Windows
metafiles with filled shapes, lines, text and bitmap records on 64 x 48 pixel frames."""
import os
import struct
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "metafile")
DIB = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0) + bytes([0, 0, 255, 0, 255, 0, 0, 0])


def emf(records, bounds=(0, 0, 63, 47)):
    l, t, r, b = bounds
    body = b"".join(struct.pack("<II", kind, 8 + len(p)) + p for kind, p in records)
    body += struct.pack("<IIIII", 14, 20, 0, 16, 20)
    head = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, l, t, r, b, 0, 0, (r - l + 1) * 2540 // 96,
                       (b - t + 1) * 2540 // 96, 0x464D4520, 0x10000, 88 + len(body), len(records) + 2, 8, 0,
                       0, 0, 0, 960, 960, 254, 254)
    return head + body


def i32(*v):
    return struct.pack("<%di" % len(v), *v)


def emf_brush(slot, colour):
    return [(39, i32(slot, 0, colour, 0)), (37, i32(slot))]


def emf_pen(slot, width, colour):
    return [(38, i32(slot, 0, width, 0, colour)), (37, i32(slot))]


def emf_text(x, y, s):
    text = s.encode("utf-16-le")
    pad = b"\0" * ((4 - len(text) % 4) % 4)
    # EMREXTTEXTOUTW: bounds, graphics mode, scales, then one EMRTEXT with its string.
    emrtext = i32(x, y, len(s), 76, 0, 0, 0, 64, 48, 0)
    return (84, i32(0, 0, 64, 48, 1) + struct.pack("<ff", 1.0, 1.0) + emrtext + text + pad)


def emf_bitmap(x, y, w, h):
    return (81, i32(x, y, x + w - 1, y + h - 1, x, y, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, w, h) + DIB)


def wmf(records, placeable=True, box=(0, 0, 640, 480, 960)):
    body = b"".join(struct.pack("<IH", 3 + len(p) // 2, fn) + p for fn, p in records) + struct.pack("<IH", 3, 0)
    largest = max([3 + len(p) // 2 for _, p in records] + [3])
    head = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, 4, largest, 0)
    if not placeable:
        return head + body
    l, t, r, b, inch = box
    pre = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, l, t, r, b, inch, 0)
    check = 0
    for (w,) in struct.iter_unpack("<H", pre):
        check ^= w
    return pre + struct.pack("<H", check) + head + body


def h16(*v):
    return struct.pack("<%dh" % len(v), *v)


WINDOW = [(0x020B, h16(0, 0)), (0x020C, h16(480, 640))]
WBRUSH = [(0x02FC, h16(0) + struct.pack("<I", 0x0000FF) + h16(0)), (0x012D, h16(0))]
WPEN = [(0x02FA, h16(0, 20, 0) + struct.pack("<I", 0x00FF00)), (0x012D, h16(1))]

SEEDS = {
    "emf_shapes": emf(emf_brush(1, 0xFF) + [(37, struct.pack("<I", 0x80000008)), (43, i32(4, 4, 30, 20))] + emf_brush(2, 0xFF0000)
                      + [(42, i32(32, 20, 60, 44))]),
    "emf_lines_text": emf(emf_pen(1, 3, 0x00FF00) + [(27, i32(2, 2)), (54, i32(60, 40)),
                          (86, i32(0, 0, 60, 40, 3) + struct.pack("<6h", 5, 5, 50, 10, 20, 40)),
                          emf_text(8, 30, "Ab")]),
    "emf_mapped_bitmap": emf([(17, i32(8)), (9, i32(1000, 1000)), (11, i32(64, 48)), (12, i32(10, 20)),
                              emf_bitmap(0, 0, 500, 500)] + emf_brush(1, 0xFF0000) + [(43, i32(0, 0, 500, 500))],
                             bounds=(10, 20, 73, 67)),
    "wmf_polygon": wmf(WINDOW + WBRUSH + WPEN + [(0x0324, h16(3, 100, 100, 540, 100, 320, 420))]),
    "wmf_lines_text": wmf([(0x0103, h16(8))] + WINDOW + WPEN + [(0x0214, h16(10, 10)), (0x0213, h16(400, 600)),
                          (0x0521, h16(2) + b"Ab" + h16(300, 100))], placeable=False),
    "wmf_bitmap_rect": wmf(WINDOW + [(0x0F43, struct.pack("<I", 0x00CC0020) + h16(0, 1, 2, 0, 0, 480, 640, 0, 0) + DIB)]
                           + WBRUSH + [(0x041B, h16(300, 400, 100, 200)), (0x0418, h16(400, 600, 250, 420))]),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
