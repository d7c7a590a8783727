// The inverse coordinate maps of the distortions: each gives, for an output pixel, the
// source position it shows. Centres are the image centre ((w - 1) / 2, (h - 1) / 2) moved
// by the given offsets; radii and lengths are in pixels; a radius of 0 or less leaves the
// image as it is. Positions outside a distortion's reach map to themselves.
#pragma once
#include <cstdint>

#include "imaging/transform.h"

namespace orv {

struct Centre {
    int32_t dx = 0, dy = 0;  // offset of the centre from the image centre
};

// Inside the ellipse of radii rx, ry: bulged out (style 0: r' = r^2 in ellipse units) or
// pinched in (any other style: r' = sqrt r).
CoordMap ellipticalMap(int32_t w, int32_t h, int32_t rx, int32_t ry, Centre c, int32_t style);
// A lens of the given radius: the centre magnified twofold, the rim unmoved
// (r' = r (1 + (r / R)^2) / 2).
CoordMap lensMap(int32_t w, int32_t h, int32_t radius, Centre c);
// Veins of turbulence: a smooth deterministic noise of feature size 64 / scale pixels
// displaces x by up to xTurb and y by up to yTurb pixels.
CoordMap marbleMap(int32_t w, int32_t h, double scale, double xTurb, double yTurb);
// Moved by (dx, dy); style 0 wraps around the image, any other leaves the uncovered part
// to the edge mode.
CoordMap offsetMap(int32_t w, int32_t h, int32_t dx, int32_t dy, int32_t style);
// Inside the radius, positions pulled toward the centre by amount (0..100):
// r' = r sin(pi r / 2R)^(-amount / 100).
CoordMap pinchMap(int32_t w, int32_t h, int32_t radius, int32_t amount, Centre c);
// Rings inside the radius: wavelength (at least 1) and amplitude in pixels, fading to the
// rim; style 0 moves along the radius, any other along the circle.
CoordMap rippleMap(int32_t w, int32_t h, int32_t radius, int32_t wavelength, int32_t amplitude, Centre c,
                   int32_t style);
// Turned by degrees at the centre, fading linearly to 0 at the radius.
CoordMap spinMap(int32_t w, int32_t h, int32_t radius, int32_t degrees, Centre c);
// As spin, the turn swinging back and forth waves times from centre to rim.
CoordMap spinWaveMap(int32_t w, int32_t h, int32_t radius, int32_t degrees, int32_t waves, Centre c);
// Sine waves of the amplitude (pixels) and wavelength (pixels, at least 1): style 0 moves
// rows sideways, 1 columns up and down, any other both.
CoordMap waveMap(int32_t w, int32_t h, double amplitude, int32_t wavelength, int32_t style);
// A sphere of the radius about the image centre: style 0 seen from outside
// (r' = R sin(pi r / 2R)), any other from inside (r' = R 2/pi asin(r / R)).
CoordMap wowMap(int32_t w, int32_t h, int32_t radius, int32_t style);
// Triangle-wave ridges about the image centre out to the half diagonal: ridges of them,
// amplitude in pixels; style 0 moves along the radius, any other along the circle.
CoordMap zigZagMap(int32_t w, int32_t h, double amplitude, int32_t ridges, int32_t style);
// Each pixel from a position up to reach pixels away in x and y, fixed by its coordinates
// and seed (the same call gives the same scatter).
CoordMap randomMap(int32_t w, int32_t h, int32_t reach, uint32_t seed);

// Geometric script operations.
// Turned by degrees at the centre, fading to 0 at the ellipse of radii rxPct % of w / 2 and
// ryPct % of h / 2 (each at least 1 %).
CoordMap twirlMap(int32_t w, int32_t h, int32_t degrees, int32_t rxPct, int32_t ryPct);
// x moved by ax sin(2 pi nx (y + px) / h), y by ay sin(2 pi ny (x + py) / w): whole waves
// across the image, so a wrapped result tiles.
CoordMap sineMap(int32_t w, int32_t h, int32_t ax, int32_t ay, int32_t nx, int32_t ny, int32_t px, int32_t py);
// segments <= 1: the image rolled by (x0, y0), wrapping. Otherwise mirror sectors of
// 360 / segments degrees about the point (x0, y0) from the top-left; style 0 mirrors
// alternate sectors, any other repeats the first.
CoordMap kaleidoscopeMap(int32_t w, int32_t h, int32_t x0, int32_t y0, int32_t segments, int32_t style);
// Straight waves of the wavelength (pixels, at least 1) travelling toward degrees, the
// amplitude in tenths of a pixel.
CoordMap wavesMap(int32_t w, int32_t h, int32_t wavelength, int32_t amplitudeTenths, int32_t degrees);
// Scaled by factor / 500 (factor at least 1) about the centre moved by (dx, dy) thousandths
// of the half sides.
CoordMap zoomMap(int32_t w, int32_t h, int32_t factor, int32_t dx, int32_t dy);
// Sheared: the bottom row moved dx pixels past the top row, the right column dy past the
// left column.
CoordMap tiltMap(int32_t w, int32_t h, int32_t dx, int32_t dy);
// The whole image repeated in 1 + across / 10 columns and 1 + down / 10 rows.
CoordMap dividerMap(int32_t w, int32_t h, int32_t across, int32_t down);
// The top-left cw x ch block (each at least 1) repeated mirrored.
CoordMap carpetMap(int32_t w, int32_t h, int32_t cw, int32_t ch);
// Glass blocks of size max(2, size / 10): each magnified about its centre and moved by up
// to jitter pixels, fixed by the seed.
CoordMap glassMap(int32_t w, int32_t h, uint32_t seed, int32_t size, int32_t jitter);
// Blocks of size cell (at least 1), each showing the pixel at its centre.
CoordMap voxelMap(int32_t w, int32_t h, int32_t cell);
// Scratches: count lines (of the seed) of length pixels at degrees, along which pixels are
// smeared by up to 3 pixels.
CoordMap scratchMap(int32_t w, int32_t h, uint32_t seed, int32_t count, int32_t length, int32_t degrees);

// A small deterministic hash of (x, y, seed) to 0..1.
double hash01(int32_t x, int32_t y, uint32_t seed) noexcept;

}  // namespace orv
