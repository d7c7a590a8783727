/*
 * Builds coverage planes procedurally and lays colour through them. The shape generators draw
 * white with a per-call SeededRandom, most through an OpenCV matrix over the plane's own bytes,
 * and check at powers of two whether the plane is already full. The field generators compute each
 * byte from its coordinates; the two noise ones hash lattice cells with the seed instead of using
 * the sequence. paintCoverage needs a plane of the image's size and moves each covered pixel
 * toward the blend result in proportion to coverage. In the shape generators, counts, sizes and
 * thickness are clamped before use.
 */
#include "imaging/generators.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

constexpr double kPi = std::numbers::pi;
// Counts and sizes are held to what a page can show, so no input loops for long: at most
// 65 536 shapes, no side beyond twice the page's longer side.
constexpr int32_t kMaxCount = 1 << 16;

int32_t clampCount(int32_t n) noexcept { return std::clamp(n, 0, kMaxCount); }
// Sizes run 0 .. twice the longer side plus 2: a 640 x 480 plane allows up to 1282.
int32_t clampSizeTo(const Plane& p, int32_t n) noexcept { return std::clamp(n, 0, 2 * std::max(p.width, p.height) + 2); }

// Every shape paints coverage 255, blending toward it at smooth edges, so once the whole
// plane holds 255 no further shape can change it: the shape loops look after shape 64, 128,
// 256 ... (a handful of looks per call) and stop there. The bytes are those of drawing every
// shape; a count far past what a small page can show costs no more than filling it.
constexpr int32_t kFirstFullCheck = 64;
bool planeFull(const Plane& p) noexcept {
    return std::all_of(p.v.begin(), p.v.end(), [](uint8_t v) { return v == 255; });
}
bool stopAt(const Plane& p, int32_t i) noexcept {
    const int32_t done = i + 1;
    // done is a power of two from 64 up, so a count of 65 536 looks at most 11 times (64 .. 65
    // 536).
    return done >= kFirstFullCheck && (done & (done - 1)) == 0 && planeFull(p);
}

// The matrix shares the plane's bytes without copying, so drawing writes straight into the plane;
// the plane must not be resized while the matrix is in use.
cv::Mat matOf(Plane& p) { return cv::Mat(p.height, p.width, CV_8UC1, p.v.data()); }
// Line thickness 1 .. the page's longer side.
int thicknessOf(const Plane& p, int32_t t) noexcept { return std::clamp(t, 1, std::clamp(std::max(p.width, p.height), 1, 255)); }
int lineType(bool smooth) noexcept { return smooth ? cv::LINE_AA : cv::LINE_8; }

// size reduced by up to var % at random.
double varied(SeededRandom& r, double size, int32_t var) noexcept {
    // With var 40 and a draw of 0.5, size 100 becomes 100 x (1 - 0.4 x 0.5) = 80.
    return size * (1 - std::clamp(var, 0, 100) * 0.01 * r.unit());
}

// i is the image byte and c the colour byte; each mode may leave 0 .. 255, so the result is
// clamped once at the end.
uint8_t blend(int i, int c, int32_t mode) noexcept {
    int v;
    switch (mode) {
        case 0: v = i + c; break;
        case 1: v = i - c; break;
        case 2: v = i * c / 255; break;
        case 3: v = 255 - (255 - i) * (255 - c) / 255; break;
        case 4: v = std::abs(i - c); break;
        case 5: v = std::min(i, c); break;
        case 6: v = std::max(i, c); break;
        case 7: v = (i + c) / 2; break;
        case 8: v = i < 128 ? 2 * i * c / 255 : 255 - 2 * (255 - i) * (255 - c) / 255; break;
        case 9: v = i + c - 2 * i * c / 255; break;
        // Colour burn: i 200, c 100 gives 255 - 55 x 255 / 100 = 115; c 0 is sent to 0 to avoid
        // dividing by zero.
        case 10: v = c == 0 ? 0 : 255 - (255 - i) * 255 / c; break;
        // Colour dodge: i 100, c 55 gives 25 500 / 200 = 127; c 255 is sent to 255 to avoid
        // dividing by zero.
        case 11: v = c == 255 ? 255 : i * 255 / (255 - c); break;
        default: v = c; break;
    }
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

uint32_t mix32(uint32_t v) noexcept {
    // Each xor-shift and each multiply by an odd constant is invertible on 32 bits, so distinct
    // inputs give distinct outputs.
    v ^= v >> 16, v *= 0x7FEB352Du, v ^= v >> 15, v *= 0x846CA68Bu, v ^= v >> 16;
    return v;
}

double lattice(int64_t x, int64_t y, uint32_t seed) noexcept {
    // The top 24 bits of the hash over 2^24 give a value in [0, 1) fixed by the cell and the seed.
    return (mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ mix32(static_cast<uint32_t>(y) + seed * 0x85EBCA77u)) >> 8) *
           (1.0 / 16777216.0);
}

