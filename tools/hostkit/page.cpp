/*
 * Moves pictures between host memory and the engine's page through the engine's global calls.
 * readImageFile copies a picture out of the engine's loaded-image buffer and empties that buffer
 * on both paths after a successful read; putLayer makes a page slot anew and copies a host picture
 * into it, clipped to the page.
 */
#include "page.h"

#include <algorithm>
#include <new>

#include "orvcore.h"

namespace hostkit {

bool readImageFile(const std::string& path, Image& image) {
    if (!ORV_ReadFromFile(path.c_str())) return false;
    const int32_t w = ORV_GetNewRGBAWidth(), h = ORV_GetNewRGBAHeight();
    std::vector<uint8_t> rgba;
    try {
        // The size is computed in size_t so a large w * h * 4 cannot overflow 32 bits. A picture
        // too large for memory throws bad_alloc, which becomes false once the engine's buffer is
        // freed.
        rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        ORV_DeleteNewRGBA();
        return false;
    }
    ORV_GetNewRGBA32(rgba.data());
    ORV_DeleteNewRGBA();
    // image is assigned only here, so it stays untouched on every failure.
    image = Image{w, h, std::move(rgba)};
    return true;
}

bool putLayer(const LayerInfo& info, const Image& image, int64_t x, int64_t y, int32_t pw, int32_t ph,
              std::string& error) {
    if (!ORV_CreateLayer(info.slot, pw, ph)) {
        error = std::string("cannot make a layer: ") + ORV_GetLastError();
        return false;
    }
    ORV_SetLayerOptions(info.slot, info.visible, 0, info.opacity, info.mode.c_str());
    const int64_t x0 = std::max<int64_t>(0, x), y0 = std::max<int64_t>(0, y);
    // Intersects the picture with the page: a 100x50 picture at (-20, 10) on a 64x64 page gives x0
    // = 0, x1 = min(64, 80) = 64, y0 = 10, y1 = min(64, 60) = 60.
    const int64_t x1 = std::min<int64_t>(pw, x + image.width), y1 = std::min<int64_t>(ph, y + image.height);
    // A picture wholly off the page still leaves the layer made, with its options set.
    if (x1 <= x0 || y1 <= y0) return true;
    // Starts at the first visible pixel, (y0 - y) rows and (x0 - x) columns in (20 columns in the
    // example above); the row stride stays the full picture width.
    const uint8_t* src = image.rgba.data() + ((y0 - y) * image.width + (x0 - x)) * 4;
    ORV_LoadRGBA32Layer(src, image.width * 4, info.slot, static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                        static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0), 0);
    return true;
}

}  // namespace hostkit
