// Registry rows of the distortion and transform operations.
//
// Transforms (no script id) share two values: value 0 the edge mode (0 the nearest edge
// pixel, 1 wrapped, 2 the background; default 2) and value 1 the background colour word
// (red bits 0..7 .. alpha 24..31; default 0, transparent black). Their own values start at
// 3, in the order of the transform's parameters; a fractional parameter is given in
// thousandths. Offsets of a centre are pixels from the image centre.
//
// "Polygon Warp": values 3..10 the source corners and 11..18 the target corners (x, y
// pairs: bottom-left, top-left, top-right, bottom-right), value 1 the background colour
// word for the pixels outside the target corners. Fails, image untouched, for degenerate or
// folded corners.
//
// Geometric script operations keep the image's size and read positions outside it from the
// nearest edge pixel unless their wrap value asks for the image repeated.
#include "imaging/op_families.h"

#include "imaging/distort_maps.h"
#include "imaging/flips_seamless.h"
#include "imaging/rotate.h"
#include "imaging/warp.h"

namespace orv {
namespace {

using enum OpFamily;

int32_t val(const OpValues& v, int i) noexcept { return v.value(i, 0); }
double thousandths(const OpValues& v, int i) noexcept { return v.value(i, 0) / 1000.0; }
Centre centre(const OpValues& v, int i) noexcept { return {val(v, i), val(v, i + 1)}; }

bool transformed(const View8& image, const OpValues& v, const CoordMap& map) {
    const int32_t edge = v.value(0, 2);
    if (edge < 0 || edge > 2) return false;
    return remapInPlace(image, map, static_cast<EdgeMode>(edge), static_cast<uint32_t>(v.value(1, 0)));
}

bool scripted(const View8& image, const CoordMap& map, bool wrap) {
    return remapInPlace(image, map, wrap ? EdgeMode::Wrap : EdgeMode::Clamp, 0);
}


// 3: x radius, 4: y radius, 5, 6: centre offset, 7: style (0 bulge, else pinch).
bool ellipticalOp(const View8& image, const OpValues& v) {
    return transformed(image, v, ellipticalMap(image.width, image.height, val(v, 3), val(v, 4), centre(v, 5), val(v, 7)));
}
// 3: radius, 4, 5: centre offset.
bool lensOp(const View8& image, const OpValues& v) { return transformed(image, v, lensMap(image.width, image.height, val(v, 3), centre(v, 4))); }
// 3: scale, 4: x turbulence, 5: y turbulence (all thousandths).
bool marbleOp(const View8& image, const OpValues& v) {
    return transformed(image, v, marbleMap(image.width, image.height, thousandths(v, 3), thousandths(v, 4), thousandths(v, 5)));
}
// 3, 4: the shift; 5: style (0 wraps).
bool offsetOp(const View8& image, const OpValues& v) {
    return transformed(image, v, offsetMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 5)));
}
// 3: radius, 4: amount 0..100, 5, 6: centre offset.
bool pinchOp(const View8& image, const OpValues& v) {
    return transformed(image, v, pinchMap(image.width, image.height, val(v, 3), val(v, 4), centre(v, 5)));
}
// 3: radius, 4: wavelength, 5: amplitude, 6, 7: centre offset, 8: style.
bool rippleOp(const View8& image, const OpValues& v) {
    return transformed(image, v, rippleMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 5), centre(v, 6), val(v, 8)));
}
// 3: radius, 4: degrees, 5, 6: centre offset.
bool spinOp(const View8& image, const OpValues& v) {
    return transformed(image, v, spinMap(image.width, image.height, val(v, 3), val(v, 4), centre(v, 5)));
}
// 3: radius, 4: degrees, 5: waves, 6, 7: centre offset.
bool spinWaveOp(const View8& image, const OpValues& v) {
    return transformed(image, v, spinWaveMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 5), centre(v, 6)));
}
// 3: amplitude (thousandths), 4: wavelength, 5: style.
bool waveOp(const View8& image, const OpValues& v) {
    return transformed(image, v, waveMap(image.width, image.height, thousandths(v, 3), val(v, 4), val(v, 5)));
}
// 3: radius, 4: style.
bool wowOp(const View8& image, const OpValues& v) { return transformed(image, v, wowMap(image.width, image.height, val(v, 3), val(v, 4))); }
// 3: amplitude (thousandths), 4: ridges, 5: style.
bool zigZagOp(const View8& image, const OpValues& v) {
    return transformed(image, v, zigZagMap(image.width, image.height, thousandths(v, 3), val(v, 4), val(v, 5)));
}
// 3: reach in pixels, 4: seed.
bool randomScatterOp(const View8& image, const OpValues& v) {
    return transformed(image, v, randomMap(image.width, image.height, val(v, 3), static_cast<uint32_t>(val(v, 4))));
}

bool polygonWarpOp(const View8& image, const OpValues& v) {
    Quad s, t;
    for (int i = 0; i < 4; ++i) {
        s.x[i] = val(v, 3 + 2 * i), s.y[i] = val(v, 4 + 2 * i);
        t.x[i] = val(v, 11 + 2 * i), t.y[i] = val(v, 12 + 2 * i);
    }
    return polygonWarp(image, s, t, static_cast<uint32_t>(v.value(1, 0)));
}

bool horizontalFlipOp(const View8& image, const OpValues&) { return flipHorizontal(image), true; }
bool verticalFlipOp(const View8& image, const OpValues&) { return flipVertical(image), true; }

