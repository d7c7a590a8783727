// Maps computed row by row while sampling give the bytes of the same map built whole: every
// distortion map, every edge mode and pixel form, pages split into several chunks and
// bands. The twirl's rows are also checked against its formula written out here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "imaging/distort_maps.h"
#include "imaging/transform.h"

using namespace orv;

namespace {

// The whole map an on-demand map stands for, built from its rows.
CoordMap whole(const CoordMap& m) {
    // Lays the rows out one after another in a single buffer of two floats per pixel, x then y.
    CoordMap b;
    b.width = m.width, b.height = m.height;
    // The size_t cast comes before the multiply, so width times height times two is computed
    // without int overflow.
    b.xy = std::make_unique<float[]>(size_t(m.width) * m.height * 2);
    // Row y starts y * width * 2 floats in; with width 517, row 1 starts at float 1034.
    for (int32_t y = 0; y < m.height; ++y) m.rows(y, b.xy.get() + size_t(y) * m.width * 2);
    return b;
}

// Gives the same bytes for the same seed; each byte is the low eight bits of one generator draw.
std::vector<uint8_t> noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Bytes per pixel under test.
constexpr int32_t kForms[] = {1, 3, 4};

}  // namespace

TEST(TransformRows, OnDemandMapsSampleAsTheWholeMap) {
    struct Size {
        int32_t w, h;
    };
    // 1 x 1; rows so wide that a chunk holds three; many chunks over two bands.
    for (const Size s : {Size{1, 1}, Size{20001, 5}, Size{517, 611}}) {
        const int32_t w = s.w, h = s.h;
        const CoordMap maps[] = {
            ellipticalMap(w, h, w / 3, h / 4, {3, -2}, 0), ellipticalMap(w, h, w / 3, h / 4, {}, 1),
            lensMap(w, h, w / 2, {}),                       marbleMap(w, h, 1.5, 9.0, 7.0),
            offsetMap(w, h, 13, -7, 0),                     offsetMap(w, h, 13, -7, 1),
            pinchMap(w, h, w / 2, 60, {5, 5}),              rippleMap(w, h, w / 2, 17, 6, {}, 0),
            rippleMap(w, h, w / 2, 17, 6, {}, 1),           spinMap(w, h, w / 3, 90, {-4, 0}),
            spinWaveMap(w, h, w / 3, 90, 3, {}),            waveMap(w, h, 4.5, 30, 2),
            wowMap(w, h, w / 2, 0),                         wowMap(w, h, w / 2, 1),
            zigZagMap(w, h, 5.0, 6, 0),                     zigZagMap(w, h, 5.0, 6, 1),
            randomMap(w, h, 4, 77),                         twirlMap(w, h, 180, 80, 80),
            sineMap(w, h, 5, 4, 3, 2, 7, 1),                kaleidoscopeMap(w, h, w / 2, h / 3, 6, 0),
            kaleidoscopeMap(w, h, 3, 2, 1, 0),              wavesMap(w, h, 25, 40, 30),
            zoomMap(w, h, 700, 100, -50),                   tiltMap(w, h, 20, -10),
            dividerMap(w, h, 15, 25),                       carpetMap(w, h, 9, 7),
            glassMap(w, h, 5, 80, 3),                       voxelMap(w, h, 6),
        };
        uint32_t seed = 1;
        for (const CoordMap& m : maps) {
            ASSERT_TRUE(m.onDemand());
            // The maps take the nine pixel forms and edge modes in turn.
            const int i = static_cast<int>(&m - maps);
            // Over any nine consecutive maps, i % 3 and i / 3 % 3 give every pairing once; map 4,
            // for example, gets kForms[1] = 3 bytes and edge mode 1.
            const int32_t bpp = kForms[i % 3];
            const EdgeMode edge = static_cast<EdgeMode>(i / 3 % 3);
            // The seed is raised before use, so the first map gets seed 2 and no two maps share a
            // source.
            const std::vector<uint8_t> src = noise(size_t(w) * h * bpp, ++seed);
            // The two outputs start with different bytes, so a pixel that either remap leaves
            // unwritten makes the comparison fail.
            std::vector<uint8_t> a(src.size(), 1), b(src.size(), 2);
            const View8 in = View8::reading(src.data(), w, h, bpp);
            // Both calls share the source, edge mode and fill value; only the form of the map
            // differs.
            ASSERT_TRUE(remapImage(in, View8::packed(a.data(), w, h, bpp), m, edge, 0x80402010u));
            ASSERT_TRUE(remapImage(in, View8::packed(b.data(), w, h, bpp), whole(m), edge, 0x80402010u));
            ASSERT_TRUE(a == b) << w << "x" << h << " map " << i << " bpp " << bpp << " edge " << int(edge);
        }
    }
}

TEST(TransformRows, TwirlRowsFollowTheFormula) {
    const int32_t w = 61, h = 47, degrees = 200;
    const CoordMap m = whole(twirlMap(w, h, degrees, 80, 60));
    // The radii are percentages of half the page. For w = 61 and h = 47, rx = 24.4 and ry = 14.1,
    // and the angle is in radians.
    const double rx = 80 * 0.01 * w * 0.5, ry = 60 * 0.01 * h * 0.5, a = degrees * std::numbers::pi / 180;
    // This is the centre of the pixel grid, here (30, 23).
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            double sx = x, sy = y;
            // Dividing by the radii turns the ellipse into a unit circle, so r < 1 means the pixel
            // lies inside the twirl.
            const double dx = x - cx, dy = y - cy, u = dx / rx, v = dy / ry, r = std::sqrt(u * u + v * v);
            if (r < 1) {
                // The turn falls off with the square of the distance: a at the centre, a/4 at r =
                // 0.5 and zero at the rim.
                const double t = a * (1 - r) * (1 - r);
                sx = cx + dx * std::cos(t) - dy * std::sin(t), sy = cy + dx * std::sin(t) + dy * std::cos(t);
            }
            const float* p = &m.xy[(size_t(y) * w + x) * 2];
            // The comparison is exact, so the map's values must equal the double result rounded
            // once to float.
            ASSERT_EQ(p[0], float(sx)) << x << "," << y;
            ASSERT_EQ(p[1], float(sy)) << x << "," << y;
        }
}

TEST(TransformRows, MismatchedSizesFailUntouched) {
    // The map is 8 x 8 but the output is 9 x 8, so the widths differ.
    const CoordMap m = twirlMap(8, 8, 90, 80, 80);
    std::vector<uint8_t> src(8 * 8 * 4, 5), out(9 * 8 * 4, 7);
    EXPECT_FALSE(remapImage(View8::reading(src.data(), 8, 8, 4), View8::packed(out.data(), 9, 8, 4), m,
                            EdgeMode::Clamp, 0));
    // Every output byte still holds 7, so the failed call wrote nothing.
    EXPECT_EQ(out, std::vector<uint8_t>(9 * 8 * 4, 7));
}
