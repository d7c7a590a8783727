/*
 * Loads and drives the engine's image brushes. selectImageBrush checks a SelectImageBrush record,
 * decodes the picture once only to learn its size, and loads it as a single picture or as a strip
 * of frames. applyImageBrush turns image-brush mode on or off from the choice. imageBrushDab,
 * called before each dab, advances the choice's dab counter to pick the frame and the angle copied
 * into the pickup. demoImageBrushPath draws a four-frame leaf strip into a temporary PNG once per
 * process and removes it at exit.
 */
#include "image_brush_records.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "orvcore.h"

namespace orvpaint {

namespace {

std::string at(const Record& r, const std::string& what) { return std::to_string(r.line) + ": " + what; }

bool wholeNumber(const std::string& s, double lo, double hi, int32_t& v) {
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    // Fails on text with no number, on trailing characters, on fractions, and on NaN, which fails
    // the negated range test.
    if (end == s.c_str() || *end || !(d >= lo && d <= hi) || d != std::floor(d)) return false;
    v = static_cast<int32_t>(d);
    return true;
}

// The picture's size as the engine reads it; false when it cannot be read.
bool imageSize(const std::string& path, int32_t& w, int32_t& h) {
    if (!ORV_ReadFromFile(path.c_str())) return false;
    w = ORV_GetNewRGBAWidth();
    h = ORV_GetNewRGBAHeight();
    // The decoded pixels are dropped at once. Only the width and height are kept.
    ORV_DeleteNewRGBA();
    return w > 0 && h > 0;
}

}  // namespace

bool selectImageBrush(const Record& r, int32_t maxBrush, ImageBrushChoice& out, std::string& error) {
    const std::string& path = r.text[0];
    ImageBrushChoice c;
    c.active = true;
    if (!wholeNumber(r.text[1], 0, 100000, c.frames) || !wholeNumber(r.text[2], -360, 360, c.turn)) {
        error = at(r, "SelectImageBrush needs an image file, a frame count 0.. and a turn per dab -360..360");
        return false;
    }
    // A frame count of 0 means a single picture, the same as 1.
    if (c.frames == 0) c.frames = 1;
    int32_t w = 0, h = 0;
    if (!imageSize(path, w, h)) {
        error = at(r, "cannot read image brush '" + path + "'");
        return false;
    }
    // A strip holds square frames side by side, so its width must be frames times its height. For
    // example, 128x32 splits into 4 frames, but 128x40 does not.
    if (c.frames > 1 && (w % c.frames != 0 || w / c.frames != h)) {
        error = at(r, "image brush '" + path + "' is " + std::to_string(w) + "x" + std::to_string(h) + ": it does not divide into " +
                          std::to_string(c.frames) + " square frames");
        return false;
    }
    // For a strip each frame is h wide, so only the height is compared. A single picture must fit
    // both ways.
    if (h > maxBrush || (c.frames == 1 && w > maxBrush)) {
        error = at(r, "image brush '" + path + "' is larger than " + std::to_string(maxBrush) + " pixels a side");
        return false;
    }
    if (c.frames > 1) ORV_LoadImageBrushArray(path.c_str());
    else ORV_LoadImageBrush(path.c_str());
    // out changes only on success, so a rejected record leaves the earlier choice in place.
    out = c;
    return true;
}

void applyImageBrush(const ImageBrushChoice& c) {
    ORV_SetImageBrushMode(c.active ? 1 : 0);
    if (!c.active) return;
    ORV_SetBlendStrength(256);  // paint from the pickup only
    ORV_SetBlendPrimaryColorStrength(0);
}

void imageBrushDab(ImageBrushChoice& c) {
    // Post-increment, so the first dab after a choice uses n = 0.
    const int32_t n = c.dabs++;
    // The frame is chosen by its centre as a fraction of the strip. With 4 frames, dabs 0..3 give
    // 0.125, 0.375, 0.625 and 0.875, and then the cycle repeats.
    if (c.frames > 1) ORV_CopyFromImageBrushArray((static_cast<float>(n % c.frames) + 0.5f) / static_cast<float>(c.frames));
    if (c.turn == 0) {
        ORV_CopyFromImageBrush(0);
        return;
    }
    ORV_SizeImageBrush();
    // The product is taken in 64 bits so a long stroke cannot overflow. With turn 30, dab 13 gives
    // 390 % 360 = 30. A negative turn gives a negative remainder, for example -390 % 360 = -30.
    ORV_RotateImageBrush(static_cast<int32_t>((static_cast<int64_t>(n) * c.turn) % 360));
    ORV_CopyFromImageBrushRotate(0);
}

namespace {

// Removes the demonstration picture when the program ends.
struct TempFile {
    std::string path;
    // Runs when the static below is destroyed at program end. An empty path removes nothing.
    ~TempFile() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

}  // namespace

const std::string& demoImageBrushPath() {
    // Initialised once by the lambda, so later calls return the same path without drawing again.
    static TempFile file = [] {
        const int e = 32, frames = 4;
        // A 128x32 RGBA strip of four 32-pixel frames, zeroed so it starts fully transparent.
        std::vector<uint8_t> rgba(static_cast<size_t>(e) * frames * e * 4, 0);
        for (int k = 0; k < frames; ++k)
            for (int y = 0; y < e; ++y)
                for (int x = 0; x < e; ++x) {
                    // A leaf: the area between two arcs, pointed at both ends, with a midrib.
                    const double u = (x + 0.5) / e - 0.5, v = (y + 0.5) / e - 0.5;
                    const double half = 0.22 * std::cos(u * 3.14159265);
                    const double edge = half - std::fabs(v + 0.08 * std::sin(u * 6.0));
                    if (std::fabs(u) > 0.46 || edge <= 0) continue;
                    // Rows span the whole strip, e times frames pixels wide. Frame k starts k
                    // times e pixels along the row.
                    uint8_t* p = &rgba[(static_cast<size_t>(y) * e * frames + k * e + x) * 4];
                    const bool rib = std::fabs(v + 0.08 * std::sin(u * 6.0)) < 0.02;
                    // Across frames 0..3, red rises from 60 to 195 and green falls from 150 to 90.
                    // The midrib adds 40 to both.
                    p[0] = static_cast<uint8_t>(60 + 45 * k + (rib ? 40 : 0));
                    p[1] = static_cast<uint8_t>(150 - 20 * k + (rib ? 40 : 0));
                    p[2] = static_cast<uint8_t>(40);
                    // Alpha fades to 0 over the outermost 0.03 of the leaf, giving a soft outline.
                    p[3] = static_cast<uint8_t>(edge > 0.03 ? 255 : edge / 0.03 * 255);
                }
        TempFile f;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
        // With no temporary directory the path stays empty.
        if (ec) return f;
        // The process id in the name keeps runs at the same time from sharing one file.
        const std::string path = (dir / ("orvpaint-leaf-" + std::to_string(getpid()) + ".png")).string();
        // The path is kept only when the write succeeds. A failed write therefore returns an empty
        // path and leaves nothing for the destructor to remove.
        if (ORV_WriteToFileRGBA32(rgba.data(), e * frames, e, path.c_str(), ".png", 72)) f.path = path;
        return f;
    }();
    return file.path;
}

}  // namespace orvpaint
