// Channel planes: an 8-bit view split into one-byte planes, planes combined into a view, and
// the grey plane of a colour view.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/pixel_views.h"

namespace orv {

// plane (rows planeStride bytes apart) = greyOf(r, g, b) of every pixel of src (a grey view
// copies its value). False, plane untouched, for an invalid view, a null plane or a stride
// shorter than a row.
bool greyPlaneOf(const View8& src, uint8_t* plane, ptrdiff_t planeStride) noexcept;

// plane = channel `channel` of every pixel of src; false as greyPlaneOf, or for a channel
// the view does not have.
bool splitChannel(const View8& src, int32_t channel, uint8_t* plane, ptrdiff_t planeStride) noexcept;

// Channel i of every pixel of dst = planes[i] (rows planeStride bytes apart) for i below
// dst's bytes per pixel; a null plane leaves its channel as it is. False for an invalid view.
bool combinePlanes(const uint8_t* const planes[4], ptrdiff_t planeStride, const View8& dst) noexcept;

}  // namespace orv
