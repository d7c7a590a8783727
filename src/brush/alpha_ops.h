// Alpha operations on layers and on host RGBA32 / RGBA64 buffers, and the host-buffer forms
// of the premultiply helpers. Host buffers are packed: rows of width x 4 bytes (or channels).
#pragma once
#include <cstdint>

#include "core/page.h"

namespace orv {

void invertLayerAlpha(Page& page, int layer);                              // A = 65535 - A
void invertAlphaRGBA32(const PageGeometry& page, uint8_t* buf);               // page-sized, A = 255 - A
void setLayerAlpha(Page& page, int layer, int32_t value);                  // A = low 16 bits of value
void normalizeLayerAlpha(Page& page, int layer);                           // A = (opacity A) >> 8, opacity 256
void setColorAlpha(Page& page, int32_t r, int32_t g, int32_t b);          // current layer, A < 256
void setColorAlphaRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
void setColorRGBABuf(uint8_t* buf, int32_t w, int32_t h, int32_t r, int32_t g, int32_t b);
void setAlphaFromRGBAImageColor(const PageGeometry& page, uint8_t* buf, int32_t r, int32_t g, int32_t b);
// A w x h host buffer to premultiplied colour and back (core/premultiply.h); a null buffer
// or a size of 0 or less does nothing.
void premultiplyHostRGBA32(uint8_t* buf, int32_t w, int32_t h);
void unpremultiplyHostRGBA32(uint8_t* buf, int32_t w, int32_t h);
void premultiplyHostRGBA64(uint16_t* px, int32_t w, int32_t h);
void unpremultiplyHostRGBA64(uint16_t* px, int32_t w, int32_t h);
// A page-sized RGBA32 buffer back to straight colour, only when flag is set.
void unpremultiplyRGBA32ForAlphaComp(const PageGeometry& page, int32_t flag, uint8_t* buf);

}  // namespace orv
