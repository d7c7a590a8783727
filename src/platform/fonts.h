// Font lookup through the system's font configuration: a pattern such as
// "DejaVu Serif:bold:size=32" (or an empty one, the configured default) gives the font file
// that matches best, with its family, weight, slant and size.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace orv {

struct FontMatch {
    std::string file;      // the font file
    int32_t faceIndex = 0; // the face inside the file
    std::string family;
    int32_t pixelSize = 0; // from the pattern's pixel size or point size (at 96 dpi); 0 when neither
    int32_t weight = 400;  // 100 .. 900, 400 regular, 700 bold
    bool italic = false;
};

// The best match for the pattern; a pattern naming an unknown family falls back as the
// configuration does (to a similar or the default family). Empty only when the system has
// no usable font or the pattern cannot be parsed.
std::optional<FontMatch> matchFont(const std::string& pattern);

// The pattern that asks for a family (any, when empty), weight, slant and pixel size.
std::string fontPattern(const std::string& family, int32_t weight, bool italic, int32_t pixelSize);

}  // namespace orv