double smoothNoise(double x, double y, uint32_t seed) noexcept {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
    double tx = x - fx, ty = y - fy;
    // Smoothstep weights 3t² - 2t³: tx 0.25 becomes 0.15625, and 0.5 stays 0.5, so values join
    // without creases at cell borders.
    tx = tx * tx * (3 - 2 * tx), ty = ty * ty * (3 - 2 * ty);
    const double a = lattice(ix, iy, seed), b = lattice(ix + 1, iy, seed);
    const double c = lattice(ix, iy + 1, seed), d = lattice(ix + 1, iy + 1, seed);
    const double top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    // Bilinear mix of the four corner values, so the result also lies in [0, 1).
    return top + (bottom - top) * ty;
}

}  // namespace

void paintCoverage(const View8& image, const Plane& plane, Color8 c, int32_t mode) {
    if (!image.valid() || plane.width != image.width || plane.height != image.height) return;
    // Only the first three bytes are mixed, so a fourth byte such as alpha is never written.
    const int32_t channels = image.bytesPerPixel == 1 ? 1 : 3;
    const uint8_t col[3] = {c.r, c.g, c.b};
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* k = plane.v.data() + static_cast<size_t>(y) * plane.width;
        for (int32_t x = 0; x < image.width; ++x) {
            // Uncovered pixels are skipped, so bytes outside the shapes keep their exact values.
            if (k[x] == 0) continue;
            uint8_t* px = image.pixel(x, y);
            for (int32_t ch = 0; ch < channels; ++ch) {
                // I + (B - I) k / 255, rounded half away from zero: full coverage gives B.
                const int d = (blend(px[ch], col[ch], mode) - px[ch]) * k[x];
                px[ch] = static_cast<uint8_t>(px[ch] + (d >= 0 ? (d + 127) / 255 : -((127 - d) / 255)));
            }
        }
    }
}

void drawLines(Plane& p, uint32_t seed, int32_t count, int32_t length, int32_t lengthVar, int32_t degrees,
               int32_t thickness, int32_t angleVar, bool smooth) {
    cv::Mat m = matOf(p);
    SeededRandom r(seed);
    for (int32_t i = 0, n = clampCount(count); i < n; ++i) {
        const double x = r.unit() * p.width, y = r.unit() * p.height;
        const double len = varied(r, clampSizeTo(p, length), lengthVar);
        // angleVar 100 allows ±180 degrees around degrees, since 100 x 1.8 = 180.
        const double a = (degrees + (r.unit() * 2 - 1) * std::clamp(angleVar, 0, 100) * 1.8) * kPi / 180;
        const cv::Point p0(static_cast<int>(x), static_cast<int>(y));
        // Endpoints are truncated to whole pixels; cv::line clips anything beyond the plane.
        const cv::Point p1(static_cast<int>(x + len * std::cos(a)), static_cast<int>(y + len * std::sin(a)));
        cv::line(m, p0, p1, cv::Scalar(255), thicknessOf(p, thickness), lineType(smooth));
        // The check comes after drawing, so shape i is always painted before the loop can stop.
        if (stopAt(p, i)) break;
    }
}

