/*
 * Sharpening and cleaning filters run in place on a view. Box sharpen, unsharp mask and
 * dust-and-scratches share one path: keep a packed copy, let a blur or median from imaging/blur.h
 * overwrite the view, then rebuild each byte from its original and filtered values, with
 * unselected channels taking the original back. Despeckle reads 3 x 3 neighbourhoods from a packed
 * copy; deinterlace reads the view's own rows.
 */
#include "imaging/sharpen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "imaging/blur.h"

namespace orv {
namespace {

// Bytes of pixel data in one row, without stride padding: the row pitch of the packed copies.
size_t rowBytes(const View8& v) noexcept { return static_cast<size_t>(v.width) * v.bytesPerPixel; }

// A packed copy of the view's pixels; empty when memory runs out.
std::vector<uint8_t> copyOf(const View8& v) {
    std::vector<uint8_t> c;
    // An allocation failure becomes an empty copy, which callers read as running out of memory.
    try {
        c.resize(rowBytes(v) * v.height);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int32_t y = 0; y < v.height; ++y) std::memcpy(&c[rowBytes(v) * y], v.row(y), rowBytes(v));
    return c;
}

uint8_t clampByte(double v) noexcept { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v)); }

// image = f(original, blurred) on the chosen channels, blurred being the image after blur().
template <class Blur, class F>
bool againstBlurred(const View8& image, uint32_t channels, Blur blur, F f) {
    if (!image.valid()) return false;
    std::vector<uint8_t> original = copyOf(image);
    if (original.empty()) return false;
    if (!blur(image)) return false;
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* d = image.row(y);
        const uint8_t* o = &original[rowBytes(image) * y];
        // Byte i of a row is channel i % bpp; channels off in the mask get the original back,
        // undoing the filter there.
        for (size_t i = 0; i < rowBytes(image); ++i)
            d[i] = (channels >> (i % bpp) & 1u) ? f(o[i], d[i]) : o[i];
    }
    return true;
}

}  // namespace

bool sharpenByBox(const View8& image, int32_t radius, double amount, uint32_t channels, int32_t passes) {
    if (!image.valid()) return false;
    // A non-finite or zero amount, or no radius, counts as success with the image left alone.
    if (radius <= 0 || amount == 0 || !std::isfinite(amount)) return true;
    passes = std::clamp(passes, 1, 3);
    // Example with amount 1.5: original 100, blurred 90 gives 100 + 1.5 x 10 = 115.
    return againstBlurred(
        image, channels,
        [&](const View8& v) {
            for (int32_t i = 0; i < passes; ++i)
                if (!boxBlur(v, radius)) return false;
            return true;
        },
        [&](int o, int b) { return clampByte(o + amount * (o - b)); });
}

bool unsharpMask(const View8& image, double sigma, double amount, double threshold, uint32_t channels) {
    if (!image.valid()) return false;
    // The negated tests also treat a NaN sigma or amount as no change.
    if (!(sigma > 0) || !(amount > 0)) return true;
    return againstBlurred(
        image, channels, [&](const View8& v) { return gaussianBlur(v, sigma); },
        [&](int o, int b) { return std::abs(o - b) >= threshold ? clampByte(o + amount * (o - b)) : uint8_t(o); });
}

bool dustAndScratches(const View8& image, int32_t radius, int32_t threshold, double amount, uint32_t channels) {
    if (!image.valid()) return false;
    // Example with amount 0.5 and threshold 40: original 200, median 100 gives 200 + 0.5 x (100 -
    // 200) = 150.
    const double a = amount < 0 ? 0 : amount > 1 ? 1 : amount;
    return againstBlurred(
        image, channels, [&](const View8& v) { return medianFilter(v, radius); },
        [&](int o, int m) { return std::abs(o - m) > threshold ? clampByte(o + a * (m - o)) : uint8_t(o); });
}

bool despeckle(const View8& image, uint32_t channels) {
    if (!image.valid()) return false;
    std::vector<uint8_t> src = copyOf(image);
    if (src.empty()) return false;
    const int32_t w = image.width, h = image.height, bpp = image.bytesPerPixel;
    const size_t rb = rowBytes(image);
    for (int32_t y = 0; y < h; ++y) {
        // Neighbours clamp to the image, so on the border the centre value is one of its own
        // neighbours and is never replaced.
        const uint8_t* rows[3] = {&src[rb * std::max(y - 1, 0)], &src[rb * y], &src[rb * std::min(y + 1, h - 1)]};
        uint8_t* d = image.row(y);
        for (int32_t x = 0; x < w; ++x) {
            const int32_t xs[3] = {std::max(x - 1, 0), x, std::min(x + 1, w - 1)};
            for (int32_t c = 0; c < bpp; ++c) {
                if (!(channels >> c & 1u)) continue;
                uint8_t n[8];
                int k = 0;
                for (int dy = 0; dy < 3; ++dy)
                    for (int dx = 0; dx < 3; ++dx)
                        if (dy != 1 || dx != 1) n[k++] = rows[dy][xs[dx] * bpp + c];
                const uint8_t v = rows[1][x * bpp + c];
                const auto [lo, hi] = std::minmax_element(n, n + 8);
                if (v < *lo || v > *hi) {
                    // The median of eight is the mean of the 4th and 5th smallest; nth_element
                    // leaves the 5th at n[4] and the four smaller before it. Example: 10 10 12 14
                    // 20 20 22 30 gives (14 + 20 + 1) >> 1 = 17.
                    std::nth_element(n, n + 4, n + 8);
                    const int upper = n[4];
                    const int lower = *std::max_element(n, n + 4);
                    d[x * bpp + c] = static_cast<uint8_t>((upper + lower + 1) >> 1);
                }
            }
        }
    }
    return true;
}

bool deinterlace(const View8& image, int32_t mode) {
    if (!image.valid()) return false;
    const int32_t first = (mode & 1) ? 1 : 0;
    const bool interpolate = (mode & 4) != 0;
    const size_t rb = rowBytes(image);
    // Only rows of the other parity are read, and they are never written, so working in place
    // needs no copy.
    for (int32_t y = first; y < image.height; y += 2) {
        // Row 0, when rebuilt, has no row above: it copies the row below.
        const int32_t above = y > 0 ? y - 1 : y + 1;
        if (above >= image.height) continue;
        const int32_t below = y + 1 < image.height ? y + 1 : above;
        uint8_t* d = image.row(y);
        const uint8_t *a = image.row(above), *b = image.row(below);
        if (!interpolate) std::memcpy(d, a, rb);
        else
            for (size_t i = 0; i < rb; ++i) d[i] = static_cast<uint8_t>((a[i] + b[i] + 1) >> 1);
    }
    return true;
}

}  // namespace orv
