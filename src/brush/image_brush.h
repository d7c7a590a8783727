// Image brushes: a small colour picture stamped in place of a single colour. The picture is
// sized to the brush, optionally turned, and copied into the pickup buffer before a dab; the
// dab then paints from the pickup, the picture's alpha shaping the coverage in image-brush
// mode. A strip of equal square frames (a brush array) lets the host animate the picture
// along a stroke.
//
// Every buffer here is process-wide and lives across pages; only the sizes are checked
// against the page's maxBrushSize B. A load that fails (unreadable file, a side of 0, a
// picture larger than B, memory) leaves the previous picture in place.
#pragma once
#include <cstdint>

#include "brush/brush_state.h"
#include "core/buffer.h"
#include "core/page.h"
#include "imaging/image.h"
#include "imaging/rotate.h"

namespace orv {

// A packed RGBA64 picture (four 16-bit channels per pixel, rows width x 4 values apart).
struct Rgba64Picture {
    Buffer<uint16_t> px;
    int32_t width = 0, height = 0;

    bool empty() const noexcept { return !px || width <= 0 || height <= 0; }
    // width x height pixels, content not set; throws std::bad_alloc, leaving the picture empty.
    void allocate(int32_t w, int32_t h);
    void release() noexcept;
    uint16_t* row(int32_t y) noexcept { return px.data() + static_cast<size_t>(y) * width * 4; }
    const uint16_t* row(int32_t y) const noexcept { return px.data() + static_cast<size_t>(y) * width * 4; }
};

struct ImageBrushState {
    Rgba64Picture image;         // the picture as loaded or made
    Rgba64Picture sized;         // the picture at S x S, S the brush size when last sized
    uint64_t imageVersion = 0;   // changes whenever image changes
    uint64_t sizedFrom = 0;      // imageVersion the sized picture was made from (0: none)
    RgbaImage rotationSource;    // sized as RGBA32, the input of every turn
    TurnSource turnSource;       // rotationSource made ready to turn, once per preparation
    RgbaImage rotated;           // the turned picture, RGBA32
    bool rotationPrepared = false;  // rotationSource holds the current sized picture
    Rgba64Picture array;         // the strip of frames: frame edge = height, width / height frames
};

// ---- Making the picture -------------------------------------------------------------------

// The image file at path (any format the readers know), converted 8 to 16 bits (v << 8).
// Ignored unless both sides are 1..B.
void loadImageBrush(ImageBrushState& st, const PageGeometry& page, const char* path);
// A packed RGBA32 host buffer of width x height; ignored unless rgba is given and both sides are 1..B.
void loadImageBrushRGBA32(ImageBrushState& st, const PageGeometry& page, const uint8_t* rgba, int32_t width,
                          int32_t height);
// A strip of frames from an image file: its height (1..B) is the frame edge, its width holds
// trunc(width / height) frames (columns past the last whole frame are unused). The picture
// becomes frame 0. Ignored when the file cannot be read, the height is out of range or the
// strip holds no whole frame.
void loadImageBrushArray(ImageBrushState& st, const PageGeometry& page, const char* path);
// Frame trunc(frameCount x position) into the picture. Refused for a position outside
// [0, 1) or not a number, without a strip, or when the picture is not frame-sized.
void copyFromImageBrushArray(ImageBrushState& st, float position);
// An S x S picture (S = brush size, 1..B) of (r, g, b) x 257 with alpha 65535.
void fillImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b, uint8_t r, uint8_t g,
                    uint8_t bl);
// Recolours the picture to (r, g, b) x 257 keeping its alpha; without a picture first makes an
// S x S one of all 65535.
void colorImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b, uint8_t r, uint8_t g,
                     uint8_t bl);
// The top-left S x S pixels of the pickup buffer become the picture.
void copyToImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushState& brush);

// ---- Using it -----------------------------------------------------------------------------

// Sizes the picture to S x S: copied when it already is S x S, otherwise resampled (shrunk
// by area averaging when both sides are larger than S, else enlarged smoothly). Always
// clears rotationPrepared. Nothing without a picture or with S outside 1..B.
void sizeImageBrush(ImageBrushState& st, const PageGeometry& page, const BrushSettings& b);
// Sizes the picture, then blends it into the S x S pickup with d = trunc(mix x 2.559)
// (mix limited to 0..100): d = 0 copies it; otherwise X = (d X + (255 - d) Y) >> 8 per
// channel, X the pickup and Y the picture.
void copyFromImageBrush(ImageBrushState& st, const PageGeometry& page, BrushState& brush, int32_t mix);
// Turns the sized picture by degrees (positive: counter-clockwise as displayed) about its
// centre into the rotated picture, alpha turned with the colour. Nothing without a sized picture.
void rotateImageBrush(ImageBrushState& st, int32_t degrees);
// Blends the rotated picture into the pickup: Y = 8-bit channel x 256; d = 0 gives X = Y,
// otherwise X = (Y (255 - d) + X d) >> 8. Nothing unless the rotation is prepared and the
// rotated picture is S x S for the current brush size.
void copyFromImageBrushRotate(ImageBrushState& st, const PageGeometry& page, BrushState& brush, int32_t mix);
// Writes the picture as an RGBA PNG (8 bits per channel, 2834 pixels per metre). False when
// there is no picture or the file cannot be written; a failed write leaves no file behind.
bool saveImageBrush(const ImageBrushState& st, const char* path);

// The page changed (made, re-sized or deleted): the sized and turned pictures, made for the
// old page's brush limit, are dropped and made again on demand. The picture and the strip stay.
void dropSizedImageBrush(ImageBrushState& st) noexcept;

}  // namespace orv
