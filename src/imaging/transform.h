// Coordinate transforms: an output image whose every pixel samples the source at the
// position an inverse coordinate map gives for it, bilinearly, with the edges handled by
// one of three modes. Distortions, warps and geometric script operations are each only a
// map function over this one sampler.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/pixel_views.h"
#include "core/row_bands.h"

namespace orv {

// What a position outside the source reads.
enum class EdgeMode : int32_t {
    Clamp = 0,       // the nearest edge pixel
    Wrap = 1,        // the image repeated
    Background = 2,  // the background colour
};

// A position at or beyond this magnitude is off every image: it reads the background under
// Background (and is what maps write for "nothing lands here").
inline constexpr float kOffImage = -1.0e7f;

// An inverse map: for output pixel (x, y), xy[2 (y w + x)] and xy[2 (y w + x) + 1] are the
// source position it samples (pixel centres at whole numbers). A map is either built whole
// (xy) or kept as its row function (rows), which the sampler runs a few rows at a time just
// before sampling them, so no page-sized map is ever held; both give the same positions.
struct CoordMap {
    int32_t width = 0, height = 0;
    std::unique_ptr<float[]> xy;  // 2 w h floats, left uninitialised until built
    // Writes the 2 w floats of row y into out; empty for a built map.
    std::function<void(int32_t y, float* out)> rows;

    size_t floats() const noexcept { return xy ? static_cast<size_t>(width) * static_cast<size_t>(height) * 2 : 0; }
    bool onDemand() const noexcept { return !xy && rows && width > 0 && height > 0; }

    // Fills the map with f(x, y, sx, sy) (sx, sy start as x, y) for every pixel, rows split
    // over the row bands; f must be safe to call from two threads.
    template <class F>
    static CoordMap build(int32_t width, int32_t height, const F& f);

    // The same positions, computed by the sampler row by row: f is kept (a copy; it must own
    // everything it reads, and be safe to call from two threads) instead of a page-sized map.
    template <class F>
    static CoordMap onRows(int32_t width, int32_t height, F f);
};

// Samples src through the map into out (views of the same size and form, not overlapping;
// the map covers out). False, touching nothing, for mismatched sizes or forms or a map that
// is too small. bg is the colour word (red bits 0..7 .. alpha 24..31) Background reads.
bool remapImage(const View8& src, const View8& out, const CoordMap& map, EdgeMode edge, uint32_t bg);
// The same in place, through a copy of the pixels.
bool remapInPlace(const View8& image, const CoordMap& map, EdgeMode edge, uint32_t bg);

namespace transform_detail {
// Row y of the map of f into p (2 width floats).
template <class F>
void mapRow(const F& f, int32_t width, int32_t y, float* p) {
    for (int32_t x = 0; x < width; ++x, p += 2) {
        double sx = x, sy = y;
        f(x, y, sx, sy);
        // NaN and far-off positions read nothing rather than a wrapped integer.
        const bool off = !(sx > -1.0e6 && sx < 1.0e6 && sy > -1.0e6 && sy < 1.0e6);
        p[0] = off ? kOffImage : static_cast<float>(sx);
        p[1] = off ? kOffImage : static_cast<float>(sy);
    }
}
}  // namespace transform_detail

template <class F>
CoordMap CoordMap::build(int32_t width, int32_t height, const F& f) {
    CoordMap m;
    if (width <= 0 || height <= 0) return m;
    m.width = width, m.height = height;
    m.xy = std::make_unique_for_overwrite<float[]>(static_cast<size_t>(width) * static_cast<size_t>(height) * 2);
    CoordMap* mp = &m;
    runRowBands(RowBands{height, 1, bandsFor(int64_t{width} * height, height)}, [&](int, int32_t first, int32_t last) {
        for (int32_t y = first; y < last; ++y)
            transform_detail::mapRow(f, width, y, mp->xy.get() + static_cast<size_t>(y) * static_cast<size_t>(width) * 2);
    });
    return m;
}

template <class F>
CoordMap CoordMap::onRows(int32_t width, int32_t height, F f) {
    CoordMap m;
    if (width <= 0 || height <= 0) return m;
    m.width = width, m.height = height;
    m.rows = [f = std::move(f), width](int32_t y, float* out) { transform_detail::mapRow(f, width, y, out); };
    return m;
}

}  // namespace orv