// 3: degrees, 4, 5: radii in % of the half sides (at least 1), 7: 1 wraps.
bool twirlOp(const View8& image, const OpValues& v) {
    return scripted(image, twirlMap(image.width, image.height, val(v, 3), v.value(4, 100), v.value(5, 100)), val(v, 7) == 1);
}
// 3, 4: amplitudes, 5, 6: waves across, 7, 8: phases (pixels), 9: 1 wraps.
bool sineOp(const View8& image, const OpValues& v) {
    return scripted(image, sineMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 5), val(v, 6), val(v, 7), val(v, 8)),
                    val(v, 9) == 1);
}
// 3, 4: the point, 5: segments (1 or less rolls the image by the point), 6: style.
bool kaleidoscopeOp(const View8& image, const OpValues& v) {
    return scripted(image, kaleidoscopeMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 5), val(v, 6)), true);
}
// 3: wavelength, 4: amplitude in tenths of a pixel, 6: degrees, 5: 1 wraps.
bool wavesOp(const View8& image, const OpValues& v) {
    return scripted(image, wavesMap(image.width, image.height, val(v, 3), val(v, 4), val(v, 6)), val(v, 5) == 1);
}
// 3: factor (500 is 1:1), 4, 5: centre in thousandths of the half sides, 7: 1 wraps.
bool zoomOp(const View8& image, const OpValues& v) {
    return scripted(image, zoomMap(image.width, image.height, v.value(3, 500), val(v, 4), val(v, 5)), val(v, 7) == 1);
}
// Value 3: degrees, positive clockwise as displayed. Value 4 is a percentage every caller
// passes as 100; it is accepted and does not change the result.
bool rotateOp(const View8& image, const OpValues& v) {
    rotateInPlace(image, v.value(3, 0));
    return true;
}
// 3: shift of the bottom row, 4: of the right column; wraps.
bool tiltOp(const View8& image, const OpValues& v) { return scripted(image, tiltMap(image.width, image.height, val(v, 3), val(v, 4)), true); }
// 3: seed, 4: count, 5: length, 6: degrees.
bool scratchOp(const View8& image, const OpValues& v) {
    return scripted(image, scratchMap(image.width, image.height, static_cast<uint32_t>(val(v, 3)), val(v, 4), val(v, 5), val(v, 6)), false);
}
// 3: columns - 1 in tenths, 4: rows - 1 in tenths.
bool dividerOp(const View8& image, const OpValues& v) {
    return scripted(image, dividerMap(image.width, image.height, val(v, 3), val(v, 4)), false);
}
// 3, 4: the block size.
bool carpetOp(const View8& image, const OpValues& v) {
    return scripted(image, carpetMap(image.width, image.height, val(v, 3), val(v, 4)), false);
}
// 3: seed, 4: block size in tenths, 5: jitter.
bool glassOp(const View8& image, const OpValues& v) {
    return scripted(image, glassMap(image.width, image.height, static_cast<uint32_t>(val(v, 3)), val(v, 4), val(v, 5)), false);
}
// 3: block size.
bool voxelOp(const View8& image, const OpValues& v) { return scripted(image, voxelMap(image.width, image.height, val(v, 3)), false); }
// 3: overlap in pixels.
bool seamlessOp(const View8& image, const OpValues& v) { return makeSeamless(image, val(v, 3)); }


constexpr uint8_t kAll = kGrey8 | kRgb24 | kRgba32;

// name, family, script id (0: not offered to scripts), forms, run
constexpr ImageOp kRows[] = {
    {"Elliptical",      Distortion, 0,  kAll,    ellipticalOp},
    {"Lens",            Distortion, 0,  kAll,    lensOp},
    {"Marble",          Distortion, 0,  kAll,    marbleOp},
    {"Offset",          Distortion, 0,  kAll,    offsetOp},
    {"Pinch",           Distortion, 0,  kAll,    pinchOp},
    {"Ripple",          Distortion, 0,  kAll,    rippleOp},
    {"Spin",            Distortion, 0,  kAll,    spinOp},
    {"Spin Wave",       Distortion, 0,  kAll,    spinWaveOp},
    {"Wave",            Distortion, 0,  kAll,    waveOp},
    {"Wow",             Distortion, 0,  kAll,    wowOp},
    {"Zig Zag",         Distortion, 0,  kAll,    zigZagOp},
    {"Random Scatter",  Distortion, 0,  kAll,    randomScatterOp},
    {"Polygon Warp",    Distortion, 0,  kAll,    polygonWarpOp},
    {"Horizontal Flip", Distortion, 0,  kAll,    horizontalFlipOp},
    {"Vertical Flip",   Distortion, 0,  kAll,    verticalFlipOp},
    {"Twirl",           Distortion, 6,  kAll,    twirlOp},
    {"Sine Distortion", Distortion, 13, kAll,    sineOp},
    {"Waves",           Distortion, 16, kAll,    wavesOp},
    {"Divider",         Distortion, 17, kAll,    dividerOp},
    {"Carpet",          Distortion, 18, kAll,    carpetOp},
    {"Voxel",           Distortion, 22, kAll,    voxelOp},
    {"Glass",           Distortion, 39, kAll,    glassOp},
    {"Kaleidoscope",    Distortion, 49, kAll,    kaleidoscopeOp},
    {"Zoom",            Distortion, 50, kAll,    zoomOp},
    {"Rotate",          Distortion, 51, kRgba32, rotateOp},
    {"Seamless",        Distortion, 52, kAll,    seamlessOp},
    {"Tilt",            Distortion, 54, kAll,    tiltOp},
    {"Scratch",         Distortion, 56, kAll,    scratchOp},
};

}  // namespace

std::span<const ImageOp> distortionOps() noexcept { return kRows; }

}  // namespace orv
