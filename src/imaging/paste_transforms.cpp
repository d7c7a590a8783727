/*
 * Scales, rotates and overlays packed RGBA images. Resizing and rotation run through OpenCV on
 * cv::Mat headers laid over the images' byte buffers. Each result is built in a fresh image and
 * moved into out only on success.
 */
#include "imaging/paste_transforms.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <opencv2/imgproc.hpp>

namespace orv {

namespace {

cv::Mat wrap(const RgbaImage& img) {
    // Wraps the buffer without copying it. The const_cast is there only because cv::Mat takes a
    // non-const pointer; every use here reads through it.
    return cv::Mat(img.height, img.width, CV_8UC4, const_cast<uint8_t*>(img.rgba.data()));
}

bool resizeWith(const RgbaImage& src, int32_t w, int32_t h, int interpolation, RgbaImage& out) {
    if (src.empty() || w < 1 || h < 1) return false;
    RgbaImage r;
    r.resize(w, h);
    // dst already has the requested size and type, so cv::resize writes into r's buffer instead of
    // allocating its own.
    cv::Mat dst(h, w, CV_8UC4, r.rgba.data());
    cv::resize(wrap(src), dst, dst.size(), 0, 0, interpolation);
    // The result is built in r and moved only at the end, so out may be src itself.
    out = std::move(r);
    return true;
}

}  // namespace

bool resizeNearest(const RgbaImage& src, int32_t w, int32_t h, RgbaImage& out) {
    return resizeWith(src, w, h, cv::INTER_NEAREST, out);
}
bool resizeBicubic(const RgbaImage& src, int32_t w, int32_t h, RgbaImage& out) {
    return resizeWith(src, w, h, cv::INTER_CUBIC, out);
}

PixelSize rotatedPixelSize(int32_t w, int32_t h, float radians) noexcept {
    if (w <= 0 || h <= 0) return {};
    double c = std::fabs(std::cos(double(radians))), s = std::fabs(std::sin(double(radians)));
    double rw = w * c + h * s, rh = w * s + h * c;
    // At 90 degrees the float cosine is about 4e-8, so a 100 x 50 image gives 50.000004. The 1e-4
    // tolerance makes that side 50, not 51.
    return {static_cast<int32_t>(std::ceil(rw - 1e-4)), static_cast<int32_t>(std::ceil(rh - 1e-4))};
}

bool rotateIntoCanvas(const RgbaImage& src, float radians, PixelSize canvas, int quality, RgbaImage& out) {
    if (src.empty() || canvas.width < 1 || canvas.height < 1) return false;
    RgbaImage r;
    r.resize(canvas.width, canvas.height);
    double degrees = double(radians) * 180.0 / 3.14159265358979323846;
    // OpenCV turns counter-clockwise for positive angles in its y-down frame.
    cv::Mat m = cv::getRotationMatrix2D(cv::Point2f((src.width - 1) * 0.5f, (src.height - 1) * 0.5f), -degrees, 1.0);
    // Rotation about the source centre keeps that point fixed. These shifts move it to the canvas
    // centre: a 100-wide source in a 120-wide canvas moves 49.5 to 59.5.
    m.at<double>(0, 2) += (canvas.width - src.width) * 0.5;
    m.at<double>(1, 2) += (canvas.height - src.height) * 0.5;
    int interpolation = quality >= 2 ? cv::INTER_CUBIC : quality == 1 ? cv::INTER_LINEAR : cv::INTER_NEAREST;
    cv::Mat dst(canvas.height, canvas.width, CV_8UC4, r.rgba.data());
    cv::warpAffine(wrap(src), dst, m, dst.size(), interpolation, cv::BORDER_CONSTANT, cv::Scalar(0, 0, 0, 0));
    out = std::move(r);
    return true;
}

bool overlayRgba(uint8_t* dst, int32_t dw, int32_t dh, const uint8_t* src, int32_t sw, int32_t sh, int32_t x, int32_t y,
                 bool blend) noexcept {
    if (!dst || !src || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return false;
    int32_t x0 = x < 0 ? 0 : x, y0 = y < 0 ? 0 : y;
    int64_t x1 = std::min<int64_t>(int64_t(x) + sw, dw), y1 = std::min<int64_t>(int64_t(y) + sh, dh);
    for (int64_t py = y0; py < y1; ++py) {
        const uint8_t* s = src + ((py - y) * int64_t(sw) + (x0 - x)) * 4;
        uint8_t* d = dst + (py * int64_t(dw) + x0) * 4;
        if (!blend) {
            if (x1 > x0) std::memcpy(d, s, size_t(x1 - x0) * 4);
            continue;
        }
        for (int64_t px = x0; px < x1; ++px, s += 4, d += 4) {
            uint32_t sa = s[3], da = d[3];
            // Opaque source, or a transparent destination, needs no mixing.
            if (sa == 255 || da == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            if (sa == 0) continue;
            // With sa 128 and da 255, dw8 is 127 and a is 255, so a source 200 over a destination
            // 0 gives (25600 + 127) / 255 = 100. a is at least 1 and at most 255 here.
            uint32_t dw8 = da * (255 - sa) / 255;  // the destination's remaining weight
            uint32_t a = sa + dw8;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>((s[c] * sa + d[c] * dw8 + a / 2) / a);
            d[3] = static_cast<uint8_t>(a);
        }
    }
    return true;
}

}  // namespace orv
