#include "imaging/transform.h"

#include <opencv2/imgproc.hpp>

#include <memory>
#include <new>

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

}  // namespace

bool remapImage(const View8& src, const View8& out, const CoordMap& map, EdgeMode edge, uint32_t bg) {
    if (!src.valid() || !out.valid() || src.bytesPerPixel != out.bytesPerPixel || src.width != out.width ||
        src.height != out.height || map.width != out.width || map.height != out.height ||
        map.floats() < static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 2)
        return false;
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
        const auto copy = std::make_unique_for_overwrite<uint8_t[]>(rowBytes * static_cast<size_t>(image.height));
        const cv::Mat from(image.height, image.width, CV_8UC(image.bytesPerPixel), copy.get(), rowBytes);
        matOf(image).copyTo(from);
        return remapImage(View8::packed(copy.get(), image.width, image.height, image.bytesPerPixel), image, map,
                          edge, bg);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace orv
