/*
 * Builds inverse coordinate maps: each function returns a CoordMap whose per-pixel callback, run
 * through CoordMap::onRows, writes the source position an output pixel should show, and returning
 * early leaves that position as handed in. Radial and turning distortions share radialMap and
 * turnMap, which measure the offset from an origin (the image centre plus a Centre offset) and
 * either rescale or rotate it. Repeatable randomness comes from hash01 and mix32, and marbleMap
 * layers four octaves of smoothed lattice noise. scratchMap alone edits the built map's coordinate
 * buffer afterwards, along hashed line segments.
 */
#include "imaging/distort_maps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

constexpr double kPi = std::numbers::pi;

struct Origin {
    double cx, cy;
};
// The centre of a 5-pixel-wide image is 2.0, the middle pixel; of a 4-wide one it is 1.5, between
// two pixels.
Origin originOf(int32_t w, int32_t h, Centre c) noexcept { return {(w - 1) * 0.5 + c.dx, (h - 1) * 0.5 + c.dy}; }

// A radial map: inside radius R, the source radius is R g(r / R) along the same direction.
template <class G>
CoordMap radialMap(int32_t w, int32_t h, int32_t radius, Centre c, const G& g) {
    const Origin o = originOf(w, h, c);
    const double R = radius;
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const double dx = x - o.cx, dy = y - o.cy, r = std::sqrt(dx * dx + dy * dy);
        // r == 0 is skipped so k never divides by zero; at or past R the position is left alone.
        if (radius <= 0 || r >= R || r == 0) return;
        // k rescales the offset so its length becomes R g(r / R); each g passed here has g(1) = 1,
        // which keeps the rim continuous with the untouched outside.
        const double k = R * g(r / R) / r;
        sx = o.cx + dx * k, sy = o.cy + dy * k;
    });
}

// A turning map: inside radius R, the source turned by angle(r / R) radians.
template <class A>
CoordMap turnMap(int32_t w, int32_t h, double rx, double ry, Origin o, const A& angle) {
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        if (rx <= 0 || ry <= 0) return;
        const double dx = x - o.cx, dy = y - o.cy;
        const double u = dx / rx, v = dy / ry, r = std::sqrt(u * u + v * v);
        if (r >= 1) return;
        const double a = angle(r), cs = std::cos(a), sn = std::sin(a);
        // Rotation of the offset (dx, dy) by a radians about the origin.
        sx = o.cx + dx * cs - dy * sn, sy = o.cy + dx * sn + dy * cs;
    });
}

double wrapInto(double v, int32_t n) noexcept {
    // fmod keeps the sign of v, so negatives are shifted up: v = -3, n = 10 gives 7.
    const double m = std::fmod(v, static_cast<double>(n));
    return m < 0 ? m + n : m;
}

double triangle(double t) noexcept {  // period 1, -1..1
    const double f = t - std::floor(t);
    // f of 0, 0.25, 0.5 and 0.75 gives -1, 0, 1 and 0.
    return f < 0.5 ? 4 * f - 1 : 3 - 4 * f;
}

uint32_t mix32(uint32_t v) noexcept {
    // Xor-shifts and multiplications by odd constants are each invertible on 32 bits, so distinct
    // inputs stay distinct.
    v ^= v >> 16, v *= 0x7FEB352Du, v ^= v >> 15, v *= 0x846CA68Bu, v ^= v >> 16;
    return v;
}

