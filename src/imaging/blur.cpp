// OpenCV does the separable blurs, the median, the bilateral filter, the morphology and the
// edge detector; the mean filters that OpenCV lacks are our own box sums over a float plane.
#include "imaging/blur.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace orv {
namespace {

cv::Mat matOf(const View8& v) {
    return cv::Mat(v.height, v.width, CV_8UC(v.bytesPerPixel), v.data, static_cast<size_t>(v.stride));
}

uint32_t channelsOf(const View8& v, uint32_t channels) noexcept {
    return channels & ((1u << v.bytesPerPixel) - 1u);
}

// Runs f(mat) on the image. With part of the channels chosen, the others are kept from a
// copy taken first; with all of them no copy is made (an OpenCV fault may then leave the
// image partly filtered: registry callers run on a copy). Faults become false.
template <class F>
bool runMasked(const View8& image, uint32_t channels, F&& f) {
    if (!image.valid()) return false;
    const uint32_t used = channelsOf(image, channels);
    if (used == 0) return true;
    const bool all = used == (1u << image.bytesPerPixel) - 1u;
    std::vector<uint8_t> before;
    try {
        if (!all) {
            const size_t rowBytes = static_cast<size_t>(image.width) * image.bytesPerPixel;
            before.resize(rowBytes * image.height);
            for (int32_t y = 0; y < image.height; ++y) std::memcpy(&before[rowBytes * y], image.row(y), rowBytes);
        }
        cv::Mat m = matOf(image);
        f(m);
    } catch (const std::bad_alloc&) {
        if (!before.empty()) keepOtherChannels(image, before.data(), 0);
        return false;
    } catch (const cv::Exception&) {
        if (!before.empty()) keepOtherChannels(image, before.data(), 0);
        return false;
    }
    if (!all) keepOtherChannels(image, before.data(), used);
    return true;
}

constexpr int kBorder = cv::BORDER_REPLICATE;

// A radius beyond the image's longer side reaches nothing more: bounded there, so a wild
// value costs no more than the image.
int32_t boundRadius(const View8& v, int32_t radius) noexcept { return std::min(radius, std::max(v.width, v.height)); }

// The k x k square of a box or rank filter, reduced to one pixel across an image one pixel
// thin: with edges repeated, every row of a one-row image's window is that row (every column
// of a one-column image's), so the square's mean, maximum or minimum is its line's. The
// bytes are the same; the cost of a tall window over a single row is not.
cv::Size squareOn(const cv::Mat& m, int k) noexcept { return cv::Size(m.cols == 1 ? 1 : k, m.rows == 1 ? 1 : k); }

// Above this sigma the Gaussian is three box passes (its widths from the sigma), which cost
// the same for any size; below it OpenCV's exact kernel.
constexpr double kBoxGaussSigma = 12.0;

// Per-channel sum of g(v) over the square, then h(sum, n) per pixel; g and h in float.
template <class G, class Hf>
bool meanFilter(const View8& image, int32_t radius, uint32_t channels, G g, Hf h) {
    if (radius <= 0) return image.valid();
    radius = boundRadius(image, radius);
    return runMasked(image, channels, [&](cv::Mat& m) {
        float lut[256];
        for (int i = 0; i < 256; ++i) lut[i] = g(static_cast<float>(i));
        cv::Mat f(m.rows, m.cols, CV_32FC(m.channels()));
        for (int y = 0; y < m.rows; ++y) {
            const uint8_t* s = m.ptr<uint8_t>(y);
            float* d = f.ptr<float>(y);
            for (int i = 0; i < m.cols * m.channels(); ++i) d[i] = lut[s[i]];
        }
        const int k = 2 * radius + 1;
        cv::boxFilter(f, f, -1, cv::Size(k, k), cv::Point(-1, -1), true, kBorder);
        for (int y = 0; y < m.rows; ++y) {
            uint8_t* d = m.ptr<uint8_t>(y);
            const float* s = f.ptr<float>(y);
            for (int i = 0; i < m.cols * m.channels(); ++i) {
                const float v = std::nearbyint(h(s[i]));
                d[i] = static_cast<uint8_t>(v < 0.f ? 0.f : v > 255.f ? 255.f : v);
            }
        }
    });
}

}  // namespace

void keepOtherChannels(const View8& image, const uint8_t* before, uint32_t channels) noexcept {
    const int32_t bpp = image.bytesPerPixel;
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* d = image.row(y);
        const uint8_t* s = before + static_cast<size_t>(y) * image.width * bpp;
        for (int32_t x = 0; x < image.width * bpp; ++x)
            if (!(channels >> (x % bpp) & 1u)) d[x] = s[x];
    }
}

bool gaussianBlur(const View8& image, double sigma, uint32_t channels) {
    if (!(sigma > 0)) return image.valid();
    sigma = std::min(sigma, double(std::max(image.width, image.height)));
    if (sigma <= kBoxGaussSigma)
        return runMasked(image, channels, [&](cv::Mat& m) { cv::GaussianBlur(m, m, cv::Size(), sigma, sigma, kBorder); });
    // Three boxes of widths wl (and wl + 2 for the first m passes) give variance sigma^2.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int wl = static_cast<int>(ideal);
    if (wl % 2 == 0) --wl;
    const int wu = wl + 2;
    const int mPasses = static_cast<int>(std::lround((12 * sigma * sigma - 3.0 * wl * wl - 12.0 * wl - 9) / (-4.0 * wl - 4)));
    return runMasked(image, channels, [&](cv::Mat& m) {
        for (int i = 0; i < 3; ++i) {
            const int k = i < mPasses ? wl : wu;
            cv::blur(m, m, squareOn(m, k), cv::Point(-1, -1), kBorder);
        }
    });
}

