/*
 * Pulls highlights down and lifts shadows: each pixel's grey value is inverted into a byte plane,
 * the plane is Gaussian-blurred in place, and every colour channel is then remapped through a 256
 * by 256 blend table picked by the blurred byte. Both passes run forEachColour over the same view,
 * so the second pass reads mask bytes in the order the first wrote them.
 */
#include "imaging/contrast_mask.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "imaging/tone.h"

namespace orv {
namespace {

// The blend of base a under mask m for every pair, as one 64 KiB table.
std::vector<uint8_t> blendTable(bool strong) {
    std::vector<uint8_t> t(256 * 256);
    for (int m = 0; m < 256; ++m)
        for (int a = 0; a < 256; ++a) {
            const double A = a / 255.0, M = m / 255.0;
            // Soft light when not strong, where mask 128 leaves the base nearly unchanged; a =
            // 0.25 with m = 1 gives 0.4375, byte 112.
            const double v = strong ? (A < 0.5 ? 2 * A * M : 1 - 2 * (1 - A) * (1 - M)) : A + (2 * M - 1) * (A - A * A);
            t[static_cast<size_t>(m) * 256 + a] = static_cast<uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L));
        }
    return t;
}

}  // namespace

bool contrastMask(const View8& image, double radius, bool strong) {
    if (!image.valid() || image.bytesPerPixel < 3) return false;
    // The negated test also turns NaN into 0.3.
    if (!(radius >= 0.3)) radius = 0.3;
    radius = std::min(radius, 64.0);  // past this the mask is flat: no need to pay for a wider kernel
    std::vector<uint8_t> plane, table;
    try {
        plane.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
        table = blendTable(strong);
        uint8_t* q = plane.data();
        forEachColour(image, [&q](uint8_t& r, uint8_t& g, uint8_t& b) { *q++ = static_cast<uint8_t>(255 - greyOf(r, g, b)); });
        cv::Mat m(image.height, image.width, CV_8UC1, plane.data());
        cv::GaussianBlur(m, m, cv::Size(0, 0), radius, radius, cv::BORDER_REFLECT);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const cv::Exception&) {
        return false;
    }
    const uint8_t* q = plane.data();
    forEachColour(image, [&q, &table](uint8_t& r, uint8_t& g, uint8_t& b) {
        const uint8_t* row = table.data() + static_cast<size_t>(*q++) * 256;
        r = row[r], g = row[g], b = row[b];
    });
    return true;
}

}  // namespace orv
