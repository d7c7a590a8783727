/*
 * Checks and plays a paint script's page records on the engine. Each record's text values are
 * parsed as whole numbers within fixed ranges and passed to the matching engine call. Resize, Crop
 * and Rotate change every layer's size, so after the engine call setPageSize checks the engine's
 * last error, resizes the page and view, and updates the caller's PageSize. playGeometryRecord
 * clears the last error first, so the check sees only this record's failure. A keyword that is not
 * one of the first five falls through to the Rotate branch, so callers test isGeometryRecord
 * before calling it.
 */
#include "geometry_records.h"

#include <cmath>
#include <cstdlib>

#include "orvcore.h"

namespace orvpaint {

namespace {

// Bounds every coordinate to ±1e6, which keeps the values well inside int32_t when they are cast.
constexpr double kMaxCoord = 1e6;

// Prefixes a message with the record's script line, as in "12: Crop needs ...".
std::string at(const Record& r, const std::string& what) { return std::to_string(r.line) + ": " + what; }

// The value line i as a whole number within [lo, hi].
bool whole(const Record& r, size_t i, double lo, double hi, int32_t& out) {
    const std::string& s = r.text[i];
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // strtod also accepts forms such as "2.0e1" (20) or "12.0", which count as whole. "12.5", an
    // empty value and trailing text all fail.
    if (s.empty() || *end != '\0' || v != std::floor(v) || v < lo || v > hi) return false;
    out = static_cast<int32_t>(v);
    return true;
}

bool wholes(const Record& r, size_t from, size_t count, double lo, double hi, int32_t* out) {
    for (size_t i = 0; i < count; ++i)
        if (!whole(r, from + i, lo, hi, out[i])) return false;
    return true;
}

// The page takes its new size after an operation that changed every layer's size.
bool setPageSize(const Record& r, PageSize& page, int32_t w, int32_t h, int32_t maxBrush, std::string& error) {
    // The engine marks a failure with "Excpt" in its last error text. This test works only because
    // playGeometryRecord cleared that text before the operation.
    if (std::string(ORV_GetLastError()).find("Excpt") != std::string::npos) {
        error = at(r, r.keyword + " failed: " + ORV_GetLastError());
        return false;
    }
    ORV_NewSize(nullptr, w, h, maxBrush, 0);
    ORV_SetViewSize(w, h);
    page = {w, h};
    return true;
}

}  // namespace

bool isGeometryRecord(const std::string& k) {
    return k == "Text" || k == "Gradient" || k == "Fill" || k == "Resize" || k == "Crop" || k == "Rotate";
}

bool playGeometryRecord(const Record& r, PageSize& page, int32_t maxBrush, std::string& error) {
    const std::string& k = r.keyword;
    ORV_SetLastError("");
    if (k == "Text") {
        int32_t v[5];
        // Record order is x, y, red, green, blue, and then the text at index 5. The text is passed
        // unchecked.
        if (!wholes(r, 0, 2, -kMaxCoord, kMaxCoord, v) || !wholes(r, 2, 3, 0, 255, v + 2)) {
            error = at(r, "Text needs x, y, red, green, blue 0..255 and the text");
            return false;
        }
        // A static local, so the font is chosen on the first Text record of the process and never
        // again.
        static const bool chosen = ORV_ChooseFont() != 0;  // the font ORV_FONT names, once
        (void)chosen;
        ORV_IPLAllocSrcBuffer32();
        // The engine takes the colour before the position, the reverse of the record's order.
        ORV_IPLText(v[2], v[3], v[4], v[0], v[1], 0, 0, 0, 0, r.text[5].c_str(), 0);
        ORV_IPLFreeSrcBuffer32();
        return true;
    }
    if (k == "Gradient") {
        int32_t v[17];
        // Values 0..11 are four red, green, blue triples. Value 12 is the count 0..4, values
        // 13..16 are x1, y1, x2, y2, and index 17 is the kind passed as text.
        if (!wholes(r, 0, 12, 0, 255, v) || !whole(r, 12, 0, 4, v[12]) || !wholes(r, 13, 4, -kMaxCoord, kMaxCoord, v + 13)) {
            error = at(r, "Gradient needs four colours as red, green, blue 0..255, a count 0..4, x1, y1, x2, y2 and a kind");
            return false;
        }
        ORV_IPLGradient(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14],
                        v[15], v[16], r.text[17].c_str());
        return true;
    }
    if (k == "Fill") {
        int32_t v[6];
        // x, y, colour, and then a tolerance 0..50000 at index 5 and the mode text at index 6.
        if (!wholes(r, 0, 2, -kMaxCoord, kMaxCoord, v) || !wholes(r, 2, 3, 0, 255, v + 2) || !whole(r, 5, 0, 50000, v[5])) {
            error = at(r, "Fill needs x, y, red, green, blue 0..255, a tolerance 0..50000 and a mode");
            return false;
        }
        ORV_IPLFloodFill(v[2], v[3], v[4], v[0], v[1], v[5], r.text[6].c_str());
        return true;
    }
    if (k == "Resize") {
        int32_t v[2];
        if (!wholes(r, 0, 2, 1, 10000, v)) {
            error = at(r, "Resize needs a width and a height 1..10000 and a filter name");
            return false;
        }
        // A false return does not say which cause applies, so the message names both the filter
        // and the engine's error.
        if (!ORV_IPLResize(v[0], v[1], r.text[2].c_str())) {
            error = at(r, "Resize failed: unknown filter '" + r.text[2] + "' or " + ORV_GetLastError());
            return false;
        }
        return setPageSize(r, page, v[0], v[1], maxBrush, error);
    }
    if (k == "Crop") {
        int32_t v[4];
        // The size is right minus left and bottom minus top. For example, 10, 20, 110, 70 gives
        // 100x50, and right equal to left is refused.
        if (!wholes(r, 0, 4, -kMaxCoord, kMaxCoord, v) || v[2] - v[0] < 1 || v[3] - v[1] < 1 || v[2] - v[0] > 10000 ||
            v[3] - v[1] > 10000) {
            error = at(r, "Crop needs left, top, right, bottom with a size of 1..10000 each way");
            return false;
        }
        ORV_IPLCrop(v[0], v[1], v[2], v[3]);
        return setPageSize(r, page, v[2] - v[0], v[3] - v[1], maxBrush, error);
    }
    // Rotate: Left or Right (quarter turns), FlipHorizontal or FlipVertical.
    const std::string& how = r.text[0];
    if (how == "Left") ORV_IPLRotateLeft();
    else if (how == "Right") ORV_IPLRotateRight();
    else if (how == "FlipHorizontal") ORV_IPLFlipHorizontal();
    else if (how == "FlipVertical") ORV_IPLFlipVertical();
    else {
        error = at(r, "Rotate needs Left, Right, FlipHorizontal or FlipVertical");
        return false;
    }
    // Quarter turns swap the sides, so 800x600 turned Left becomes 600x800. Flips keep the size
    // but still pass through setPageSize for its error check.
    const bool turned = how == "Left" || how == "Right";
    return setPageSize(r, page, turned ? page.height : page.width, turned ? page.width : page.height, maxBrush, error);
}

}  // namespace orvpaint
