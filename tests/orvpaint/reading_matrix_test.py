#!/usr/bin/env python3
"""Files that other programs write, read by the engine as those programs read them.

Every case is made at test time by ImageMagick's convert from one synthetic picture, read by
the engine through `orvpaint compose --background none` (which writes the layer as it was
loaded into a PNG) and compared with what ImageMagick decodes from the same file and, where
netpbm reads the format, with netpbm too. `orvpaint info` is compared with `identify`.

Tolerances: lossless formats agree exactly. 16-bit files: the engine keeps the high byte, so
it agrees exactly with netpbm's 16-bit samples shifted down and within 1 of ImageMagick,
which rounds. JPEG: both decoders are libjpeg but may choose other IDCT and upsampling
methods, so within 6 (CMYK: 8, the ink conversion rounds differently). Palette TIFF colour
maps and RGB565 BMP channels are widened or narrowed differently: within 1. Colour is
compared wherever alpha is not 0; alpha everywhere."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ORVPAINT = sys.argv.pop(1) if len(sys.argv) > 1 else "orvpaint"
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_test import decode_png  # noqa: E402  (our own PNG reader, independent of the engine)

W, H = 24, 16


def tool(name):
    # Debian's own copy first: a stand-in earlier on the PATH would not be the peer.
    return shutil.which(name, path="/usr/bin:" + os.environ.get("PATH", ""))


def run(cmd, **kw):
    r = subprocess.run(cmd, capture_output=True, timeout=60, **kw)
    if r.returncode != 0:
        raise AssertionError("%s failed: %s" % (" ".join(cmd), r.stderr.decode(errors="replace")))
    return r.stdout


def parse_netpbm(data):
    """P5, P6 or P7 (PAM) bytes: (width, height, channels, samples scaled to 8 bits by their
    high byte)."""
    if data[:2] == b"P7":
        head, _, body = data.partition(b"ENDHDR\n")
        fields = dict(line.split(None, 1) for line in head.decode().splitlines()[1:] if " " in line)
        w, h, depth, maxval = (int(fields[k]) for k in ("WIDTH", "HEIGHT", "DEPTH", "MAXVAL"))
    else:
        tokens, pos = [], 2
        while len(tokens) < 3:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            tokens.append(int(data[pos:end]))
            pos = end
        w, h, maxval = tokens
        depth = 1 if data[:2] == b"P5" else 3
        body = data[pos + 1:]
    if maxval > 255:
        body = body[0::2]  # big-endian samples: the high byte
    assert maxval in (255, 65535) or maxval < 255, maxval
    if maxval < 255:  # e.g. a 1-bit file read as maxval 1
        body = bytes(v * 255 // maxval for v in body)
    return w, h, depth, body[:w * h * depth]


def rgba_of(samples, depth):
    """Samples of 1..4 channels as a list of (r, g, b, a)."""
    out = []
    for i in range(0, len(samples), depth):
        p = samples[i:i + depth]
        if depth <= 2:
            out.append((p[0], p[0], p[0], p[1] if depth == 2 else 255))
        else:
            out.append((p[0], p[1], p[2], p[3] if depth == 4 else 255))
    return out


def worst(ours, ref, rgb_only=False):
    """The largest difference of colour where ours is not clear, and of alpha anywhere."""
    assert len(ours) == len(ref), (len(ours), len(ref))
    d = 0
    for a, b in zip(ours, ref):
        if a[3] or rgb_only:
            d = max(d, *(abs(a[c] - b[c]) for c in range(3)))
        if not rgb_only:
            d = max(d, abs(a[3] - b[3]))
    return d


def picture(x, y, deep=False):
    """The source picture: colour ramps and every alpha from 0 up, so a reader that loses
    colour at low alpha shows it. deep gives 16-bit samples whose low bytes vary."""
    r, g, b, a = (x * 11 + y * 3) % 256, (y * 16 + x) % 256, (255 - x * 10) % 256, (x * y * 7 + 5) % 256
    if deep:
        return tuple(v * 256 + (x * 37 + y * 91 + k * 53) % 256 for k, v in enumerate((r, g, b, a)))
    return r, g, b, a


# name, file, convert options (the source is the first argument), tolerance against
# ImageMagick, the netpbm reader (None: netpbm does not read it), what identify and info
# should agree on beyond format and size.
CASES = [
    ("16-bit PNG", "deep.png", ["{deep}", "png64:{out}"], 1, ["pngtopam", "-alphapam"], "depth res alpha"),
    ("palette PNG with tRNS", "pal.png", ["{binary}", "-colors", "16", "png8:{out}"], 0, ["pngtopam", "-alphapam"], "alpha"),
    ("progressive JPEG", "prog.jpg",
     ["{opaque}", "-quality", "92", "-interlace", "Plane", "-units", "PixelsPerInch", "-density", "300", "{out}"], 6,
     ["jpegtopnm"], "depth res alpha"),
    ("CMYK JPEG", "cmyk.jpg", ["{opaque}", "-colorspace", "CMYK", "-quality", "95", "{out}"], 8, None, "depth colour alpha"),
    ("TIFF LZW", "lzw.tif", ["{src}", "-compress", "LZW", "-units", "PixelsPerInch", "-density", "150", "{out}"], 0,
     ["tifftopnm"], "depth res alpha colour"),
    ("TIFF Deflate", "zip.tif", ["{src}", "-compress", "Zip", "{out}"], 0, ["tifftopnm"], "depth alpha colour"),
    ("tiled TIFF", "tiled.tif", ["{src}", "-define", "tiff:tile-geometry=16x16", "{out}"], 0, ["tifftopnm"], "depth alpha"),
    ("planar TIFF", "planar.tif", ["{src}", "-interlace", "plane", "{out}"], 0, ["tifftopnm"], "depth alpha"),
    ("16-bit TIFF with alpha", "deep.tif", ["{deep}", "-depth", "16", "{out}"], 1, ["tifftopnm"], "depth alpha"),
    ("CMYK TIFF", "cmyk.tif", ["{opaque}", "-colorspace", "CMYK", "{out}"], 1, None, "depth colour"),
    # The colour map holds 16-bit values: the engine keeps their high byte.
    ("palette TIFF", "pal.tif", ["{opaque}", "-colors", "16", "-type", "Palette", "{out}"], 1, ["tifftopnm"], "colour"),
    ("GIF transparency and first frame", "anim.gif", ["{binary}", "(", "{opaque}", "-negate", ")", "-colors", "32", "{out}"], 0,
     ["giftopnm"], "alpha frames"),
    ("TIFF with its directory past 64 KiB", "big.tif", ["{src}", "-scale", "1000%", "-compress", "None", "{out}"], 0, None,
     "depth alpha colour"),
    ("BMP v5", "v5.bmp", ["{src}", "-density", "96", "bmp:{out}"], 0, None, "depth res alpha"),
    # 5- and 6-bit channels widen to 8 bits by repeating their top bits; ImageMagick rounds.
    ("RGB565 BMP", "565.bmp", ["{opaque}", "-alpha", "off", "-define", "bmp:subtype=RGB565", "{out}"], 1, ["bmptopnm"],
     "5-6-5 alpha"),
    ("TGA RLE, bottom-left origin", "bl.tga", ["{src}", "-compress", "RLE", "{out}"], 0, ["tgatoppm"], "depth alpha"),
    ("TGA RLE, top-left origin", "tl.tga", ["{src}", "-compress", "RLE", "-orient", "TopLeft", "{out}"], 0, ["tgatoppm"], "alpha"),
    ("1-bit PCX", "mono.pcx", ["{opaque}", "-monochrome", "{out}"], 0, ["pcxtoppm"], "alpha"),
    ("8-bit PCX", "pal.pcx", ["{opaque}", "-colors", "100", "-type", "Palette", "{out}"], 0, ["pcxtoppm"], "alpha"),
    ("layered PSD", "layers.psd",
     ["(", "{src}", "-background", "white", "-flatten", ")", "{src}", "(", "{src}", "-flop", ")", "-compress", "None",
      "-units", "PixelsPerInch", "-density", "200", "{out}"], 0, None, "depth res"),
    # A transparent document: ImageMagick stores it as one layer beside the merged image and
    # reads its own merged image back with colours that are not the picture's; the layer
    # (its frame 1) is the picture, and the engine's reading of the merged image equals it.
    ("RLE PSD", "rle.psd[1]", ["{src}", "-compress", "RLE", "{out}"], 0, None, "depth alpha"),
    ("CMYK PSD", "cmyk.psd", ["{opaque}", "-colorspace", "CMYK", "-compress", "RLE", "{out}"], 1, None, "depth colour"),
]


def info_fields(text):
    f = {}
    for line in text.splitlines():
        key, _, value = line.strip().partition(":")
        f[key] = value.strip()
    return f


class ReadingMatrix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.convert, cls.identify = tool("convert"), tool("identify")
        if not cls.convert or not cls.identify or not tool("pngtopam"):
            raise unittest.SkipTest("ImageMagick and netpbm are not installed (scripts/setup.sh installs them)")
        cls.tmp = tempfile.TemporaryDirectory()
        cls.dir = cls.tmp.name
        for name, deep, alpha in (("src", False, None), ("deep", True, None), ("opaque", False, 255), ("binary", False, "bin")):
            maxval = 65535 if deep else 255
            body = bytearray()
            for y in range(H):
                for x in range(W):
                    p = list(picture(x, y, deep))
                    if alpha == 255:
                        p[3] = maxval
                    elif alpha == "bin":
                        p[3] = 0 if (x + y) % 5 == 0 else maxval
                    for v in p:
                        body += v.to_bytes(2, "big") if deep else bytes([v])
            with open(cls.path(name + ".pam"), "wb") as f:
                f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL %d\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (W, H, maxval))
                f.write(body)

        cls.files = {}
        for name, file, options, *_ in CASES:
            out = cls.path(file.split("[")[0])
            run([cls.convert] + [o.format(out=out, **{k: cls.path(k + ".pam") for k in ("src", "deep", "opaque", "binary")})
                                 for o in options])
            cls.files[name] = out
        # ImageMagick's readings and identify's figures of every file, one process each.
        reading = [cls.convert]
        for name, file, *_ in CASES:
            frame = file[file.index("["):] if "[" in file else "[0]"
            # The stored orientation applied, as netpbm and the engine apply it.
            reading += ["(", cls.files[name] + frame, "-auto-orient", "-colorspace", "sRGB", "-depth", "8",
                        "-write", "rgba:" + cls.files[name] + ".magick", ")"]
        run(reading + ["null:"])
        cls.identified = {}
        lines = run([cls.identify, "-format", "%i|%m|%w|%h|%z|%[colorspace]|%x|%y|%U|%[opaque]\n"] + list(cls.files.values()))
        for line in lines.decode().splitlines():
            fields = line.split("|")
            cls.identified.setdefault(fields[0], []).append(fields[1:])

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    @classmethod
    def path(cls, name):
        return os.path.join(cls.dir, name)

    def ours(self, file):
        png = file + ".engine.png"
        r = subprocess.run([ORVPAINT, "compose", "--background", "none", "-o", png, file], capture_output=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(png, "rb") as f:
            _, _, rows = decode_png(f.read())
        return [p for row in rows for p in row]

    def test_pixels_agree_with_the_peers(self):
        for name, file, _, tol, netpbm, _ in CASES:
            with self.subTest(name):
                f = self.files[name]
                ours = self.ours(f)
                with open(f + ".magick", "rb") as m:
                    ref = m.read()
                self.assertLessEqual(worst(ours, rgba_of(ref, 4)), tol, "against ImageMagick")
                if netpbm:
                    w, h, depth, samples = parse_netpbm(run([tool(netpbm[0])] + netpbm[1:] + [f]))
                    self.assertEqual((w, h), (W, H))
                    theirs = rgba_of(samples, depth)
                    # netpbm hands 16-bit samples over whole: their high byte is exact.
                    tol_netpbm = 0 if name.startswith("16-bit") else tol
                    if netpbm[0] == "tifftopnm":
                        # tifftopnm puts a transparent TIFF's colour over black.
                        ours = [tuple(c * p[3] // 255 for c in p[:3]) + (255,) for p in ours]
                        tol_netpbm = 2  # it composes at 16 bits, the comparison at 8
                    # netpbm's colour readers drop alpha; PNG's PAM keeps it.
                    self.assertLessEqual(worst(ours, theirs, rgb_only=depth in (1, 3)), tol_netpbm, "against netpbm")

    def test_info_agrees_with_identify(self):
        for name, _, _, _, _, checks in CASES:
            with self.subTest(name):
                f = self.files[name]
                r = subprocess.run([ORVPAINT, "info", f], capture_output=True, timeout=60)
                self.assertEqual(r.returncode, 0, r.stderr)
                ours = info_fields(r.stdout.decode())
                frames = self.identified[f]
                fmt, w, h, depth, space, xres, yres, unit, opaque = frames[0]
                self.assertEqual(ours["format"], {"JPEG": "JPEG", "TIFF": "TIFF"}.get(fmt, fmt))
                self.assertEqual(ours["size"], "%s x %s pixels" % (w, h))
                if "depth" in checks:
                    self.assertEqual(ours["bit depth"].split()[0], depth)
                if "colour" in checks:
                    kind = ours["channels"]
                    want = {"CMYK": "CMYK", "Gray": "grey"}.get(space, "palette" if "palette" in kind else "RGB")
                    self.assertIn(want, kind)
                if unit == "Undefined":
                    self.assertTrue(ours["resolution"].startswith("none stated"), ours["resolution"])
                elif "res" in checks:
                    scale = {"PixelsPerInch": 1.0, "PixelsPerCentimeter": 2.54}[unit]
                    stated = ours["resolution"].split(" dpi in the file")[0].split(" x ")
                    self.assertAlmostEqual(float(stated[0]), float(xres) * scale, delta=0.1)
                    self.assertAlmostEqual(float(stated[1]), float(yres) * scale, delta=0.1)
                if "alpha" in checks:
                    self.assertEqual(ours["transparency"].startswith("yes"), opaque == "false")
                if "5-6-5" in checks:
                    self.assertIn("16 bits per pixel (5-6-5", ours["bit depth"])
                if "frames" in checks:
                    self.assertEqual(ours["frames"].split()[0], str(len(frames)))

    def test_written_files_state_the_resolution_asked_for(self):
        written = []
        for ext in ("pcx", "png", "jpg", "tif", "bmp"):
            written.append(self.path("dpi." + ext))
            r = subprocess.run([ORVPAINT, "compose", "-o", written[-1], "--dpi", "300", self.files["8-bit PCX"]],
                               capture_output=True, timeout=60)
            self.assertEqual(r.returncode, 0, r.stderr)
        for line in run([self.identify, "-format", "%i|%x|%U\n"] + written).decode().splitlines():
            f, x, unit = line.split("|")
            with self.subTest(f):
                self.assertAlmostEqual(float(x) * {"PixelsPerInch": 1.0, "PixelsPerCentimeter": 2.54}[unit], 300, delta=0.1)


if __name__ == "__main__":
    unittest.main()