void drawPoints(Plane& p, uint32_t seed, int32_t count, int32_t size, int32_t sizeVar, bool smooth) {
    cv::Mat m = matOf(p);
    SeededRandom r(seed);
    for (int32_t i = 0, n = clampCount(count); i < n; ++i) {
        const cv::Point c(r.below(p.width), r.below(p.height));
        // The diameter is halved and truncated, so a size below 2 gives radius 0.
        const int rad = static_cast<int>(varied(r, clampSizeTo(p, size), sizeVar) * 0.5);
        // A radius of 0 sets only the centre byte.
        if (rad <= 0) m.at<uint8_t>(c) = 255;
        else cv::circle(m, c, rad, cv::Scalar(255), cv::FILLED, lineType(smooth));
        if (stopAt(p, i)) break;
    }
}

void drawCircles(Plane& p, uint32_t seed, int32_t count, int32_t radius, int32_t radiusVar, int32_t thickness,
                 bool filled, bool smooth) {
    cv::Mat m = matOf(p);
    SeededRandom r(seed);
    for (int32_t i = 0, n = clampCount(count); i < n; ++i) {
        const cv::Point c(r.below(p.width), r.below(p.height));
        // Radius is held at 1 or more, so even a size of 0 draws a small circle.
        const int rad = std::max(1, static_cast<int>(varied(r, clampSizeTo(p, radius), radiusVar)));
        cv::circle(m, c, rad, cv::Scalar(255), filled ? cv::FILLED : thicknessOf(p, thickness), lineType(smooth));
        if (stopAt(p, i)) break;
    }
}

void drawRectangles(Plane& p, uint32_t seed, int32_t count, int32_t width, int32_t height, int32_t sizeVar,
                    int32_t thickness, bool filled, bool smooth) {
    cv::Mat m = matOf(p);
    SeededRandom r(seed);
    for (int32_t i = 0, n = clampCount(count); i < n; ++i) {
        const int x = r.below(p.width), y = r.below(p.height);
        // One factor scales both sides, so width 40, height 20, sizeVar 50 and a draw of 0.5 give
        // 30 x 15.
        const double k = varied(r, 1.0, sizeVar);
        const int w = std::max(1, static_cast<int>(clampSizeTo(p, width) * k)), h = std::max(1, static_cast<int>(clampSizeTo(p, height) * k));
        // The rectangle is centred on (x, y); cv::rectangle clips parts outside the plane.
        cv::rectangle(m, cv::Rect(x - w / 2, y - h / 2, w, h), cv::Scalar(255),
                      filled ? cv::FILLED : thicknessOf(p, thickness), lineType(smooth));
        if (stopAt(p, i)) break;
    }
}

void drawStrokes(Plane& p, uint32_t seed, int32_t count, int32_t steps, int32_t stepLength, int32_t bend,
                 int32_t thickness, bool branch, bool smooth) {
    cv::Mat m = matOf(p);
    SeededRandom r(seed);
    const int32_t nSteps = std::clamp(steps, 1, 4096);
    // At most 2^16 segments in all (branches included), whatever the count and steps.
    int32_t budget = 1 << 16;
    const int32_t nStrokes = clampCount(count);
    const double len = std::max(1, clampSizeTo(p, stepLength)), turn = std::clamp(bend, 0, 360) * kPi / 180;
    struct Stroke {
        double x, y, a;
        int32_t steps, thick;
    };
    std::vector<Stroke> todo;
    for (int32_t i = 0; i < nStrokes && budget > 0; ++i) {
        // Each stroke starts at a random point and heading with the full step count and clamped
        // thickness.
        todo.push_back({r.unit() * p.width, r.unit() * p.height, r.unit() * 2 * kPi, nSteps, thicknessOf(p, thickness)});
        // A stack of pending branches: the current stroke finishes all its steps first, then the
        // most recent branch is popped, so draw order and random draws are fixed by the seed.
        while (!todo.empty()) {
            Stroke s = todo.back();
            todo.pop_back();
            // budget counts segments across every stroke and branch, ending all drawing once 65
            // 536 are spent.
            for (int32_t k = 0; k < s.steps && budget > 0; ++k, --budget) {
                const double nx = s.x + len * std::cos(s.a), ny = s.y + len * std::sin(s.a);
                cv::line(m, cv::Point(static_cast<int>(s.x), static_cast<int>(s.y)),
                         cv::Point(static_cast<int>(nx), static_cast<int>(ny)), cv::Scalar(255), s.thick, lineType(smooth));
                s.x = nx, s.y = ny, s.a += (r.unit() * 2 - 1) * turn;
                // The fork comes halfway, at k = steps / 2: 16 steps fork at step 8 into a 7-step
                // branch, which forks at step 3 into a 3-step one that is too short to fork again.
                if (branch && k == s.steps / 2 && s.steps >= 4 && todo.size() < 64)
                    todo.push_back({s.x, s.y, s.a + turn, s.steps - k - 1, std::max(1, s.thick / 2)});
            }
        }
        // Fullness is checked only after a whole stroke and its branches are done.
        if (stopAt(p, i)) break;
    }
}