bool boxBlur(const View8& image, int32_t radius, uint32_t channels) {
    if (radius <= 0) return image.valid();
    radius = boundRadius(image, radius);
    const int k = 2 * radius + 1;
    return runMasked(image, channels, [&](cv::Mat& m) { cv::blur(m, m, squareOn(m, k), cv::Point(-1, -1), kBorder); });
}

// Runs an out-of-place filter with a vertical reach of `reach` rows over the image in place,
// band by band: each band of rows is filtered from a small copy holding the band and its
// original neighbour rows, so no page-sized buffer is made (a fresh large buffer costs more
// in page faults than a small filter does in arithmetic). f(in, out) filters a whole Mat.
template <class F>
void inBands(cv::Mat& m, int32_t reach, F&& f) {
    const int32_t band = std::max(64, 2 * reach);
    const size_t rowBytes = m.cols * m.elemSize();
    cv::Mat in, out;
    // The original rows just above the next band, overwritten by the band before it.
    cv::Mat above(reach, m.cols, m.type());
    for (int32_t y0 = 0; y0 < m.rows; y0 += band) {
        const int32_t y1 = std::min(y0 + band, m.rows);
        const int32_t top = std::min(reach, y0), bottom = std::min(reach, m.rows - y1);
        in.create(top + (y1 - y0) + bottom, m.cols, m.type());
        for (int32_t i = 0; i < top; ++i) std::memcpy(in.ptr(i), above.ptr(reach - top + i), rowBytes);
        for (int32_t y = y0; y < y1 + bottom; ++y) std::memcpy(in.ptr(top + y - y0), m.ptr(y), rowBytes);
        for (int32_t i = 0; i < reach && y1 - 1 - i >= y0; ++i)
            std::memcpy(above.ptr(reach - 1 - i), m.ptr(y1 - 1 - i), rowBytes);
        f(in, out);
        for (int32_t y = y0; y < y1; ++y) std::memcpy(m.ptr(y), out.ptr(top + y - y0), rowBytes);
    }
}

bool medianFilter(const View8& image, int32_t radius, uint32_t channels) {
    if (radius <= 0) return image.valid();
    radius = boundRadius(image, radius);
    return runMasked(image, channels, [&](cv::Mat& m) {
        // OpenCV's median repeats the edge pixels, as every filter here does; a band's
        // cut edges have their real neighbours in the copy.
        inBands(m, radius, [&](const cv::Mat& in, cv::Mat& out) { cv::medianBlur(in, out, 2 * radius + 1); });
    });
}

bool rankFilter(const View8& image, int32_t radius, bool maximum, uint32_t channels) {
    if (radius <= 0) return image.valid();
    radius = boundRadius(image, radius);
    const int k = 2 * radius + 1;
    return runMasked(image, channels, [&](cv::Mat& m) {
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, squareOn(m, k));
        if (maximum) cv::dilate(m, m, kernel, cv::Point(-1, -1), 1, kBorder);
        else cv::erode(m, m, kernel, cv::Point(-1, -1), 1, kBorder);
    });
}

bool midpointFilter(const View8& image, int32_t radius, uint32_t channels) {
    if (radius <= 0) return image.valid();
    radius = boundRadius(image, radius);
    const int k = 2 * radius + 1;
    return runMasked(image, channels, [&](cv::Mat& m) {
        const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_RECT, squareOn(m, k));
        cv::Mat hi, lo;
        cv::dilate(m, hi, kernel, cv::Point(-1, -1), 1, kBorder);
        cv::erode(m, lo, kernel, cv::Point(-1, -1), 1, kBorder);
        for (int y = 0; y < m.rows; ++y) {
            uint8_t* d = m.ptr<uint8_t>(y);
            const uint8_t *a = hi.ptr<uint8_t>(y), *b = lo.ptr<uint8_t>(y);
            for (int i = 0; i < m.cols * m.channels(); ++i) d[i] = static_cast<uint8_t>((a[i] + b[i]) >> 1);
        }
    });
}

bool geometricMeanFilter(const View8& image, int32_t radius, uint32_t channels) {
    return meanFilter(
        image, radius, channels, [](float v) { return std::log(v + 1.f); }, [](float s) { return std::exp(s) - 1.f; });
}

bool harmonicMeanFilter(const View8& image, int32_t radius, uint32_t channels) {
    return meanFilter(
        image, radius, channels, [](float v) { return 1.f / (v + 1.f); }, [](float s) { return 1.f / s - 1.f; });
}

bool bilateralFilter(const View8& image, int32_t radius, double sigmaColour) {
    if (!image.valid() || image.bytesPerPixel == 4) return false;
    if (radius <= 0) return true;
    return runMasked(image, kAllChannels, [&](cv::Mat& m) {
        cv::Mat out;
        cv::bilateralFilter(m, out, 2 * radius + 1, sigmaColour, radius, kBorder);
        out.copyTo(m);
    });
}

bool cannyEdges(const uint8_t* grey, uint8_t* edges, int32_t w, int32_t h, double low, double high) {
    if (!grey || !edges || w <= 0 || h <= 0) return false;
    try {
        const cv::Mat in(h, w, CV_8UC1, const_cast<uint8_t*>(grey));
        cv::Mat out(h, w, CV_8UC1, edges);
        cv::Canny(in, out, low, high, 3, true);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const cv::Exception&) {
        return false;
    }
    return true;
}

}  // namespace orv
