"""Our OpenRaster files as MyPaint's own library reads and draws them.

MyPaint renders in its legacy mode (colours mixed as stored, as the engine mixes them). One
file carries a band per standard blend mode, written by `orvpaint compose --layers`; another,
written here as other programs write them, nests groups four deep. Each is drawn by both and
the pictures must agree within a level or two per channel.
Run with the system Python (MyPaint's library is built for it): openraster_peer_test.py ORVPAINT
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

MYPAINT = "/usr/lib/mypaint"
sys.path.insert(0, MYPAINT)
import lib.eotf  # noqa: E402

# Legacy mixing: no transfer curve between the stored colours and the blend.
lib.eotf.set_eotf(1.0)
lib.eotf.set_base_eotf(1.0)
import lib.document  # noqa: E402
import lib.mypaintlib  # noqa: E402
from lib.gibindings import GdkPixbuf  # noqa: E402

ORVPAINT = None
TOLERANCE = 2  # levels of 255, any channel

MODES = {"Normal": "svg:src-over", "Multiply": "svg:multiply", "Screen": "svg:screen", "Darken": "svg:darken",
         "Lighten": "svg:lighten", "Difference": "svg:difference", "Exclusion": "svg:exclusion",
         "Overlay": "svg:overlay", "Hard Light": "svg:hard-light", "Soft Light": "svg:soft-light",
         "Dodge": "svg:color-dodge", "Burn": "svg:color-burn", "Add": "svg:plus"}


def png(w, h, px):
    raw = b"".join(b"\0" + bytes(px[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def gradient(w, h, seed, alpha=True):
    """Colours across the range; the right half's alpha falls row by row when alpha is set."""
    px = []
    for y in range(h):
        for x in range(w):
            px += [(x * 37 + seed * 71) % 256, (y * 53 + x * 11 + seed * 29) % 256, (255 - x * 23 - seed * 13) % 256,
                   255 if not alpha or x < w // 2 else 255 - y * 255 // max(1, h)]
    return px


def rows_of(pixbuf, w, h):
    n, stride, b = pixbuf.get_n_channels(), pixbuf.get_rowstride(), pixbuf.get_pixels()
    return [[tuple(b[y * stride + x * n:y * stride + x * n + n]) + ((255,) if n == 3 else ()) for x in range(w)]
            for y in range(h)]


class OpenRasterPeer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = lib.document.Document()

    @classmethod
    def tearDownClass(cls):
        cls.doc.cleanup()

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="orv-ora-peer-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def theirs(self, ora, w, h):
        self.doc.load_ora(ora)
        stack = self.doc.layer_stack
        return rows_of(stack.render_layer_as_pixbuf(stack, bbox=(0, 0, w, h)), w, h)

    def ours(self, ora, w, h, *images):
        out = self.path("ours.png")
        r = subprocess.run([ORVPAINT, "compose", "-o", out, "--background", "none", *images, ora] if ora else
                           [ORVPAINT, "compose", "-o", out, "--background", "none", *images],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        return rows_of(GdkPixbuf.Pixbuf.new_from_file(out), w, h)

    def assertAlike(self, ours, theirs, what, skip_rows=()):
        for y, (a, b) in enumerate(zip(ours, theirs)):
            if y in skip_rows:
                continue
            for x, (p, q) in enumerate(zip(a, b)):
                self.assertTrue(all(abs(i - j) <= TOLERANCE for i, j in zip(p, q)),
                                "%s: at (%d, %d) ours %s, MyPaint's %s" % (what(y), x, y, p, q))

    def test_standard_modes_draw_alike(self):
        # A band two rows high per mode over an opaque ground, then one engine-only mode.
        w, band = 24, 2
        names = list(MODES) + ["Negation"]
        h = band * len(names)
        with open(self.path("ground.png"), "wb") as f:
            f.write(png(w, h, gradient(w, h, 0, alpha=False)))
        with open(self.path("top.png"), "wb") as f:
            f.write(png(w, band, gradient(w, band, 5)))
        images = [self.path("ground.png")] + ["%s:%s:60:0,%d" % (self.path("top.png"), m, i * band)
                                              for i, m in enumerate(names)]
        ora = self.path("modes.ora")
        ours = self.ours(None, w, h, "--layers", ora, *images)
        theirs = self.theirs(ora, w, h)
        negation_rows = range(len(MODES) * band, h)
        self.assertAlike(ours, theirs, lambda y: names[y // band], skip_rows=negation_rows)
        # The engine-only mode reaches MyPaint as a normal layer, not as its default mode.
        modes = [l.mode for l in self.doc.layer_stack.deepiter()]
        # The top layer is the Negation band's; an unknown op would have made it MyPaint's default.
        self.assertEqual(modes[0], lib.mypaintlib.CombineNormal)
        self.assertEqual(len(modes), len(names) + 2)

    def test_nested_groups_draw_alike(self):
        w, h = 48, 8
        # Every element names its op, as painting programs write them: MyPaint reads a missing
        # op as its own default mode (pigment mixing), where the format means src-over.
        stack = """<?xml version="1.0" encoding="UTF-8"?>
<image version="0.0.5" w="%d" h="%d">
 <stack>
  <stack name="outer" composite-op="svg:src-over">
   <stack name="offset" composite-op="svg:src-over" x="2" y="1"><layer name="moved" composite-op="svg:src-over" src="data/c.png" x="38" y="0"/></stack>
   <stack name="screened" composite-op="svg:screen">
    <layer name="over" composite-op="svg:src-over" src="data/b.png" x="32" opacity="0.5"/>
    <layer name="mul" src="data/a.png" x="32" composite-op="svg:multiply"/>
   </stack>
   <stack name="through" composite-op="svg:src-over">
    <stack name="deeper" composite-op="svg:src-over">
     <stack name="alone" composite-op="svg:src-over" isolation="isolate" opacity="0.8">
      <layer name="mul" src="data/a.png" x="24" composite-op="svg:multiply"/>
     </stack>
     <layer name="mul" src="data/b.png" x="16" composite-op="svg:multiply"/>
    </stack>
   </stack>
   <stack name="faded" composite-op="svg:src-over" opacity="0.5">
    <layer name="top" composite-op="svg:src-over" src="data/a.png" x="8"/>
    <layer name="under" src="data/c.png" x="8" composite-op="svg:difference"/>
   </stack>
   <stack name="hidden" composite-op="svg:src-over" visibility="hidden"><layer name="gone" composite-op="svg:src-over" src="data/a.png" x="0"/></stack>
  </stack>
  <layer name="ground" composite-op="svg:src-over" src="data/ground.png"/>
 </stack>
</image>
""" % (w, h)
        ora = self.path("groups.ora")
        with zipfile.ZipFile(ora, "w") as z:
            z.writestr(zipfile.ZipInfo("mimetype"), "image/openraster")
            z.writestr("stack.xml", stack)
            z.writestr("data/ground.png", png(w, h, gradient(w, h, 1, alpha=False)))
            for i, name in enumerate("abc"):
                z.writestr("data/%s.png" % name, png(8, 8, gradient(8, 8, 2 + i)))
        self.assertAlike(self.ours(ora, w, h), self.theirs(ora, w, h), lambda y: "groups")


if __name__ == "__main__":
    ORVPAINT = sys.argv.pop(1)
    unittest.main(verbosity=1)