void drawNoise(Plane& p, uint32_t seed, int32_t cellW, int32_t cellH, int32_t density) {
    const int32_t cw = std::clamp(cellW, 1, p.width), ch = std::clamp(cellH, 1, p.height);
    const double keep = std::clamp(density, 0, 100) * 0.01;
    for (int32_t y = 0; y < p.height; ++y) {
        uint8_t* row = p.row(y);
        for (int32_t x = 0; x < p.width; ++x) {
            const int64_t bx = x / cw, by = y / ch;
            // Whether a cell is kept and its level come from two separate hashes (the seed xored
            // with a constant, and the plain seed), so density 30 keeps about 30 % of cells
            // whatever their levels.
            const bool on = lattice(bx, by, seed ^ 0xA5A5A5A5u) < keep;
            // The hash is below 1, so times 256 it gives 0 .. 255; removed cells are 0.
            row[x] = on ? static_cast<uint8_t>(lattice(bx, by, seed) * 256) : 0;
        }
    }
}

void drawBlobs(Plane& p, uint32_t seed, int32_t count, int32_t radius, bool hard) {
    SeededRandom r(seed);
    // Coverage collects separately and replaces the plane at the end, so earlier plane contents
    // are discarded.
    std::vector<uint16_t> acc(p.v.size(), 0);
    // Blobs stop once the pixels visited reach 16 pages: past that the plane is long full.
    int64_t budget = int64_t{16} * p.width * p.height;
    // At most 4096 blobs, and no new blob starts once the budget is spent.
    for (int32_t i = 0, n = std::min(clampCount(count), 4096); i < n && budget > 0; ++i) {
        const double cx = r.unit() * p.width, cy = r.unit() * p.height;
        // Radius varies down by up to 50 % and is at least 1.
        const double rad = std::max(1.0, varied(r, clampSizeTo(p, radius), 50));
        const int32_t x0 = std::max(0, static_cast<int32_t>(cx - rad)), x1 = std::min(p.width - 1, static_cast<int32_t>(cx + rad));
        const int32_t y0 = std::max(0, static_cast<int32_t>(cy - rad)), y1 = std::min(p.height - 1, static_cast<int32_t>(cy + rad));
        // The charge is the clipped bounding box, not just the pixels inside the circle.
        budget -= int64_t{x1 - x0 + 1} * (y1 - y0 + 1);
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                const double d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (rad * rad);
                if (d2 >= 1) continue;
                // Soft falloff (1 - d²)²: the centre gives 255, half the radius gives 0.5625 x
                // 255, about 143, and the rim gives 0.
                const double f = hard ? 1.0 : (1 - d2) * (1 - d2);
                uint16_t& a = acc[static_cast<size_t>(y) * p.width + x];
                // Overlapping blobs add, and each sum is held at 255.
                a = static_cast<uint16_t>(std::min(255, a + static_cast<int>(f * 255 + 0.5)));
            }
    }
    for (size_t i = 0; i < acc.size(); ++i) p.v[i] = static_cast<uint8_t>(acc[i]);
}

