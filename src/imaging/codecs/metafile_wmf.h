// Windows-metafile records drawn with cairo: pens, brushes (solid, hatched, bitmap pattern),
// fonts, lines, polylines, polygons, rectangles, ellipses, arcs, text and bitmaps, under
// the file's window mapping, saved states and clip rectangles. Every record's size is
// checked against the file before its fields are read.
#pragma once
#include <cstdint>

#include "imaging/codecs/byte_io.h"
#include "imaging/image.h"

namespace orv {

// Windows-metafile record functions.
enum WmfRecord : uint16_t {
    kWmfEof = 0x0000,
    kWmfSaveDc = 0x001E,
    kWmfCreatePalette = 0x00F7,
    kWmfSetBkMode = 0x0102,
    kWmfSetMapMode = 0x0103,
    kWmfSetPolyFillMode = 0x0106,
    kWmfRestoreDc = 0x0127,
    kWmfSelectObject = 0x012D,
    kWmfSetTextAlign = 0x012E,
    kWmfDibCreatePatternBrush = 0x0142,
    kWmfDeleteObject = 0x01F0,
    kWmfCreatePatternBrush = 0x01F9,
    kWmfSetBkColor = 0x0201,
    kWmfSetTextColor = 0x0209,
    kWmfSetWindowOrg = 0x020B,
    kWmfSetWindowExt = 0x020C,
    kWmfSetViewportOrg = 0x020D,
    kWmfSetViewportExt = 0x020E,
    kWmfOffsetWindowOrg = 0x020F,
    kWmfOffsetViewportOrg = 0x0211,
    kWmfLineTo = 0x0213,
    kWmfMoveTo = 0x0214,
    kWmfCreatePenIndirect = 0x02FA,
    kWmfCreateFontIndirect = 0x02FB,
    kWmfCreateBrushIndirect = 0x02FC,
    kWmfPolygon = 0x0324,
    kWmfPolyline = 0x0325,
    kWmfScaleWindowExt = 0x0410,
    kWmfScaleViewportExt = 0x0412,
    kWmfExcludeClipRect = 0x0415,
    kWmfIntersectClipRect = 0x0416,
    kWmfEllipse = 0x0418,
    kWmfRectangle = 0x041B,
    kWmfTextOut = 0x0521,
    kWmfPolyPolygon = 0x0538,
    kWmfRoundRect = 0x061C,
    kWmfCreateRegion = 0x06FF,
    kWmfArc = 0x0817,
    kWmfPie = 0x081A,
    kWmfChord = 0x0830,
    kWmfDibBitBlt = 0x0940,
    kWmfExtTextOut = 0x0A32,
    kWmfDibStretchBlt = 0x0B41,
    kWmfSetDiBitsToDevice = 0x0D33,
    kWmfStretchDib = 0x0F43,
};

// Where the records start, how many slots the object table has, and the logical window
// that fills the canvas until a record moves it.
struct WmfFrame {
    size_t recordsAt = 0;
    uint32_t objects = 0;
    int32_t orgX = 0, orgY = 0, extX = 0, extY = 0;
};

// Plays every record up to the end record over the canvas's pixels (already filled with
// the background). Records the player does not draw (palettes, regions, raster operations
// other than copying, escapes) are passed over. False, canvas untouched, when a record's
// size runs past the file, the end record is missing, or the window is empty.
bool drawWmf(ByteSpan in, const WmfFrame& frame, RgbaImage& canvas);

}  // namespace orv