// Value noise with smooth interpolation, 0..1, of lattice spacing 1.
double smoothNoise(double x, double y, uint32_t seed) noexcept {
    const double fx = std::floor(x), fy = std::floor(y);
    // Lattice points far out wrap as 32-bit integers: the noise just repeats there.
    const auto ix = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::clamp(fx, -1e15, 1e15))));
    const auto iy = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(std::clamp(fy, -1e15, 1e15))));
    double tx = x - fx, ty = y - fy;
    // Smoothstep 3t^2 - 2t^3 flattens the slope at lattice points so neighbouring cells join
    // without creases.
    tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
    // The next lattice point wraps the same way (INT32_MAX + 1 is INT32_MIN).
    const auto ix1 = static_cast<int32_t>(static_cast<uint32_t>(ix) + 1u), iy1 = static_cast<int32_t>(static_cast<uint32_t>(iy) + 1u);
    const double a = hash01(ix, iy, seed), b = hash01(ix1, iy, seed);
    const double c = hash01(ix, iy1, seed), d = hash01(ix1, iy1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double turbulence(double x, double y, uint32_t seed) noexcept {
    double sum = 0, amp = 0.5;
    // Amplitudes 0.5, 0.25, 0.125 and 0.0625 sum to 0.9375, the divisor below; each octave uses
    // its own seed.
    for (int octave = 0; octave < 4; ++octave, x *= 2, y *= 2, amp *= 0.5) sum += amp * smoothNoise(x, y, seed + octave);
    return sum / 0.9375;  // 0..1
}

}  // namespace

double hash01(int32_t x, int32_t y, uint32_t seed) noexcept {
    // y and seed are mixed first and xored with x times an odd constant before the final mix, so x
    // and y enter asymmetrically.
    const uint32_t v = mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ mix32(static_cast<uint32_t>(y) + seed * 0x85EBCA77u));
    // The top 24 bits over 2^24 give 0 up to 1 - 2^-24, each exactly representable in a double.
    return (v >> 8) * (1.0 / 16777216.0);
}

CoordMap ellipticalMap(int32_t w, int32_t h, int32_t rx, int32_t ry, Centre c, int32_t style) {
    const Origin o = originOf(w, h, c);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        if (rx <= 0 || ry <= 0) return;
        const double u = (x - o.cx) / rx, v = (y - o.cy) / ry, r = std::sqrt(u * u + v * v);
        // r == 0 is skipped because 1 / sqrt r would be infinite.
        if (r >= 1 || r == 0) return;
        // k = r' / r in ellipse units: r = 0.25 reads from 0.0625 in style 0 and from 0.5
        // otherwise.
        const double k = style == 0 ? r : 1 / std::sqrt(r);  // r' / r
        sx = o.cx + u * k * rx, sy = o.cy + v * k * ry;
    });
}

CoordMap lensMap(int32_t w, int32_t h, int32_t radius, Centre c) {
    // g has slope 1/2 at the centre, hence twofold magnification; r = 0.5 reads from 0.3125.
    return radialMap(w, h, radius, c, [](double r) { return r * (1 + r * r) * 0.5; });
}

CoordMap marbleMap(int32_t w, int32_t h, double scale, double xTurb, double yTurb) {
    // Frequency f = scale / 64, with scale floored at 0.01 so f stays positive.
    const double f = std::max(scale, 0.01) / 64.0;
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // Turbulence in 0..1 becomes a -1..1 displacement; seeds 11 and 97 give x and y separate
        // noise fields.
        sx = x + xTurb * (turbulence(x * f, y * f, 11) * 2 - 1);
        sy = y + yTurb * (turbulence(x * f, y * f, 97) * 2 - 1);
    });
}

CoordMap offsetMap(int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t style) {
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        sx = static_cast<double>(x) - dx, sy = static_cast<double>(y) - dy;
        // Only style 0 wraps; otherwise positions may fall outside 0..w and 0..h.
        if (style == 0) sx = wrapInto(sx, w), sy = wrapInto(sy, h);
    });
}

CoordMap pinchMap(int32_t w, int32_t h, int32_t radius, int32_t amount, Centre c) {
    const double a = amount / 100.0;
    // r = 0 never reaches this lambda, where sin would be 0; amount 0 is the identity, and amount
    // 100 at r = 0.5 reads from 0.707.
    return radialMap(w, h, radius, c, [=](double r) { return r * std::pow(std::sin(kPi * 0.5 * r), -a); });
}

