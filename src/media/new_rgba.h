// The loaded-image buffer: creation, replacement and the accessors the host reads it with.
#pragma once
#include <cstdint>

#include "core/page.h"
#include "imaging/image.h"
#include "media/media_state.h"

namespace orv {

// Frees any previous buffer, sets the size, then allocates width x height x 4 zero bytes.
// A failed allocation leaves the size set and no buffer, and raises the "CreateNewRGBA
// Excpt" step failure.
void createNewRGBA(MediaState& m, int32_t width, int32_t height);
// Replaces the buffer with a decoded image (no copy).
void replaceNewRGBA(MediaState& m, RgbaImage&& img);
// Frees the pixels; the size stays.
void deleteNewRGBA(MediaState& m) noexcept;

// Copies width x height x 4 bytes; nothing without a buffer or destination.
void getNewRGBA32(const MediaState& m, uint8_t* dst);
// Red, green, blue of each pixel as packed RGB24 rows.
void getNewRGBA24(const MediaState& m, uint8_t* dst);
// The image scaled to width x height (decimated when both sides shrink, else smoothly
// resized) as RGB24.
void getResizedNewRGBA24(const MediaState& m, uint8_t* dst, int32_t width, int32_t height);
// True when any pixel's alpha is below 255.
bool isNewRGBATransparent(const MediaState& m) noexcept;
// Loads the buffer into the page's current layer at (0, 0), weighted by the selection.
void setInNewRGBA(Page& page, const MediaState& m);

}  // namespace orv
