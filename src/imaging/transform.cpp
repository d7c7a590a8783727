#include "imaging/transform.h"

#include <opencv2/imgproc.hpp>

#include "imaging/scratch_plane.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

namespace orv {
namespace {

cv::Mat matOf(const View8& v) {
    return cv::Mat(v.height, v.width, CV_8UC(v.bytesPerPixel), v.data, static_cast<size_t>(v.stride));
}

int borderOf(EdgeMode e) noexcept {
    switch (e) {
        case EdgeMode::Clamp: return cv::BORDER_REPLICATE;
        case EdgeMode::Wrap: return cv::BORDER_WRAP;
        default: return cv::BORDER_CONSTANT;
    }
}

// A map computed on demand: the output rows in chunks of about 64K pixels, each chunk's map
// written into a buffer of the band's own and sampled at once (the sampler reads each
// position alone, so chunks give the bytes of one whole map); chunks split over the row
// bands.
bool remapOnDemand(const View8& src, const View8& out, const CoordMap& map, EdgeMode edge, uint32_t bg) {
    const Color8 c = Color8::fromWord(bg);
    const size_t w = static_cast<size_t>(out.width);
    const int32_t chunk = static_cast<int32_t>(std::max<size_t>(1, (size_t{1} << 16) / w));
    const int bands = bandsFor(int64_t{out.width} * out.height, out.height);
    std::vector<float> buffers;
    try {
        buffers.resize(static_cast<size_t>(bands) * static_cast<size_t>(std::min(chunk, out.height)) * w * 2);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const cv::Mat from = matOf(src);
    const cv::Mat whole = matOf(out);
    std::atomic<bool> failed{false};
    runRowBands(RowBands{out.height, chunk, bands}, [&](int band, int32_t first, int32_t last) {
        float* xy = buffers.data() + static_cast<size_t>(band) * static_cast<size_t>(std::min(chunk, out.height)) * w * 2;
        for (int32_t y0 = first; y0 < last && !failed; y0 += chunk) {
            const int32_t y1 = std::min(y0 + chunk, last);
            for (int32_t y = y0; y < y1; ++y) map.rows(y, xy + static_cast<size_t>(y - y0) * w * 2);
            try {
                const cv::Mat part(y1 - y0, out.width, CV_32FC2, xy);
                cv::Mat dst = whole.rowRange(y0, y1);
                cv::remap(from, dst, part, cv::noArray(), cv::INTER_LINEAR, borderOf(edge),
                          cv::Scalar(c.r, c.g, c.b, c.a));
                if (dst.data != whole.ptr(y0)) failed = true;
            } catch (...) {
                failed = true;
            }
        }
    });
    return !failed;
}

}  // namespace

bool remapImage(const View8& src, const View8& out, const CoordMap& map, EdgeMode edge, uint32_t bg) {
    if (!src.valid() || !out.valid() || src.bytesPerPixel != out.bytesPerPixel || src.width != out.width ||
        src.height != out.height || map.width != out.width || map.height != out.height)
        return false;
    if (map.onDemand()) return remapOnDemand(src, out, map, edge, bg);
    if (map.floats() < static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 2) return false;
    const Color8 c = Color8::fromWord(bg);
    const cv::Mat xy(out.height, out.width, CV_32FC2, map.xy.get());
    cv::Mat dst = matOf(out);
    try {
        cv::remap(matOf(src), dst, xy, cv::noArray(), cv::INTER_LINEAR, borderOf(edge),
                  cv::Scalar(c.r, c.g, c.b, c.a));
    } catch (const cv::Exception&) {
        return false;
    }
    return dst.data == out.data;  // never reallocated: same size and type
}

bool remapInPlace(const View8& image, const CoordMap& map, EdgeMode edge, uint32_t bg) {
    if (!image.valid()) return false;
    try {
        const size_t rowBytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.bytesPerPixel);
        const ScratchPlane<uint8_t> copy(rowBytes * static_cast<size_t>(image.height));
        const cv::Mat from(image.height, image.width, CV_8UC(image.bytesPerPixel), copy.get(), rowBytes);
        matOf(image).copyTo(from);
        return remapImage(View8::packed(copy.get(), image.width, image.height, image.bytesPerPixel), image, map,
                          edge, bg);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace orv
