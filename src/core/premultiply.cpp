#include "core/premultiply.h"

namespace orv {

namespace {

// Applies f to the colour channels of every pixel whose alpha is neither 0 nor `full`.
template <class T, class F>
void eachColourChannel(T* px, size_t count, uint32_t full, F&& f) noexcept {
    if (!px) return;
    for (T* p = px; p < px + count * 4; p += 4) {
        const uint32_t a = p[3];
        if (a == 0 || a == full) continue;
        for (int i = 0; i < 3; ++i) p[i] = f(p[i], a);
    }
}

}  // namespace

void premultiplyRGBA32(uint8_t* px, size_t count) noexcept { eachColourChannel(px, count, 255, premultiplied8); }
void unpremultiplyRGBA32(uint8_t* px, size_t count) noexcept { eachColourChannel(px, count, 255, unpremultiplied8); }
void premultiplyRGBA64(uint16_t* px, size_t count) noexcept { eachColourChannel(px, count, 65535, premultiplied16); }
void unpremultiplyRGBA64(uint16_t* px, size_t count) noexcept { eachColourChannel(px, count, 65535, unpremultiplied16); }

}  // namespace orv
