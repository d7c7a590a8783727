// "info": what an image file is (format, size, bit depth, channels, resolution, frames and
// transparency), read from its header beside what the engine decodes; a refusal says why.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cli.h"
#include "commands.h"
#include "orvcore.h"

namespace orvpaint {

namespace {

// Filled by one of the format readers below. Fields left at their defaults mean the file did not
// say.
struct Header {
    int bitDepth = 0;        // bits per channel (or per pixel for palette and packed images); 0 unknown
    std::string packed;      // packed pixels: bits of red, green, blue as "5-6-5"; empty otherwise
    int channels = 0;        // 0 unknown
    std::string colour;      // "RGB", "grey", "palette", ...
    double dpiX = 0, dpiY = 0;  // the file's own resolution; 0 when it states none
    int frames = 1;
};

using Bytes = std::vector<uint8_t>;

// Each reader returns 0 when the bytes would run past the end. For example, be32 of 00 00 01 00 is
// 256.
uint32_t be32(const Bytes& b, size_t i) { return i + 4 <= b.size() ? (uint32_t(b[i]) << 24) | (b[i + 1] << 16) | (b[i + 2] << 8) | b[i + 3] : 0; }
uint16_t be16(const Bytes& b, size_t i) { return i + 2 <= b.size() ? uint16_t((b[i] << 8) | b[i + 1]) : 0; }
uint32_t le32(const Bytes& b, size_t i) { return i + 4 <= b.size() ? b[i] | (b[i + 1] << 8) | (b[i + 2] << 16) | (uint32_t(b[i + 3]) << 24) : 0; }
uint16_t le16(const Bytes& b, size_t i) { return i + 2 <= b.size() ? uint16_t(b[i] | (b[i + 1] << 8)) : 0; }

void png(const Bytes& b, Header& h) {
    // The 8-byte signature plus the IHDR chunk (8 header, 13 data, 4 CRC bytes) make 33 bytes.
    // This puts bit depth at 24 and colour type at 25.
    if (b.size() < 33) return;
    h.bitDepth = b[24];
    static const struct { int type, channels; const char* name; } kinds[] = {
        {0, 1, "grey"}, {2, 3, "RGB"}, {3, 1, "palette"}, {4, 2, "grey and alpha"}, {6, 4, "RGBA"}};
    for (const auto& k : kinds)
        if (k.type == b[25]) h.channels = k.channels, h.colour = k.name;
    // Each chunk is length, type, data and CRC, so the next chunk starts 12 + len bytes on.
    for (size_t i = 8; i + 12 <= b.size();) {
        const uint32_t len = be32(b, i);
        const std::string type(reinterpret_cast<const char*>(&b[i + 4]), 4);
        // pHYs unit 1 is per metre, and × 0.0254 turns that into per inch, so 2835 becomes about
        // 72.01.
        if (type == "pHYs" && len >= 9 && b[i + 8 + 8] == 1) {
            h.dpiX = be32(b, i + 8) * 0.0254;
            h.dpiY = be32(b, i + 12) * 0.0254;
        }
        if (type == "acTL" && len >= 8) h.frames = static_cast<int>(be32(b, i + 8));
        // Stops at the image data, so chunks placed after it are not read.
        if (type == "IDAT" || type == "IEND") break;
        // A length beyond the whole file stops the walk instead of jumping past the end.
        if (len > b.size()) break;
        i += 12 + len;
    }
}

void jpeg(const Bytes& b, Header& h) {
    // Markers start after SOI at offset 2. Each one is FF, the marker byte, and a 16-bit length
    // that counts its own two bytes.
    for (size_t i = 2; i + 4 <= b.size();) {
        if (b[i] != 0xFF) break;
        const uint8_t m = b[i + 1];
        const uint16_t len = be16(b, i + 2);
        // The 5-byte compare includes JFIF's terminating zero. Unit 1 is per inch and unit 2 is
        // per centimetre (× 2.54); any other unit gives 0, which is printed as none stated.
        if (m == 0xE0 && len >= 14 && !std::memcmp(&b[i + 4], "JFIF", 5)) {
            const uint8_t units = b[i + 11];
            const double f = units == 1 ? 1.0 : units == 2 ? 2.54 : 0.0;
            h.dpiX = be16(b, i + 12) * f, h.dpiY = be16(b, i + 14) * f;
        }
        // C4, C8 and CC lie in the same range but are not frame headers. The first frame header
        // gives the precision and component count and ends the walk.
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC && i + 10 <= b.size()) {
            h.bitDepth = b[i + 4];
            h.channels = b[i + 9];
            h.colour = h.channels == 1 ? "grey" : h.channels == 3 ? "YCbCr" : h.channels == 4 ? "CMYK" : "";
            return;
        }
        i += 2 + len;
    }
}

void gif(const Bytes& b, Header& h) {
    if (b.size() < 13) return;
    // The low three bits of the screen byte give the colour-table size N. The bit depth is N + 1.
    h.colour = "palette", h.channels = 1, h.bitDepth = (b[10] & 7) + 1;
    // A global colour table, when its bit is set, takes 3 << (N + 1) bytes. N = 7 gives 768.
    size_t i = 13 + ((b[10] & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
    int frames = 0;
    // Sub-blocks are length-prefixed and end at a zero byte, which is also skipped.
    auto skipBlocks = [&](size_t& p) {
        while (p < b.size() && b[p]) p += b[p] + 1u;
        ++p;
    };
    // Caps the count at 100000 frames. Extensions (0x21) skip the label and their blocks. An image
    // (0x2C) skips its 10-byte descriptor, local table and code-size byte, and then its data. Any
    // other byte, such as the trailer, ends the walk.
    while (i < b.size() && frames < 100000) {
        if (b[i] == 0x21) {
            i += 2;
            skipBlocks(i);
        } else if (b[i] == 0x2C) {
            ++frames;
            if (i + 10 > b.size()) break;
            const uint8_t packed = b[i + 9];
            i += 10 + ((packed & 0x80) ? 3u << ((packed & 7) + 1) : 0) + 1;
            skipBlocks(i);
        } else {
            break;
        }
    }
    h.frames = frames;
}

// The number of bits set in a channel mask.
int maskBits(uint32_t m) {
    int n = 0;
    // Each pass clears the lowest set bit, so 0xF800 counts 5.
    for (; m; m &= m - 1) ++n;
    return n;
}

void bmp(const Bytes& b, Header& h) {
    // The bits per pixel lie at offset 28 of the info header. A file too short to hold them reads
    // 0.
    const int bpp = le16(b, 28);
    h.bitDepth = bpp >= 24 ? 8 : bpp;
    h.channels = bpp == 32 ? 4 : bpp >= 16 ? 3 : 1;
    h.colour = bpp == 32 ? "RGBA" : bpp >= 16 ? "RGB" : "palette";
    if (bpp == 16) {
        // Packed pixels: the channel widths come from the masks (bit fields follow the
        // 40-byte header or sit inside a longer one), else five bits each.
        const bool fields = le32(b, 30) == 3 && b.size() >= 66;
        h.packed = fields ? std::to_string(maskBits(le32(b, 54))) + "-" + std::to_string(maskBits(le32(b, 58))) + "-" +
                                std::to_string(maskBits(le32(b, 62)))
                          : "5-5-5";
    }
    // Headers of 40 bytes or more hold signed pixels per metre at offsets 38 and 42.
    if (le32(b, 14) >= 40) h.dpiX = static_cast<int32_t>(le32(b, 38)) * 0.0254, h.dpiY = static_cast<int32_t>(le32(b, 42)) * 0.0254;
}

void tiff(const Bytes& b, Header& h) {
    // Byte order comes from the first byte: 'I' means little-endian, anything else big-endian.
    const bool little = b[0] == 'I';
    auto u16 = [&](size_t i) { return little ? le16(b, i) : be16(b, i); };
    auto u32 = [&](size_t i) { return little ? le32(b, i) : be32(b, i); };
    // Where an entry's values lie: inside the entry when they fit in its four bytes,
    // else at the 32-bit offset it holds.
    auto valuesAt = [&](size_t e) -> size_t {
        const uint16_t type = u16(e + 2);
        const uint32_t count = u32(e + 4);
        // Type 3 values are 2 bytes, type 4 are 4 bytes and type 5 are 8 bytes; others are counted
        // as 1 byte. One SHORT fits in the entry, while one RATIONAL (8 bytes) sits at the offset.
        const uint64_t size = uint64_t(count) * (type == 3 ? 2 : type == 4 ? 4 : type == 5 ? 8 : 1);
        return size <= 4 ? e + 8 : u32(e + 8);
    };
    // Only the first value is read. For three BitsPerSample values, that is the first channel's.
    auto first = [&](size_t e) -> uint32_t { return u16(e + 2) == 3 ? u16(valuesAt(e)) : u32(valuesAt(e)); };
    uint32_t ifd = u32(4);
    int frames = 0, unit = 2, photometric = -1, extra = 0;
    // Follows the chain of directories to count frames, capped at 10000. Tags are read from the
    // first directory only.
    while (ifd && ifd + 2 <= b.size() && frames < 10000) {
        const uint16_t n = u16(ifd);
        if (frames == 0)
            for (uint16_t k = 0; k < n; ++k) {
                const size_t e = ifd + 2 + k * 12u;
                if (e + 12 > b.size()) break;
                const uint16_t tag = u16(e), type = u16(e + 2);
                // These are the TIFF tags for BitsPerSample, Photometric, SamplesPerPixel,
                // ResolutionUnit and (by its count) ExtraSamples. The two rational tags after them
                // hold the X and Y resolution.
                if (tag == 258) h.bitDepth = static_cast<int>(first(e));
                if (tag == 262) photometric = static_cast<int>(first(e));
                if (tag == 277) h.channels = static_cast<int>(first(e));
                if (tag == 296) unit = static_cast<int>(first(e));
                if (tag == 338) extra = static_cast<int>(u32(e + 4));
                if ((tag == 282 || tag == 283) && type == 5) {
                    const size_t at = valuesAt(e);
                    const uint32_t den = u32(at + 4);
                    const double r = den ? static_cast<double>(u32(at)) / den : 0;
                    (tag == 282 ? h.dpiX : h.dpiY) = r;
                }
            }
        ++frames;
        const size_t next = ifd + 2 + n * 12u;
        ifd = next + 4 <= b.size() ? u32(next) : 0;
    }
    // ResolutionUnit 3 is centimetres, converted by × 2.54. Unit 1 states no absolute unit, so the
    // resolution is dropped. The default of 2 is inches.
    if (unit == 3) h.dpiX *= 2.54, h.dpiY *= 2.54;
    if (unit == 1) h.dpiX = h.dpiY = 0;
    if (!h.channels) h.channels = 1;
    // Alpha is assumed when there are extra samples, or when an RGB image has four samples.
    const bool alpha = extra > 0 || (photometric == 2 && h.channels == 4);
    switch (photometric) {
        case 0:
        case 1: h.colour = alpha ? "grey and alpha" : "grey"; break;
        case 2: h.colour = alpha ? "RGBA" : "RGB"; break;
        case 3: h.colour = "palette"; break;
        case 5: h.colour = alpha ? "CMYK and alpha" : "CMYK"; break;
        case 6: h.colour = "YCbCr"; break;
        case 8: h.colour = "CIE Lab"; break;
        default: h.colour = "";
    }
    h.frames = frames;
}

void psd(const Bytes& b, Header& h) {
    // The PSD header holds channels at 12, depth at 22 and colour mode at 24.
    h.channels = be16(b, 12);
    h.bitDepth = be16(b, 22);
    const uint16_t mode = be16(b, 24);
    h.colour = mode == 3 ? "RGB" : mode == 1 ? "grey" : mode == 4 ? "CMYK" : mode == 2 ? "palette" : mode == 0 ? "bitmap" : "";
    // The image resources follow the colour-mode data; the resolution record (id 0x03ED)
    // holds pixels per inch as 16.16 fixed point whatever unit it displays in.
    size_t i = 26 + 4 + size_t(be32(b, 26));
    const size_t end = std::min(b.size(), i + 4 + size_t(be32(b, i)));
    for (i += 4; i + 12 <= end && !std::memcmp(&b[i], "8BIM", 4);) {
        const uint16_t id = be16(b, i + 4);
        // A name of length 0 still takes 2 bytes, its length byte and one pad byte.
        const size_t name = (size_t(b[i + 6]) + 2) & ~size_t(1);  // the length byte and the text, padded to even
        const size_t at = i + 6 + name, size = be32(b, at);
        if (id == 0x03ED && size >= 16 && at + 4 + 12 <= end) {
            // 16.16 fixed point: a stored 72 << 16 reads as 72.0.
            h.dpiX = be32(b, at + 4) / 65536.0;
            h.dpiY = be32(b, at + 4 + 8) / 65536.0;
        }
        i = at + 4 + ((size + 1) & ~size_t(1));
    }
}

void tga(const Bytes& b, Header& h) {
    // TGA keeps the pixel depth at byte 16. Image type 3 at byte 2 is uncompressed grey, and other
    // low depths are reported as palette.
    const int bpp = b.size() > 16 ? b[16] : 0;
    h.bitDepth = bpp >= 24 ? 8 : bpp;
    h.channels = bpp == 32 ? 4 : bpp >= 15 ? 3 : 1;
    h.colour = bpp == 32 ? "RGBA" : bpp >= 15 ? "RGB" : (b.size() > 2 && b[2] == 3) ? "grey" : "palette";
}

void pcx(const Bytes& b, Header& h) {
    // The bits per pixel per plane are at 3, the plane count at 65, and the resolution at 12 and
    // 14.
    h.bitDepth = b.size() > 3 ? b[3] : 0;
    h.channels = b.size() > 65 ? b[65] : 1;
    h.colour = h.channels >= 3 ? "RGB" : "palette";
    h.dpiX = le16(b, 12), h.dpiY = le16(b, 14);
}

std::string dpiText(double v) {
    char s[32];
    // Four significant digits, so 72.009 prints as 72.01.
    std::snprintf(s, sizeof s, "%.4g", v);
    return s;
}

}  // namespace

int cmdInfo(const std::vector<std::string>& args) {
    if (wantsHelp(args)) {
        std::printf(
            "usage: orvpaint info FILE\n\n"
            "Prints an image file's format, size, bit depth, channels, the file's own resolution\n"
            "beside the one the engine snaps it to, its frame count and transparency. FILE may be\n"
            "- for standard input. A file that cannot be read is refused with the reason.\n");
        return 0;
    }
    if (args.size() != 1) return usageError("info", args.empty() ? "no file given" : "one file at a time");
    std::string path = args[0], error;
    const std::string shown = path == "-" ? std::string("standard input") : path;
    if (path == "-") {
        // Standard input is copied to a temporary file so the path-based reads below work on it.
        path = stdinToTempFile(error);
        if (path.empty()) return fail(error);
    }
    const std::string why = whyUnreadable(path);
    if (!why.empty()) return fail("cannot read '" + shown + "': " + why);
    const std::string fmt = sniffFormat(path);
    // The message depends on whether the header was recognised: a known format is called damaged
    // or too large, and anything else is called unreadable.
    if (!ORV_ReadFromFile(path.c_str()))
        return fail("cannot read '" + shown + "': " +
                    (fmt.empty() ? std::string("not an image format the engine reads")
                                 : "a " + fmt + " file that is truncated, corrupt or too large to decode"));
    const int32_t w = ORV_GetNewRGBAWidth(), h = ORV_GetNewRGBAHeight();
    // Transparency is taken from the decoded pixels before they are deleted on the next line.
    const bool transparent = ORV_IsNewRGBA32Transparent() != 0;
    ORV_DeleteNewRGBA();

    // The whole file: a TIFF may keep its directory, and the values it points at, anywhere.
    Bytes b;
    {
        std::ifstream in(path, std::ios::binary);
        b.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An empty read after the engine decoded the file means the file changed in between.
    if (b.empty()) return fail("cannot read '" + shown + "': it changed while being read");
    Header hd;
    // Formats with no reader keep the Header defaults, so depth and channels are not printed and
    // frames shows 1.
    if (fmt == "PNG") png(b, hd);
    else if (fmt == "JPEG") jpeg(b, hd);
    else if (fmt == "GIF") gif(b, hd);
    else if (fmt == "BMP") bmp(b, hd);
    else if (fmt == "TIFF") tiff(b, hd);
    else if (fmt == "PSD") psd(b, hd);
    else if (fmt == "TGA") tga(b, hd);
    else if (fmt == "PCX") pcx(b, hd);

    std::printf("%s\n", shown.c_str());
    std::printf("  format:       %s\n", fmt.empty() ? "unknown" : fmt.c_str());
    std::printf("  size:         %d x %d pixels\n", w, h);
    // A packed layout is shown in place of the plain bit depth.
    if (!hd.packed.empty())
        std::printf("  bit depth:    %d bits per pixel (%s bits of red, green, blue)\n", hd.bitDepth, hd.packed.c_str());
    else if (hd.bitDepth)
        std::printf("  bit depth:    %d %s\n", hd.bitDepth, hd.colour == "palette" ? "bits per pixel" : "bits per channel");
    if (hd.channels) std::printf("  channels:     %d%s%s%s\n", hd.channels, hd.colour.empty() ? "" : " (", hd.colour.c_str(), hd.colour.empty() ? "" : ")");
    // The engine's resolution is printed even when the file states none.
    const int32_t snapped = ORV_GetDPIFromFile(path.c_str());
    if (hd.dpiX > 0)
        std::printf("  resolution:   %s x %s dpi in the file; the engine uses %d dpi\n", dpiText(hd.dpiX).c_str(),
                    dpiText(hd.dpiY).c_str(), snapped);
    else
        std::printf("  resolution:   none stated; the engine uses %d dpi\n", snapped);
    // A GIF with no image descriptor reports 0 frames.
    std::printf("  frames:       %d%s\n", hd.frames, hd.frames > 1 ? " (the engine reads the first)" : "");
    std::printf("  transparency: %s\n", transparent ? "yes" : "none (every pixel opaque)");
    return 0;
}

}  // namespace orvpaint
