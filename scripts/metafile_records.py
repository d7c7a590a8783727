"""Byte writers for small enhanced (EMF) and Windows (WMF) metafiles, record by record.
Used by scripts/make_metafile_references.py (the test fixtures) and by
fuzz/make_metafile_seeds.py (the fuzz seeds)."""
import struct


def i32(*v):
    return struct.pack("<%di" % len(v), *v)


def h16(*v):
    return struct.pack("<%dh" % len(v), *v)


def colour(rgb):
    """A colour reference (0x00BBGGRR) from 0xRRGGBB."""
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)


# ---- enhanced metafiles -------------------------------------------------------------------

def emf(records, bounds=(0, 0, 63, 47), frame=None, device=(960, 960), millimetres=(254, 254)):
    """A whole enhanced metafile. `bounds` is inclusive in device pixels; `frame` in 0.01 mm
    (by default the bounds at the reference device's resolution)."""
    l, t, r, b = bounds
    if frame is None:
        frame = (l * 100 * millimetres[0] // device[0], t * 100 * millimetres[1] // device[1],
                 (r + 1) * 100 * millimetres[0] // device[0], (b + 1) * 100 * millimetres[1] // device[1])
    body = b"".join(struct.pack("<II", kind, 8 + len(p)) + p for kind, p in records)
    body += struct.pack("<IIIII", 14, 20, 0, 16, 20)
    head = struct.pack("<II4i4iIIIIHHIIIiiii", 1, 88, l, t, r, b, *frame, 0x464D4520, 0x10000, 88 + len(body),
                       len(records) + 2, 8, 0, 0, 0, 0, device[0], device[1], millimetres[0], millimetres[1])
    return head + body


def emf_brush(slot, rgb):
    return [(39, i32(slot, 0, colour(rgb), 0)), (37, i32(slot))]


def emf_pen(slot, width, rgb, style=0):
    return [(38, i32(slot, style, width, 0, colour(rgb))), (37, i32(slot))]


EMF_NULL_PEN = (37, struct.pack("<I", 0x80000008))


def emf_rect(l, t, r, b):
    return (43, i32(l, t, r, b))


def emf_ellipse(l, t, r, b):
    return (42, i32(l, t, r, b))


def emf_poly16(kind, points):
    """A 16-bit point list record (86 polygon, 87 polyline, 89 polyline-to) with its bounds."""
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    flat = [c for p in points for c in p]
    return (kind, i32(min(xs), min(ys), max(xs), max(ys), len(points)) + h16(*flat))


def emf_open_path(points):
    """begin path, move, lines, end path, stroke: a path left open."""
    recs = [(59, b""), (27, i32(*points[0]))]
    recs += [(54, i32(*p)) for p in points[1:]]
    return recs + [(60, b""), (64, i32(0, 0, 0, 0))]


def emf_text(x, y, s, bounds=(0, 0, 64, 48)):
    text = s.encode("utf-16-le")
    pad = b"\0" * ((4 - len(text) % 4) % 4)
    # bounds, graphics mode, scales, then one text block with its string at offset 76.
    emrtext = i32(x, y, len(s), 76, 0, 0, 0, bounds[2], bounds[3], 0)
    return (84, i32(*bounds, 1) + struct.pack("<ff", 1.0, 1.0) + emrtext + text + pad)


DIB = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 24, 0, 8, 0, 0, 0, 0) + bytes([0, 0, 255, 0, 255, 0, 0, 0])


def emf_bitmap(x, y, w, h):
    return (81, i32(x, y, x + w - 1, y + h - 1, x, y, 0, 0, 2, 1, 80, 40, 120, 8, 0, 0x00CC0020, w, h) + DIB)


# ---- Windows metafiles --------------------------------------------------------------------

def wmf(records, placeable=True, box=(0, 0, 640, 480, 960), objects=8):
    body = b"".join(struct.pack("<IH", 3 + len(p) // 2, fn) + p for fn, p in records) + struct.pack("<IH", 3, 0)
    largest = max([3 + len(p) // 2 for _, p in records] + [3])
    head = struct.pack("<HHHIHIH", 1, 9, 0x300, 9 + len(body) // 2, objects, largest, 0)
    if not placeable:
        return head + body
    l, t, r, b, inch = box
    pre = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, l, t, r, b, inch, 0)
    check = 0
    for (w,) in struct.iter_unpack("<H", pre):
        check ^= w
    return pre + struct.pack("<H", check) + head + body


def wmf_window(x, y, w, h):
    return [(0x020B, h16(y, x)), (0x020C, h16(h, w))]


def wmf_colour(rgb):
    return struct.pack("<I", colour(rgb))


def wmf_brush(slot, rgb, style=0, hatch=0):
    return [(0x02FC, h16(style) + wmf_colour(rgb) + h16(hatch)), (0x012D, h16(slot))]


def wmf_pen(slot, width, rgb, style=0):
    return [(0x02FA, h16(style, width, 0) + wmf_colour(rgb)), (0x012D, h16(slot))]


def wmf_font(slot, height, face, weight=400, escapement=0):
    name = face.encode("latin-1")[:31] + b"\0"
    name += b"\0" * (len(name) % 2)
    return [(0x02FB, h16(height, 0, escapement, escapement, weight, 0, 0, 0, 0) + name), (0x012D, h16(slot))]


def wmf_delete(slot):
    return (0x01F0, h16(slot))


def wmf_points(fn, points):
    """Polygon (0x0324) or polyline (0x0325)."""
    return (fn, h16(len(points), *[c for p in points for c in p]))


def wmf_box(fn, l, t, r, b):
    """Rectangle (0x041B) or ellipse (0x0418)."""
    return (fn, h16(b, r, t, l))


def wmf_text(x, y, s):
    data = s.encode("latin-1")
    return (0x0521, h16(len(data)) + data + b"\0" * (len(data) % 2) + h16(y, x))


def wmf_ext_text(x, y, s, options=0, rect=None):
    data = s.encode("latin-1")
    body = h16(y, x, len(data), options) + (h16(*rect) if rect else b"")
    return (0x0A32, body + data + b"\0" * (len(data) % 2))


def wmf_stretch_dib(x, y, w, h):
    """The 2 x 1 bitmap (left red, right green) stretched onto the logical rectangle."""
    return (0x0F43, struct.pack("<I", 0x00CC0020) + h16(0, 1, 2, 0, 0, h, w, y, x) + DIB)