CoordMap rippleMap(int32_t w, int32_t h, int32_t radius, int32_t wavelength, int32_t amplitude, Centre c,
                   int32_t style) {
    const Origin o = originOf(w, h, c);
    const double R = radius, L = std::max(wavelength, 1);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const double dx = x - o.cx, dy = y - o.cy, r = std::sqrt(dx * dx + dy * dy);
        // A radius of 0 or less disables the ripple; r == 0 avoids dividing by r below.
        if (radius <= 0 || r >= R || r == 0) return;
        // Scaled by 1 - r / R, so the displacement reaches 0 at the rim.
        const double d = amplitude * std::sin(2 * kPi * r / L) * (1 - r / R);
        if (style == 0) {
            const double k = (r + d) / r;
            sx = o.cx + dx * k, sy = o.cy + dy * k;
        } else {
            // Turning by d / r radians moves the point an arc length of d along its circle.
            const double a = d / r, cs = std::cos(a), sn = std::sin(a);
            sx = o.cx + dx * cs - dy * sn, sy = o.cy + dx * sn + dy * cs;
        }
    });
}

CoordMap spinMap(int32_t w, int32_t h, int32_t radius, int32_t degrees, Centre c) {
    const double a = degrees * kPi / 180;
    // Turn angle a (1 - r): the full degrees at the centre, none on the rim.
    return turnMap(w, h, radius, radius, originOf(w, h, c), [=](double r) { return a * (1 - r); });
}

CoordMap spinWaveMap(int32_t w, int32_t h, int32_t radius, int32_t degrees, int32_t waves, Centre c) {
    const double a = degrees * kPi / 180;
    // cos(2 pi waves r) runs through waves full periods between centre and rim, flipping the
    // turn's direction.
    return turnMap(w, h, radius, radius, originOf(w, h, c),
                   [=](double r) { return a * (1 - r) * std::cos(2 * kPi * waves * r); });
}

CoordMap waveMap(int32_t w, int32_t h, double amplitude, int32_t wavelength, int32_t style) {
    const double k = 2 * kPi / std::max(wavelength, 1);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // Style 1 skips x and style 0 skips y; any other style does both.
        if (style != 1) sx = x + amplitude * std::sin(k * y);
        if (style != 0) sy = y + amplitude * std::sin(k * x);
    });
}

CoordMap wowMap(int32_t w, int32_t h, int32_t radius, int32_t style) {
    // The two g are inverses of each other: sin(pi r / 2) and 2/pi asin r.
    if (style == 0) return radialMap(w, h, radius, {}, [](double r) { return std::sin(kPi * 0.5 * r); });
    return radialMap(w, h, radius, {}, [](double r) { return std::asin(r) * 2 / kPi; });
}

CoordMap zigZagMap(int32_t w, int32_t h, double amplitude, int32_t ridges, int32_t style) {
    const Origin o = originOf(w, h, {});
    // R is the half diagonal, floored at 1 for a 1x1 image, where it would be 0.
    const double R = std::max(std::sqrt(o.cx * o.cx + o.cy * o.cy), 1.0);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const double dx = x - o.cx, dy = y - o.cy, r = std::sqrt(dx * dx + dy * dy);
        if (r == 0 || r >= R) return;
        // ridges full triangle periods between the centre and R, faded by 1 - r / R.
        const double d = amplitude * triangle(ridges * r / R) * (1 - r / R);
        if (style == 0) {
            const double k = (r + d) / r;
            sx = o.cx + dx * k, sy = o.cy + dy * k;
        } else {
            const double a = d / r, cs = std::cos(a), sn = std::sin(a);
            sx = o.cx + dx * cs - dy * sn, sy = o.cy + dx * sn + dy * cs;
        }
    });
}

CoordMap randomMap(int32_t w, int32_t h, int32_t reach, uint32_t seed) {
    // Clamping reach to 0..65536 keeps 2n + 1 within int32.
    const int32_t n = std::clamp(reach, 0, 1 << 16);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        if (n == 0) return;
        const uint32_t v = mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ mix32(static_cast<uint32_t>(y) ^ seed));
        const uint32_t span = static_cast<uint32_t>(2 * n + 1);
        // The low 16 bits pick the x offset and the high 16 the y offset, each reduced to -n..n: n
        // = 2 gives span 5 and offsets -2..2.
        sx = x + static_cast<int32_t>((v & 0xFFFFu) % span) - n;
        sy = y + static_cast<int32_t>((v >> 16) % span) - n;
    });
}

