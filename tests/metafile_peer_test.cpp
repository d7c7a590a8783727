// Metafiles drawn as another program draws them. tests/data/metafile holds small WMF and EMF
// files written byte by byte by scripts/make_metafile_references.py, and beside each the
// picture LibreOffice Draw made of it with that script (committed, so no peer is needed
// here). Each must come out at the peer's size and agree with its picture within a PSNR
// bound that leaves room for anti-aliasing and glyph rasterising; the faults the pictures
// guard against (half-strength or shifted fill colours, an open outline filled or closed,
// a lost dashed line, text far from its place, a picture framed by its device bounds)
// are also checked directly at a few pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "imaging/codecs/formats.h"

using namespace orv;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

std::vector<uint8_t> fixture(const std::string& name) {
    std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/metafile/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file drawn by the engine over white, and the peer's picture of it.
struct Pair {
    RgbaImage ours, peer;
};
Pair drawBoth(const std::string& file) {
    Pair p;
    const std::vector<uint8_t> bytes = fixture(file), png = fixture(file.substr(0, file.size() - 4) + ".png");
    EXPECT_TRUE(readImage({bytes.data(), bytes.size()}, kWhite, p.ours)) << file;
    EXPECT_TRUE(readImage({png.data(), png.size()}, kWhite, p.peer)) << file;
    return p;
}

// Peak signal-to-noise ratio over red, green and blue, in decibels.
double psnr(const RgbaImage& a, const RgbaImage& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c, ++n) {
            const double d = double(a.rgba[i + c]) - b.rgba[i + c];
            sum += d * d;
        }
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 * double(n) / sum);
}

uint32_t at(const RgbaImage& img, int x, int y) {
    const uint8_t* p = img.row(y) + size_t(x) * 4;
    return uint32_t(p[0]) << 16 | p[1] << 8 | p[2];  // 0xRRGGBB
}

// The first and last rows in [y0, y1) holding a pixel darker than light grey.
std::pair<int, int> inkRows(const RgbaImage& img, int y0, int y1) {
    int first = -1, last = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.row(y) + size_t(x) * 4;
            if (p[0] + p[1] + p[2] < 3 * 200) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    return {first, last};
}

}  // namespace

TEST(MetafilePeer, SizeAndPictureAgreeWithThePeer) {
    const struct {
        const char* file;
        double minPsnr;
    } cases[] = {
        {"wmf_fills.wmf", 25},
        {"wmf_lines.wmf", 26},
        {"wmf_text.wmf", 15},
        {"emf_frame.emf", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Pair p = drawBoth(c.file);
        ASSERT_EQ(p.ours.width, p.peer.width);
        ASSERT_EQ(p.ours.height, p.peer.height);
        EXPECT_GE(psnr(p.ours, p.peer), c.minPsnr);
    }
}

// Solid brushes keep their exact colour whatever the background mode: the mode only
// colours hatch gaps, dash gaps and text backgrounds.
TEST(MetafilePeer, SolidFillsAtFullStrength) {
    const Pair p = drawBoth("wmf_fills.wmf");
    ASSERT_EQ(p.ours.width, 300);
    EXPECT_EQ(at(p.ours, 75, 60), 0xE02020u);    // rectangle
    EXPECT_EQ(at(p.ours, 225, 60), 0x2040E0u);   // ellipse
    EXPECT_EQ(at(p.ours, 146, 183), 0x20A040u);  // outlined triangle
    EXPECT_EQ(at(p.ours, 150, 5), 0xFFFFFFu);
}

// The polyline's inside stays white; the dashed line over a transparent background has
// white gaps, the one over an opaque background background-coloured (yellow) gaps.
TEST(MetafilePeer, OpenPolylineAndDashes) {
    const Pair p = drawBoth("wmf_lines.wmf");
    ASSERT_EQ(p.ours.height, 225);
    EXPECT_EQ(at(p.ours, 100, 70), 0xFFFFFFu);  // between the arms of the first V
    for (const auto& [y, dash, gap] : {std::tuple{140, 0xE02020u, 0xFFFFFFu}, std::tuple{190, 0x000000u, 0xFFFF00u}}) {
        SCOPED_TRACE(y);
        int dashes = 0, gaps = 0;
        uint32_t previous = 0;
        for (int x = 20; x < 280; ++x) {
            const uint32_t c = at(p.ours, x, y);
            if (c == dash && previous != dash) ++dashes;
            if (c == gap && previous != gap) ++gaps;
            previous = c;
        }
        EXPECT_GE(dashes, 5);
        EXPECT_GE(gaps, 5);
    }
}

// Text by its top edge and by its baseline lands where the peer puts it, at its height.
TEST(MetafilePeer, TextPositionAndSize) {
    const Pair p = drawBoth("wmf_text.wmf");
    ASSERT_EQ(p.ours.height, p.peer.height);
    for (const auto& [y0, y1] : {std::pair{0, 80}, std::pair{80, 165}}) {
        SCOPED_TRACE(y0);
        const auto ours = inkRows(p.ours, y0, y1), peer = inkRows(p.peer, y0, y1);
        EXPECT_NEAR(ours.first, peer.first, 2);
        EXPECT_NEAR(ours.second, peer.second, 2);
    }
}

// An enhanced metafile shows its frame at 96 pixels per inch, whatever its device's
// resolution; a path left open is drawn open.
TEST(MetafilePeer, EnhancedFrameAndOpenPath) {
    const Pair p = drawBoth("emf_frame.emf");
    EXPECT_EQ(p.ours.width, 200);
    EXPECT_EQ(p.ours.height, 150);
    EXPECT_EQ(at(p.ours, 60, 50), 0xE02020u);   // rectangle, 20..100 x 20..80
    EXPECT_EQ(at(p.ours, 148, 50), 0x2040E0u);  // ellipse
    EXPECT_EQ(at(p.ours, 62, 96), 0xFFFFFFu);   // where a closing segment of the open path would run
    EXPECT_EQ(at(p.ours, 148, 96), 0xFFFFFFu);  // and of the open polyline
}
