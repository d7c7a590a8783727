/*
 * Manages the engine's single loaded-image buffer inside MediaState. The buffer is created zeroed,
 * replaced by a decoded image or freed. It is read back as RGBA32, as RGB24, as a resampled RGB24
 * copy, or loaded into the current layer. The readers do nothing when no pixels are present.
 */
#include "media/new_rgba.h"

#include <cstring>
#include <new>

#include "core/error_texts.h"
#include "core/last_error.h"
#include "core/pixel_transfer.h"
#include "imaging/resample.h"

namespace orv {

void createNewRGBA(MediaState& m, int32_t width, int32_t height) {
    // Freeing first keeps the old and new pixels from being held at the same time.
    deleteNewRGBA(m);
    RgbaImage& img = m.newRGBA.image;
    img.width = width;
    img.height = height;
    failAs(err::CreateNewRGBA, [&] { img.rgba.assign(checkedSize(width, height, 4), 0); });
}

void replaceNewRGBA(MediaState& m, RgbaImage&& img) { m.newRGBA.image = std::move(img); }

// Swapping with an empty vector releases the capacity, which clear would keep.
void deleteNewRGBA(MediaState& m) noexcept { std::vector<uint8_t>().swap(m.newRGBA.image.rgba); }

void getNewRGBA32(const MediaState& m, uint8_t* dst) {
    const NewRgbaBuffer& b = m.newRGBA;
    if (b.present() && dst) std::memcpy(dst, b.image.rgba.data(), b.image.rgba.size());
}

void getNewRGBA24(const MediaState& m, uint8_t* dst) {
    const NewRgbaBuffer& b = m.newRGBA;
    if (b.present() && dst) rgba32ToRGB24(dst, b.image.rgba.data(), b.width(), b.height());
}

void getResizedNewRGBA24(const MediaState& m, uint8_t* dst, int32_t width, int32_t height) {
    const NewRgbaBuffer& b = m.newRGBA;
    // dst must hold width x height x 3 bytes; a non-positive size writes nothing.
    if (!b.present() || !dst || width <= 0 || height <= 0) return;
    RgbaImage tmp;
    tmp.resize(width, height);
    if (!resampleImage(b.image.view(), tmp.view())) throw std::bad_alloc();
    rgba32ToRGB24(dst, tmp.rgba.data(), width, height);
}

bool isNewRGBATransparent(const MediaState& m) noexcept {
    const std::vector<uint8_t>& px = m.newRGBA.image.rgba;
    // Starting at index 3 and stepping by 4 visits each pixel's alpha; an empty buffer is never
    // transparent.
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i] < 255) return true;
    return false;
}

void setInNewRGBA(Page& page, const MediaState& m) {
    const NewRgbaBuffer& b = m.newRGBA;
    if (!b.present()) return;
    loadRGBA32(page, page.layers.currentLayer, {b.image.rgba.data(), b.width() * 4, 0, 0, b.width(), b.height(), true});
}

}  // namespace orv
