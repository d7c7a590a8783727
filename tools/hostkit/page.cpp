#include "page.h"

#include <algorithm>

#include "orvcore.h"

namespace hostkit {

bool readImageFile(const std::string& path, Image& image) {
    if (!ORV_ReadFromFile(path.c_str())) return false;
    image.width = ORV_GetNewRGBAWidth();
    image.height = ORV_GetNewRGBAHeight();
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 0);
    ORV_GetNewRGBA32(image.rgba.data());
    ORV_DeleteNewRGBA();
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
    const int64_t x1 = std::min<int64_t>(pw, x + image.width), y1 = std::min<int64_t>(ph, y + image.height);
    if (x1 <= x0 || y1 <= y0) return true;
    const uint8_t* src = image.rgba.data() + ((y0 - y) * image.width + (x0 - x)) * 4;
    ORV_LoadRGBA32Layer(src, image.width * 4, info.slot, static_cast<int32_t>(x0), static_cast<int32_t>(y0),
                        static_cast<int32_t>(x1 - x0), static_cast<int32_t>(y1 - y0), 0);
    return true;
}

}  // namespace hostkit
