// The run-length line codes (the byte formats are persisted, so they are fixed):
//
//   RGBA line: 5-byte records (count 1..255, red, green, blue, alpha high bytes)
//   gray line: 2-byte records (count 1..255, value high byte)
//
// No header, no literal records, no end marker: the reader knows the line length. Runs
// longer than 255 are split into records of 255 and a remainder. Decoding writes each byte
// b as b << 8, so 8 bits per channel survive.
#pragma once
#include <cstddef>
#include <cstdint>

namespace orv {

inline constexpr size_t kRgbaRecordBytes = 5;
inline constexpr size_t kGrayRecordBytes = 2;

// Encode count values into dst (at least record-size x count bytes); returns the bytes
// written, 0 for null buffers or an empty line.
size_t rleEncodeRGBA(const uint16_t* src, uint8_t* dst, size_t count) noexcept;
size_t rleEncodeGray(const uint16_t* src, uint8_t* dst, size_t count) noexcept;
// Decode records from srcBytes bytes of src into count values; returns the values written.
// A record running past the line is cut at its end, a record of count 0 writes nothing, and
// reading stops at srcBytes: neither buffer is passed whatever the bytes say. Records that
// do not cover the whole line write nothing (0): a damaged code never half-replaces a line.
size_t rleDecodeRGBA(const uint8_t* src, size_t srcBytes, uint16_t* dst, size_t count) noexcept;
size_t rleDecodeGray(const uint8_t* src, size_t srcBytes, uint16_t* dst, size_t count) noexcept;

}  // namespace orv
