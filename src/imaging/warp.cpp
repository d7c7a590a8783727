#include "imaging/warp.h"

#include <algorithm>
#include <cmath>

#include "imaging/transform.h"

namespace orv {
namespace {

// The projective map of the unit square's corners (0,0), (1,0), (1,1), (0,1) onto q's
// corners 0..3: x = (a u + b v + c) / (g u + h v + 1), y = (d u + e v + f) / (same).
struct Projective {
    double m[9];  // a b c / d e f / g h 1
};

bool squareToQuad(const Quad& q, Projective& p) noexcept {
    const double sx = q.x[0] - q.x[1] + q.x[2] - q.x[3], sy = q.y[0] - q.y[1] + q.y[2] - q.y[3];
    const double dx1 = q.x[1] - q.x[2], dx2 = q.x[3] - q.x[2], dy1 = q.y[1] - q.y[2], dy2 = q.y[3] - q.y[2];
    const double den = dx1 * dy2 - dx2 * dy1;
    if (!std::isfinite(den) || std::fabs(den) < 1e-9) return false;
    const double g = (sx * dy2 - dx2 * sy) / den, h = (dx1 * sy - sx * dy1) / den;
    p = {{q.x[1] - q.x[0] + g * q.x[1], q.x[3] - q.x[0] + h * q.x[3], q.x[0],  //
          q.y[1] - q.y[0] + g * q.y[1], q.y[3] - q.y[0] + h * q.y[3], q.y[0],  //
          g, h, 1}};
    // Every corner in front of the projection (w > 0): else the quadrilateral is folded.
    for (const double w : {1.0, 1 + g, 1 + g + h, 1 + h})
        if (!(w > 1e-9)) return false;
    return true;
}

bool invert(const Projective& p, Projective& inv) noexcept {
    const double* m = p.m;
    const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
    const double k = 1 / det;
    inv = {{c0 * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,  //
            c1 * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,  //
            c2 * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k}};
    return true;
}

double span(const Quad& q) noexcept {
    const auto [x0, x1] = std::minmax({q.x[0], q.x[1], q.x[2], q.x[3]});
    const auto [y0, y1] = std::minmax({q.y[0], q.y[1], q.y[2], q.y[3]});
    return std::max({x1 - x0, y1 - y0, 1.0});
}

}  // namespace

bool polygonWarp(const View8& image, const Quad& source, const Quad& target, uint32_t bg) {
    Projective src, dst, dstInv;
    if (!image.valid() || !squareToQuad(source, src) || !squareToQuad(target, dst) || !invert(dst, dstInv))
        return false;
    // Half a target pixel of slack in square units, so the edge pixels of an unmoved
    // rectangle are kept.
    const double slack = 0.5 / span(target);
    const CoordMap map = CoordMap::build(image.width, image.height, [&](int32_t x, int32_t y, double& sx, double& sy) {
        const double* n = dstInv.m;
        const double w = n[6] * x + n[7] * y + n[8];
        const double u = (n[0] * x + n[1] * y + n[2]) / w, v = (n[3] * x + n[4] * y + n[5]) / w;
        if (!(w > 0 || w < 0) || !(u >= -slack && u <= 1 + slack && v >= -slack && v <= 1 + slack)) {
            sx = sy = kOffImage;
            return;
        }
        const double* s = src.m;
        const double ws = s[6] * u + s[7] * v + s[8];
        sx = (s[0] * u + s[1] * v + s[2]) / ws, sy = (s[3] * u + s[4] * v + s[5]) / ws;
    });
    return remapInPlace(image, map, EdgeMode::Background, bg);
}

}  // namespace orv
