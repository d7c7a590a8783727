// The record types of enhanced metafiles that the reader and the vector converter look at,
// numbered as the format numbers them.
#pragma once
#include <cstdint>

namespace orv::emf {

enum : uint32_t {
    kHeader = 1,
    kPolyBezier = 2,
    kPolygon = 3,
    kPolyline = 4,
    kPolyBezierTo = 5,
    kPolylineTo = 6,
    kEof = 14,
    kMoveToEx = 27,
    kRestoreDc = 34,
    kCreatePen = 38,
    kAngleArc = 41,
    kLineTo = 54,
    kArcTo = 55,
    kPolyDraw = 56,
    kBeginPath = 59,
    kEndPath = 60,
    kCloseFigure = 61,
    kGdiComment = 70,
    kSetDiBitsToDevice = 80,
    kStretchDiBits = 81,
    kPolyBezier16 = 85,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyBezierTo16 = 88,
    kPolylineTo16 = 89,
    kPolyDraw16 = 92,
    kExtCreatePen = 95,
};

}  // namespace orv::emf
