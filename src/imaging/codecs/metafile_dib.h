// Device-independent bitmaps as metafile records carry them: an info header, a palette and
// the bits, decoded through the BMP reader after their headers are checked against the bytes.
#pragma once
#include "imaging/codecs/byte_io.h"
#include "imaging/image.h"

namespace orv {

// True when a bitmap's info header is one the decoder may be handed: a known header size,
// 1 plane, a usual bit count, a palette of at most 256 entries (and no more than the bytes
// hold), and a pixel count the bytes can carry (uncompressed rows must fit in bitsAvailable;
// compressed ones may expand at most 4096 pixels per byte). Decoders allocate what a header
// claims before reading, so a few hostile bytes must not claim gigabytes.
bool dibLooksSound(ByteSpan info, size_t bitsAvailable);

// Decodes a bitmap given as its info header with palette (bmi) and its bits.
bool decodeDib(ByteSpan bmi, ByteSpan bits, RgbaImage& out);

// Decodes a packed bitmap (info header, palette and bits back to back, as Windows-metafile
// records hold them) after checking it with dibLooksSound.
bool decodePackedDib(ByteSpan dib, RgbaImage& out);

}  // namespace orv
