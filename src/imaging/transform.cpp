#include "imaging/transform.h"

#include <opencv2/imgproc.hpp>

#include "imaging/scratch_plane.h"

#include <algorithm>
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

// A map computed on demand: the output rows in chunks of about 256K pixels; each chunk's
// positions are computed over the row bands, then the chunk is sampled (the sampler reads
// each position alone, so chunks give the bytes of one whole map). The two steps take
// turns rather than overlap, so the sampler's own threads never compete with the bands.
bool remapOnDemand(const View8& src, const View8& out, const CoordMap& map, EdgeMode edge, uint32_t bg) {
    const Color8 c = Color8::fromWord(bg);
    const size_t w = static_cast<size_t>(out.width);
    const int32_t chunk = std::min(out.height, static_cast<int32_t>(std::max<size_t>(1, (size_t{1} << 18) / w)));
    const int bands = bandsFor(int64_t{out.width} * out.height, chunk);
    try {
        const ScratchPlane<float> xy(static_cast<size_t>(chunk) * w * 2);
        const cv::Mat from = matOf(src);
        const cv::Mat whole = matOf(out);
        for (int32_t y0 = 0; y0 < out.height; y0 += chunk) {
            const int32_t y1 = std::min(y0 + chunk, out.height);
            runRowBands(RowBands{y1 - y0, 1, bands}, [&](int, int32_t first, int32_t last) {
                for (int32_t y = first; y < last; ++y) map.rows(y0 + y, xy.get() + static_cast<size_t>(y) * w * 2);
            });
            const cv::Mat part(y1 - y0, out.width, CV_32FC2, xy.get());
            cv::Mat dst = whole.rowRange(y0, y1);
            cv::remap(from, dst, part, cv::noArray(), cv::INTER_LINEAR, borderOf(edge), cv::Scalar(c.r, c.g, c.b, c.a));
            if (dst.data != whole.ptr(y0)) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const cv::Exception&) {
        return false;
    }
    return true;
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