void drawFractalNoise(Plane& p, uint32_t seed, double cellX, double cellY, int32_t octaves, double persistence) {
    // Cell sizes below 1 are treated as 1, so the finest detail is one pixel per lattice step.
    const double fx = 1 / std::max(cellX, 1.0), fy = 1 / std::max(cellY, 1.0);
    const int32_t n = std::clamp(octaves, 1, 12);
    const double pers = std::clamp(persistence, 0.0, 1.0);
    double total = 0;
    // total is the sum of the octave weights; dividing by it keeps the result below 1. Three
    // octaves at 0.5 give 1 + 0.5 + 0.25 = 1.75; persistence 0 leaves only the first octave, since
    // pow(0, 0) is 1.
    for (int32_t o = 0; o < n; ++o) total += std::pow(pers, o);
    for (int32_t y = 0; y < p.height; ++y) {
        uint8_t* row = p.row(y);
        for (int32_t x = 0; x < p.width; ++x) {
            double sum = 0, amp = 1, scale = 1;
            for (int32_t o = 0; o < n; ++o, amp *= pers, scale *= 2)
                sum += amp * smoothNoise(x * fx * scale, y * fy * scale, seed + static_cast<uint32_t>(o));
            row[x] = static_cast<uint8_t>(std::clamp(sum / total * 255 + 0.5, 0.0, 255.0));
        }
    }
}

void drawSinePlasma(Plane& p, int32_t fx, int32_t fy, int32_t px, int32_t py) {
    // fx full waves span the width: fx 3 on a 300-pixel width gives a period of 100 pixels.
    const double kx = 2 * kPi * fx / p.width, ky = 2 * kPi * fy / p.height;
    const double ax = px * kPi / 180, ay = py * kPi / 180;
    for (int32_t y = 0; y < p.height; ++y) {
        uint8_t* row = p.row(y);
        for (int32_t x = 0; x < p.width; ++x) {
            // The third term runs diagonally and carries no phase.
            const double v = std::sin(kx * x + ax) + std::sin(ky * y + ay) + std::sin(kx * x + ky * y);
            // Three sines sum to -3 .. 3, mapped linearly to 0 .. 255 and rounded.
            row[x] = static_cast<uint8_t>((v + 3) / 6 * 255 + 0.5);
        }
    }
}

void drawPattern(Plane& p, int32_t style, int32_t a, int32_t b, int32_t t, int32_t degrees, bool invert) {
    const double ca = std::max(a, 2), cb = std::max(b, 2), th = std::max(t, 1);
    const double rad = degrees * kPi / 180, cs = std::cos(rad), sn = std::sin(rad);
    for (int32_t y = 0; y < p.height; ++y) {
        uint8_t* row = p.row(y);
        for (int32_t x = 0; x < p.width; ++x) {
            // (u, v) are the pixel's coordinates rotated by degrees, so every style turns with the
            // angle.
            const double u = x * cs + y * sn, v = -x * sn + y * cs;
            // Floor-based remainders stay in [0, a) even for negative u or v, where fmod would go
            // negative.
            const double fu = u - std::floor(u / ca) * ca, fv = v - std::floor(v / cb) * cb;
            bool on;
            switch (style) {
                case 0: on = fu < th; break;
                // Checks by the parity of the summed cell indices; testing != 0 also catches a
                // remainder of -1 for negative sums.
                case 1: on = (static_cast<int64_t>(std::floor(u / ca)) + static_cast<int64_t>(std::floor(v / cb))) % 2 != 0; break;
                case 2: on = std::hypot(fu - ca / 2, fv - cb / 2) < th; break;
                // Diamonds: normalised distance from the cell centre below 0.25, so each diamond
                // reaches halfway to the cell edges.
                case 3: on = std::fabs(fu - ca / 2) / ca + std::fabs(fv - cb / 2) / cb < 0.25; break;
                case 4: on = fu < th || fv < th; break;
                // Rings are centred on (0, 0), at spacing a.
                default: on = std::fmod(std::hypot(u, v), ca) < th; break;
            }
            row[x] = (on != invert) ? 255 : 0;
        }
    }
}

}  // namespace orv
