#!/usr/bin/env python3
"""The orvpaint program as a user meets it: exit statuses, which stream a message goes to,
standard input and output, and the OpenRaster files it writes, read with Python's zipfile
and a PNG decoder of our own (zlib only), independent of the engine."""
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib
import xml.etree.ElementTree as ET

ORVPAINT = sys.argv.pop(1) if len(sys.argv) > 1 else "orvpaint"


def run(*args, stdin=None):
    return subprocess.run([ORVPAINT, *args], input=stdin, capture_output=True, timeout=120)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def decode_png(data):
    """8-bit RGB or RGBA, not interlaced: returns (width, height, rows of RGBA tuples)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])[0], "bad CRC"
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    w, h, depth, colour, _, _, interlace = ihdr
    assert depth == 8 and colour in (2, 6) and interlace == 0, ihdr
    bpp = 4 if colour == 6 else 3
    raw, stride, prev, rows = zlib.decompress(idat), w * bpp, bytearray(w * bpp), []
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + bpp]) + ((255,) if bpp == 3 else ()) for x in range(w)])
        prev = line
    return w, h, rows


class CommandLine(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.path = lambda name: os.path.join(self.dir.name, name)
        r = run("demo", "-o", self.path("demo.png"))
        self.assertEqual(r.returncode, 0, r.stderr)

    def tearDown(self):
        self.dir.cleanup()

    def test_usage_errors_go_to_stderr_with_status_2(self):
        for args in (["info"], ["info", "a", "b"], ["compose", "-o", "x.png", "a.png:Multply"], ["play"],
                     ["play", "s.srp", "-o", ""], ["bogus"], [], ["effect", "Levls", "a.png", "-o", "x.png"],
                     ["compose", "-o", "out.unknown", "a.png"]):
            r = run(*args)
            self.assertEqual(r.returncode, 2, args)
            self.assertEqual(r.stdout, b"", args)
            self.assertNotEqual(r.stderr, b"", args)
        self.assertIn(b"did you mean 'Multiply'", run("compose", "-o", "x.png", "a.png:Multply").stderr)
        self.assertIn(b"did you mean 'Levels'", run("effect", "Levls", "a.png", "-o", "x.png").stderr)

    def test_failures_say_why_with_status_1(self):
        os.mkdir(self.path("folder"))
        with open(self.path("trunc.png"), "wb") as f:
            f.write(read_bytes(self.path("demo.png"))[:200])
        with open(self.path("text.png"), "w") as f:
            f.write("hello")
        for name, why in (("missing.png", b"no such file"), ("folder", b"a folder"),
                          ("trunc.png", b"PNG file that is truncated"), ("text.png", b"not an image format")):
            r = run("info", self.path(name))
            self.assertEqual(r.returncode, 1, name)
            self.assertIn(why, r.stderr, name)
            self.assertEqual(len(r.stderr.splitlines()), 1, name)

    def test_info_version_and_modes(self):
        r = run("info", self.path("demo.png"))
        for part in (b"format:       PNG", b"640 x 400 pixels", b"8 bits per channel", b"channels:     4", b"frames:       1",
                     b"the engine uses 72 dpi"):
            self.assertIn(part, r.stdout)
        self.assertRegex(run("--version").stdout.decode(), r"^orvpaint \d+\.\d+")
        modes = run("modes").stdout.decode().splitlines()
        self.assertEqual(len(modes), 40)
        self.assertEqual(modes[1].split(None, 1), ["1", "Multiply"])

    def test_jpeg_quality_and_resolution(self):
        sizes = {}
        for q in ("10", "95"):
            out = self.path("q%s.jpg" % q)
            r = run("effect", "Hyper Contrast", self.path("demo.png"), "-o", out, "--quality", q, "--dpi", "300")
            self.assertEqual(r.returncode, 0, r.stderr)
            data = read_bytes(out)
            self.assertEqual(data[6:11], b"JFIF\0")
            self.assertEqual(data[13:18], b"\x01\x01\x2c\x01\x2c")  # dots per inch, 300 x 300
            sizes[q] = len(data)
        self.assertLess(sizes["10"] * 3, sizes["95"])
        self.assertEqual(run("demo", "-o", self.path("x.jpg"), "--quality", "0").returncode, 2)

    def test_standard_input_and_output(self):
        demo = read_bytes(self.path("demo.png"))
        r = run("effect", "Hyper Contrast", "-", "-o", "-", stdin=demo)
        self.assertEqual(r.returncode, 0, r.stderr)
        w, h, _ = decode_png(r.stdout)
        self.assertEqual((w, h), (640, 400))
        script = b"1554\nDescription\n1\n \nRandomSeed\n3\nSetColor\n255\n0\n0\nDab\n4\n4\n1\nScriptEnd\n"
        r = run("play", "-", "-o", "-", "--size", "8x8", "--layers", self.path("s.ora"), stdin=script)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(zipfile.is_zipfile(self.path("s.ora")))
        self.assertEqual(decode_png(r.stdout)[2][4][4][:3], (255, 0, 0))

    def test_openraster_opens_in_a_second_reader(self):
        ora = self.path("layers.ora")
        r = run("play", "-", "-o", self.path("flat.png"), "--layers", ora, "--size", "16x12", stdin=(
            b"1554\nDescription\n1\n \nRandomSeed\n3\nLayer\n3\n1\n60\nMultiply\nSetColor\n0\n0\n255\n"
            b"Dab\n8\n6\n1\nLayer\n4\n0\n25\nNegation\nDab\n2\n2\n1\nScriptEnd\n"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with zipfile.ZipFile(ora) as z:
            self.assertIsNone(z.testzip())
            first = z.infolist()[0]
            self.assertEqual((first.filename, first.compress_type), ("mimetype", zipfile.ZIP_STORED))
            self.assertEqual(z.read("mimetype"), b"image/openraster")
            root = ET.fromstring(z.read("stack.xml"))
            self.assertEqual((root.get("w"), root.get("h")), ("16", "12"))
            layers = root.find("stack").findall("layer")
            got = [(l.get("name"), l.get("composite-op"), l.get("opacity"), l.get("visibility")) for l in layers]
            # A mode no other program has is drawn by them as src-over; ours stays beside it.
            self.assertEqual(layers[0].get("{urn:orvcore:openraster}blend-mode"), "Negation")
            self.assertIsNone(layers[1].get("{urn:orvcore:openraster}blend-mode"))
            self.assertEqual(got, [("layer 4", "svg:src-over", "0.250", "hidden"),
                                   ("layer 3", "svg:multiply", "0.600", "visible"),
                                   ("layer 2", "svg:src-over", "1.000", "visible"),
                                   ("background", "svg:src-over", "1.000", "visible")])
            w, h, rows = decode_png(z.read(layers[1].get("src")))
            self.assertEqual((w, h), (16, 12))
            self.assertEqual(rows[6][8][2], 255)   # the blue dab on layer 3
            self.assertEqual(rows[0][15][3], 0)    # clear elsewhere
            w, h, rows = decode_png(z.read(layers[3].get("src")))
            self.assertEqual(rows[0][0], (255, 255, 255, 255))
            self.assertEqual(decode_png(z.read("mergedimage.png"))[:2], (16, 12))
            decode_png(z.read("Thumbnails/thumbnail.png"))

    def test_damaged_openraster_is_refused(self):
        stack = ('<image w="4" h="4"><stack><layer name="a" src="data/a.png"/></stack></image>')
        cases = {"no-stack.ora": {"mimetype": "image/openraster"},
                 "no-layer-image.ora": {"mimetype": "image/openraster", "stack.xml": stack},
                 "bad-size.ora": {"mimetype": "image/openraster", "stack.xml": stack.replace('w="4"', 'w="0"')},
                 "not-png.ora": {"mimetype": "image/openraster", "stack.xml": stack, "data/a.png": "not a png"}}
        for name, files in cases.items():
            with zipfile.ZipFile(self.path(name), "w") as z:
                for entry, body in files.items():
                    z.writestr(entry, body)
            r = run("compose", "-o", self.path("out.png"), self.path(name))
            self.assertEqual(r.returncode, 1, name)
            self.assertEqual(len(r.stderr.splitlines()), 1, name)
            self.assertFalse(os.path.exists(self.path("out.png")), name)


if __name__ == "__main__":
    unittest.main(verbosity=1)