CoordMap twirlMap(int32_t w, int32_t h, int32_t degrees, int32_t rxPct, int32_t ryPct) {
    // Ellipse radii are percentages of the half sides: rxPct 50 on a 400-wide image gives rx 100.
    const double rx = std::max(rxPct, 1) * 0.01 * w * 0.5, ry = std::max(ryPct, 1) * 0.01 * h * 0.5;
    const double a = degrees * kPi / 180;
    // (1 - r)^2 fades the turn faster toward the rim than spinMap's linear fade.
    return turnMap(w, h, rx, ry, originOf(w, h, {}), [=](double r) { return a * (1 - r) * (1 - r); });
}

CoordMap sineMap(int32_t w, int32_t h, int32_t ax, int32_t ay, int32_t nx, int32_t ny, int32_t px, int32_t py) {
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        sx = x + ax * std::sin(2 * kPi * nx * (static_cast<double>(y) + px) / h);
        sy = y + ay * std::sin(2 * kPi * ny * (static_cast<double>(x) + py) / w);
    });
}

CoordMap kaleidoscopeMap(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t segments, int32_t style) {
    if (segments <= 1)
        return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
            sx = wrapInto(static_cast<double>(x) + x0, w), sy = wrapInto(static_cast<double>(y) + y0, h);
        });
    // At most 360 sectors; 4 segments give quarter-turn sectors.
    const double sector = 2 * kPi / std::min(segments, 360);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const double dx = x - static_cast<double>(x0), dy = y - static_cast<double>(y0);
        const double r = std::sqrt(dx * dx + dy * dy);
        double a = std::atan2(dy, dx);
        if (a < 0) a += 2 * kPi;
        const double k = std::floor(a / sector);
        double f = a - k * sector;
        // Odd sectors are reflected in style 0: with 4 segments, a pixel at 100 degrees is in
        // sector 1 with f = 10, mirrored to 80 degrees.
        if (style == 0 && static_cast<int64_t>(k) % 2 == 1) f = sector - f;
        // The radius is kept and the angle folded into the first sector, so every sector shows the
        // wedge between 0 and sector.
        sx = x0 + r * std::cos(f), sy = y0 + r * std::sin(f);
    });
}

CoordMap wavesMap(int32_t w, int32_t h, int32_t wavelength, int32_t amplitudeTenths, int32_t degrees) {
    const double a = degrees * kPi / 180, ux = std::cos(a), uy = std::sin(a);
    const double k = 2 * kPi / std::max(wavelength, 1), amp = amplitudeTenths * 0.1;
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // The phase follows the projection onto the direction, and the shift runs along that same
        // direction.
        const double d = amp * std::sin(k * (x * ux + y * uy));
        sx = x + d * ux, sy = y + d * uy;
    });
}

CoordMap zoomMap(int32_t w, int32_t h, int32_t factor, int32_t dx, int32_t dy) {
    // dx = 1000 moves the centre to w - 1, the right edge.
    const double cx = (w - 1) * 0.5 * (1 + dx / 1000.0), cy = (h - 1) * 0.5 * (1 + dy / 1000.0);
    // Source step s = 500 / factor: factor 1000 reads half as far from the centre, magnifying
    // twofold.
    const double s = 500.0 / std::max(factor, 1);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        sx = cx + (x - cx) * s, sy = cy + (y - cy) * s;
    });
}

CoordMap tiltMap(int32_t w, int32_t h, int32_t dx, int32_t dy) {
    const double cx = (w - 1) * 0.5, cy = (h - 1) * 0.5;
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // The shift is scaled by the side, so from the top row to the bottom row the x shift
        // changes by just under dx.
        sx = x - dx * (y - cy) / h, sy = y - dy * (x - cx) / w;
    });
}

