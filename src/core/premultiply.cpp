#include "core/premultiply.h"

namespace orv {

namespace {

// Applies f to the colour channels of every pixel whose alpha is not 0 and not `skip`.
template <class T, class F>
void eachColourChannel(T* px, size_t count, uint32_t skip, F&& f) noexcept {
    if (!px) return;
    for (T* p = px; p < px + count * 4; p += 4) {
        const uint32_t a = p[3];
        if (a == 0 || a == skip) continue;
        for (int i = 0; i < 3; ++i) p[i] = f(p[i], a);
    }
}

// An alpha no pixel carries: nothing but alpha 0 is skipped.
constexpr uint32_t kSkipNone = 0x10000;

}  // namespace

void premultiplyRGBA32(uint8_t* px, size_t count) noexcept { eachColourChannel(px, count, 255, premultiplied8); }
void unpremultiplyRGBA32(uint8_t* px, size_t count) noexcept { eachColourChannel(px, count, 255, unpremultiplied8); }
void unpremultiplyRGBA32WithOpaque(uint8_t* px, size_t count) noexcept {
    eachColourChannel(px, count, kSkipNone, unpremultiplied8);
}
void premultiplyRGBA64(uint16_t* px, size_t count) noexcept { eachColourChannel(px, count, 65535, premultiplied16); }
void unpremultiplyRGBA64(uint16_t* px, size_t count) noexcept { eachColourChannel(px, count, kSkipNone, unpremultiplied16); }

}  // namespace orv