CoordMap dividerMap(int32_t w, int32_t h, int32_t across, int32_t down) {
    // Integer division: across 25 gives 3 columns.
    const int64_t cols = 1 + std::clamp(across, 0, 1000) / 10, rows = 1 + std::clamp(down, 0, 1000) / 10;
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // int64 products keep x * cols from overflowing; with w = 300 and 3 columns, x = 100 reads
        // x = 0 again.
        sx = static_cast<double>(x * cols % w), sy = static_cast<double>(y * rows % h);
    });
}

CoordMap carpetMap(int32_t w, int32_t h, int32_t cw, int32_t ch) {
    const int64_t bw = std::max(cw, 1), bh = std::max(ch, 1);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const int64_t mx = x % (2 * bw), my = y % (2 * bh);
        // Mirrored with period 2 bw: with bw = 4, x = 5 reads 2 and x = 8 reads 0.
        sx = static_cast<double>(mx < bw ? mx : 2 * bw - 1 - mx);
        sy = static_cast<double>(my < bh ? my : 2 * bh - 1 - my);
    });
}

CoordMap glassMap(int32_t w, int32_t h, uint32_t seed, int32_t size, int32_t jitter) {
    const int32_t s = std::max(2, size / 10);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        const int32_t bx = x / s, by = y / s;
        const double cx = bx * s + (s - 1) * 0.5, cy = by * s + (s - 1) * 0.5;
        // Swapped block coordinates and seed + 1 give the y jitter its own hash.
        const double jx = (hash01(bx, by, seed) * 2 - 1) * jitter, jy = (hash01(by, bx, seed + 1) * 2 - 1) * jitter;
        // Halving the offset from the block centre magnifies each block twofold before the jitter
        // shift.
        sx = cx + (x - cx) * 0.5 + jx, sy = cy + (y - cy) * 0.5 + jy;
    });
}

CoordMap voxelMap(int32_t w, int32_t h, int32_t cell) {
    const int32_t s = std::max(cell, 1);
    return CoordMap::onRows(w, h, [=](int32_t x, int32_t y, double& sx, double& sy) {
        // The block centre x / s * s + s / 2 is clamped for partial blocks at the right and
        // bottom: s = 4, x = 9 reads 10.
        sx = std::min(x / s * s + s / 2, w - 1), sy = std::min(y / s * s + s / 2, h - 1);
    });
}

CoordMap scratchMap(int32_t w, int32_t h, uint32_t seed, int32_t count, int32_t length, int32_t degrees) {
    const double a = degrees * kPi / 180, ux = std::cos(a), uy = std::sin(a);
    const int32_t n = std::clamp(count, 0, 1000);
    // The half length is clamped to 0.5..(w + h).
    const double half = std::clamp(length, 1, 2 * (w + h)) * 0.5;
    // An empty callback leaves every position as build hands it; only pixels on scratch lines are
    // rewritten below.
    CoordMap m = CoordMap::build(w, h, [](int32_t, int32_t, double&, double&) {});
    for (int32_t i = 0; i < n; ++i) {
        // Each scratch draws its centre and a shift of 1..3 pixels from hash01 on (i, 0), (i, 1)
        // and (i, 2).
        const double cx = hash01(i, 0, seed) * w, cy = hash01(i, 1, seed) * h, shift = 1 + hash01(i, 2, seed) * 2;
        // Half-pixel steps move each coordinate by at most 0.5, so consecutive samples land on the
        // same or adjacent pixels.
        for (double t = -half; t <= half; t += 0.5) {
            const auto x = static_cast<int32_t>(std::lround(cx + t * ux)), y = static_cast<int32_t>(std::lround(cy + t * uy));
            if (x < 0 || y < 0 || x >= w || y >= h) continue;
            // xy holds interleaved x, y floats per pixel in row-major order.
            float* p = m.xy.get() + (static_cast<size_t>(y) * w + x) * 2;
            // The source is moved shift pixels along the line's normal (-uy, ux).
            p[0] = static_cast<float>(x - shift * uy), p[1] = static_cast<float>(y + shift * ux);
        }
    }
    return m;
}

}  // namespace orv
