/*
 * Plays Windows-metafile records onto a cairo context over an RGBA canvas. drawWmf gets a context
 * from paintOnto and hands it to a Player, seeded with the frame's window origin, extent and
 * object-table size, which reads records from recordsAt until the end record. The Player keeps the
 * device context (pen, brush, font, colours, alignment, current position and window mapping) and
 * an object table whose slots records address by index. It also keeps a stack of saved contexts
 * that mirrors cairo's save stack. Drawing records map logical coordinates to canvas pixels
 * through X and Y, build a cairo path and finish it through fillAndStroke or strokePath.
 */
#include "imaging/codecs/metafile_wmf.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "imaging/codecs/metafile_canvas.h"
#include "imaging/codecs/metafile_dib.h"

namespace orv {
namespace {


// Pen styles (low four bits), end caps and joins.
enum : uint16_t { kPenSolid = 0, kPenDash, kPenDot, kPenDashDot, kPenDashDotDot, kPenNull, kPenInsideFrame };
// Caps sit in bits 8-11 and joins in bits 12-15 of the pen style; a zero field in either is drawn
// round by strokePath.
enum : uint16_t { kCapSquare = 0x0100, kCapFlat = 0x0200, kJoinBevel = 0x1000, kJoinMiter = 0x2000 };
// fillAndStroke fills only solid, hatched and DIB-pattern brushes; any other style leaves the
// interior unfilled.
enum : uint16_t { kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2, kBrushPattern = 3, kBrushDibPattern = 5 };
// Text alignment: horizontal in bits 1-2, vertical in bits 3-4, bit 0 moves the current position.
enum : uint16_t { kAlignUpdateCp = 1, kAlignRight = 2, kAlignCenter = 6, kAlignBottom = 8, kAlignBaseline = 24 };
// ExtTextOut options: opaque fills the record's rectangle with the background colour, and clipped
// limits the text to that rectangle.
enum : uint16_t { kTextOpaque = 2, kTextClipped = 4 };

// A colour reference: red in bits 0-7, green 8-15, blue 16-23 (the top byte, a palette
// flag, is ignored).
struct Rgb {
    double r = 0, g = 0, b = 0;
};
// For example, ref 0x00FF8000 gives r = 0, g = 128/255 and b = 1.
Rgb rgb(uint32_t ref) { return {(ref & 255) / 255.0, ((ref >> 8) & 255) / 255.0, ((ref >> 16) & 255) / 255.0}; }

struct Pen {
    uint16_t style = kPenSolid;
    int32_t width = 0;  // logical units; 0 draws one pixel wide
    uint32_t colour = 0;
};
struct Brush {
    uint16_t style = kBrushSolid;
    // hatch indexes kHatches; fillAndStroke uses it only when it is below 6.
    uint32_t colour = 0xFFFFFF;
    uint16_t hatch = 0;
    // Shared, so copies of the brush in the table, the current state and saved states all use one
    // decoded image.
    std::shared_ptr<const RgbaImage> pattern;
};
struct Font {
    int32_t height = 0;      // logical: below 0 the em height, above 0 the cell height, 0 a default
    int32_t escapement = 0;  // tenths of a degree, counter-clockwise
    int32_t weight = 400;
    bool italic = false, underline = false, strikeout = false;
    std::string face;  // UTF-8
};
// create fills the first Free slot, which keeps later objects at the indices the file's records
// expect.
struct Free {};   // an empty slot of the object table
// A failed or unsupported create still takes a slot, so the indices of later objects do not shift.
struct Other {};  // a palette or region: holds its slot, draws nothing
using Object = std::variant<Free, Other, Pen, Brush, Font>;

// What a device context carries from record to record; saved and restored whole.
struct State {
    Pen pen;
    Brush brush;
    Font font;
    bool opaqueBackground = true;
    // Colour references with the top byte cleared.
    uint32_t background = 0xFFFFFF, text = 0;
    uint16_t align = 0;
    // Set by the polygon fill mode; it picks cairo's winding rule over even-odd.
    bool winding = false;
    int32_t curX = 0, curY = 0;  // logical current position
    // The window: logical origin and extent mapped onto the whole canvas. An extent is never 0,
    // because drawWmf, SetWindowExt and ScaleWindowExt all refuse it.
    int32_t orgX = 0, orgY = 0, extX = 1, extY = 1;
};

// The eight-pixel hatch cells, one row per style: horizontal, vertical, falling diagonal,
// rising diagonal, cross, diagonal cross; a set bit is drawn in the brush colour.
constexpr uint8_t kHatches[6][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0xFF},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xFF},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
};

// Dash patterns in pixels. Only pens one logical unit wide or less are styled; wider ones
// draw solid.
struct Dashes {
    // Only the first count entries of lengths are used, alternating on and off.
    uint16_t style;
    double lengths[6];
    int count;
};
constexpr Dashes kDashes[] = {
    {kPenDash, {18, 6}, 2},
    {kPenDot, {3, 3}, 2},
    {kPenDashDot, {9, 6, 3, 6}, 4},
    {kPenDashDotDot, {9, 3, 3, 3, 3, 3}, 6},
};

// Caps the SaveDc stack; further saves are ignored so that memory stays bounded.
constexpr size_t kMaxSavedStates = 4096;
// Longer styled lines (a window mapping a few units onto thousands of pixels) draw solid
// rather than as millions of dashes.
constexpr double kMaxDashedLength = 1 << 20;
// Text whose size comes out above this is not drawn.
constexpr double kMaxFontPixels = 4096;
// The size used when a font's height is 0.
constexpr double kDefaultFontPixels = 16;

// Latin-1 bytes as UTF-8.
std::string utf8(const uint8_t* s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] < 0x80) {
            out += char(s[i]);
        } else {
            out += char(0xC0 | s[i] >> 6);
            out += char(0x80 | (s[i] & 0x3F));
        }
    }
    return out;
}

// Lets Surface release cairo image surfaces on scope exit.
struct SurfaceFree {
    void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

// An opaque bitmap as a cairo surface (premultiplying changes nothing at alpha 255).
Surface surfaceOf(const RgbaImage& img) {
    Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    // The surface is flushed before its memory is written directly and marked dirty afterwards.
    cairo_surface_flush(s.get());
    unsigned char* data = cairo_image_surface_get_data(s.get());
    const int stride = cairo_image_surface_get_stride(s.get());
    for (int32_t y = 0; y < img.height; ++y) {
        const uint8_t* p = img.row(y);
        uint32_t* d = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int32_t x = 0; x < img.width; ++x, p += 4) d[x] = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    }
    cairo_surface_mark_dirty(s.get());
    return s;
}

class Player {
public:
    Player(cairo_t* cr, const WmfFrame& frame, int32_t width, int32_t height)
        : cr_(cr), width_(width), height_(height), objects_(frame.objects, Free{}) {
        dc_.orgX = frame.orgX, dc_.orgY = frame.orgY, dc_.extX = frame.extX, dc_.extY = frame.extY;
    }

    // Each record starts with its size in 16-bit words (32 bits), then the function (16 bits).
    // Play returns true only on reaching the end record, and false when a size is under the 6-byte
    // header or runs past the input. A size of 5 words spans 10 bytes and leaves 4 bytes of
    // parameters.
    bool play(ByteSpan in, size_t at) {
        while (at + 6 <= in.size) {
            ByteReader head(in.data + at, in.size - at);
            const uint32_t words = head.le32();
            const uint16_t fn = head.le16();
            if (words < 3 || words > (in.size - at) / 2) return false;
            if (fn == kWmfEof) return true;
            ByteReader p(in.data + at + 6, size_t(words) * 2 - 6);
            record(fn, p);
            at += size_t(words) * 2;
        }
        return false;
    }

private:
    // For example, with origin 0, extent 1000 and a 500-pixel canvas, logical 200 maps to pixel
    // 100. A negative extent flips the axis.
    double X(int64_t x) const { return double(x - dc_.orgX) * width_ / dc_.extX; }
    double Y(int64_t y) const { return double(y - dc_.orgY) * height_ / dc_.extY; }
    // Pixels per logical unit, unsigned; used for pen widths, font sizes, advances and corner
    // radii.
    double scaleX() const { return std::abs(double(width_) / dc_.extX); }
    double scaleY() const { return std::abs(double(height_) / dc_.extY); }
    // Reads a 16-bit parameter sign-extended.
    static int32_t s16(ByteReader& p) { return int16_t(p.le16()); }

    void record(uint16_t fn, ByteReader& p) {
        switch (fn) {
        case kWmfSetWindowOrg: {
            // Parameters are stored last-first, so y is read before x.
            const int32_t y = s16(p), x = s16(p);
            if (p.ok()) dc_.orgX = x, dc_.orgY = y;
            break;
        }
        case kWmfSetWindowExt: {
            const int32_t y = s16(p), x = s16(p);
            // A zero extent is ignored because X and Y divide by it.
            if (p.ok() && x && y) dc_.extX = x, dc_.extY = y;
            break;
        }
        case kWmfOffsetWindowOrg: {
            const int32_t y = s16(p), x = s16(p);
            // The new origin wraps to 16 bits: 32000 + 1000 becomes -32536.
            if (p.ok()) dc_.orgX = int16_t(dc_.orgX + x), dc_.orgY = int16_t(dc_.orgY + y);
            break;
        }
        case kWmfScaleWindowExt: {
            const int32_t yDen = s16(p), yNum = s16(p), xDen = s16(p), xNum = s16(p);
            if (!p.ok() || !yDen || !xDen) break;
            // The extent becomes ext * num / den, truncated to 16 bits: 1000 * 3 / 2 gives 1500. A
            // zero result keeps the old extent.
            const int32_t x = int16_t(int64_t(dc_.extX) * xNum / xDen), y = int16_t(int64_t(dc_.extY) * yNum / yDen);
            if (x && y) dc_.extX = x, dc_.extY = y;
            break;
        }
        case kWmfSetBkMode: {
            const uint16_t mode = p.le16();
            // Mode 2 is opaque; any other value makes the background transparent.
            if (p.ok()) dc_.opaqueBackground = mode == 2;
            break;
        }
        case kWmfSetBkColor:
        case kWmfSetTextColor: {
            const uint32_t c = p.le32();
            if (p.ok()) (fn == kWmfSetBkColor ? dc_.background : dc_.text) = c & 0xFFFFFF;
            break;
        }
        case kWmfSetTextAlign: {
            const uint16_t a = p.le16();
            if (p.ok()) dc_.align = a;
            break;
        }
        case kWmfSetPolyFillMode: {
            const uint16_t mode = p.le16();
            // Mode 2 selects winding; any other value selects alternate (even-odd).
            if (p.ok()) dc_.winding = mode == 2;
            break;
        }
        case kWmfSaveDc:
            // The state push and cairo_save happen together, so the clip is saved too and both
            // stacks keep the same depth.
            if (saved_.size() < kMaxSavedStates) {
                saved_.push_back(dc_);
                cairo_save(cr_);
            }
            break;
        case kWmfRestoreDc: {
            const int32_t n = s16(p);
            if (!p.ok()) break;
            // Negative: that many states back; positive: back to that saved level.
            const size_t keep = n < 0 ? (size_t(-n) > saved_.size() ? saved_.size() : saved_.size() - size_t(-n))
                                      : (n > 0 && size_t(n) <= saved_.size() ? size_t(n) - 1 : saved_.size());
            // With three states saved: n = -1 keeps 2, restoring one; n = -5 keeps 3 and restores
            // nothing; n = 2 keeps 1, restoring two; n = 0 or n > 3 restores nothing.
            while (saved_.size() > keep) {
                dc_ = saved_.back();
                saved_.pop_back();
                cairo_restore(cr_);
            }
            break;
        }
        case kWmfCreatePenIndirect: {
            Pen pen;
            pen.style = p.le16();
            pen.width = s16(p);
            // The pen width's y component is skipped.
            p.le16();
            pen.colour = p.le32() & 0xFFFFFF;
            // A short record still takes a slot, as Other.
            create(p.ok() ? Object(pen) : Object(Other{}));
            break;
        }
        case kWmfCreateBrushIndirect: {
            Brush b;
            b.style = p.le16();
            b.colour = p.le32() & 0xFFFFFF;
            b.hatch = p.le16();
            create(p.ok() ? Object(b) : Object(Other{}));
            break;
        }
        case kWmfDibCreatePatternBrush: {
            // The packed bitmap follows these four bytes.
            p.le32();  // style and colour usage
            Brush b;
            auto img = std::make_shared<RgbaImage>();
            if (p.ok() && decodePackedDib({p.base() + p.pos(), p.remaining()}, *img)) {
                b.style = kBrushDibPattern;
                b.pattern = std::move(img);
                create(b);
            } else {
                create(Other{});
            }
            break;
        }
        case kWmfCreateFontIndirect:
            create(font(p));
            break;
        case kWmfCreatePalette:
        // Bitmap pattern brushes, palettes and regions take a slot but never draw.
        case kWmfCreatePatternBrush:
        case kWmfCreateRegion:
            create(Other{});
            break;
        case kWmfSelectObject: {
            // The object is copied into the state, so deleting its slot later does not change what
            // is selected. Selecting a Free or Other slot changes nothing.
            const uint16_t i = p.le16();
            if (!p.ok() || i >= objects_.size()) break;
            if (auto* pen = std::get_if<Pen>(&objects_[i])) dc_.pen = *pen;
            if (auto* brush = std::get_if<Brush>(&objects_[i])) dc_.brush = *brush;
            if (auto* f = std::get_if<Font>(&objects_[i])) dc_.font = *f;
            break;
        }
        case kWmfDeleteObject: {
            const uint16_t i = p.le16();
            // The freed slot is reused by the next create.
            if (p.ok() && i < objects_.size()) objects_[i] = Free{};
            break;
        }
        case kWmfIntersectClipRect:
        case kWmfExcludeClipRect: {
            const int32_t b = s16(p), r = s16(p), t = s16(p), l = s16(p);
            if (!p.ok()) break;
            cairo_new_path(cr_);
            // The whole canvas plus the excluded rectangle under even-odd leaves only the area
            // outside the rectangle. cairo_clip intersects that area with the current clip.
            if (fn == kWmfExcludeClipRect) {
                cairo_rectangle(cr_, 0, 0, width_, height_);
                cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
            }
            rectPath(l, t, r, b);
            cairo_clip(cr_);
            // Reset because cairo_clip and the fills use the context's current rule.
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
            break;
        }
        case kWmfMoveTo:
        case kWmfLineTo: {
            const int32_t y = s16(p), x = s16(p);
            if (!p.ok()) break;
            // MoveTo only moves the current position; LineTo strokes from it.
            if (fn == kWmfLineTo) {
                cairo_new_path(cr_);
                cairo_move_to(cr_, X(dc_.curX), Y(dc_.curY));
                cairo_line_to(cr_, X(x), Y(y));
                strokePath();
            }
            dc_.curX = x, dc_.curY = y;
            break;
        }
        case kWmfPolyline:
        case kWmfPolygon: {
            const uint16_t n = p.le16();
            // Needs at least two points and n * 4 bytes for them. The first cairo_line_to on the
            // empty path acts as a move.
            if (!p.ok() || size_t(n) * 4 > p.remaining() || n < 2) break;
            cairo_new_path(cr_);
            for (uint16_t i = 0; i < n; ++i) {
                const int32_t x = s16(p), y = s16(p);
                cairo_line_to(cr_, X(x), Y(y));
            }
            if (fn == kWmfPolygon) {
                cairo_close_path(cr_);
                fillAndStroke();
            } else {
                strokePath();
            }
            break;
        }
        case kWmfPolyPolygon: {
            // Layout: the polygon count, then each polygon's point count, then all points. total
            // is a size_t, so the sum of counts cannot overflow.
            const uint16_t polys = p.le16();
            if (!p.ok() || size_t(polys) * 2 > p.remaining()) break;
            std::vector<uint16_t> counts(polys);
            size_t total = 0;
            for (uint16_t& c : counts) total += (c = p.le16());
            if (total * 4 > p.remaining()) break;
            // Every polygon becomes a closed subpath of one path, so overlaps and holes follow the
            // fill mode in a single fill.
            cairo_new_path(cr_);
            for (uint16_t c : counts) {
                for (uint16_t i = 0; i < c; ++i) {
                    const int32_t x = s16(p), y = s16(p);
                    if (i == 0) cairo_move_to(cr_, X(x), Y(y));
                    else cairo_line_to(cr_, X(x), Y(y));
                }
                if (c) cairo_close_path(cr_);
            }
            fillAndStroke();
            break;
        }
        case kWmfRectangle:
        case kWmfEllipse: {
            // Bottom, right, top, left: the rectangle is stored last-first.
            const int32_t b = s16(p), r = s16(p), t = s16(p), l = s16(p);
            if (!p.ok()) break;
            cairo_new_path(cr_);
            if (fn == kWmfRectangle) rectPath(l, t, r, b);
            else ellipsePath(l, t, r, b);
            fillAndStroke();
            break;
        }
        case kWmfRoundRect: {
            // The corner ellipse's height and width come before the rectangle.
            const int32_t h = s16(p), w = s16(p), b = s16(p), r = s16(p), t = s16(p), l = s16(p);
            if (!p.ok()) break;
            cairo_new_path(cr_);
            roundRectPath(l, t, r, b, w, h);
            fillAndStroke();
            break;
        }
        case kWmfArc:
        case kWmfPie:
        case kWmfChord: {
            // The end point comes first, then the start point, then the rectangle.
            const int32_t ye = s16(p), xe = s16(p), ys = s16(p), xs = s16(p);
            const int32_t b = s16(p), r = s16(p), t = s16(p), l = s16(p);
            if (!p.ok()) break;
            cairo_new_path(cr_);
            // A zero-width or zero-height ellipse draws nothing.
            if (!arcPath(fn, l, t, r, b, xs, ys, xe, ye)) break;
            if (fn == kWmfArc) strokePath();
            else fillAndStroke();
            break;
        }
        case kWmfTextOut: {
            const uint16_t n = p.le16();
            // The string is padded to an even byte count; the coordinates follow it.
            const uint8_t* s = p.take(n + (n & 1));
            const int32_t y = s16(p), x = s16(p);
            if (p.ok()) text(x, y, s, n, nullptr, 0, nullptr);
            break;
        }
        case kWmfExtTextOut: {
            const int32_t y = s16(p), x = s16(p);
            const uint16_t n = p.le16(), options = p.le16();
            int32_t rect[4] = {0, 0, 0, 0};
            // The rectangle is present only when one of these two options is set.
            if (options & (kTextOpaque | kTextClipped))
                for (int32_t& v : rect) v = s16(p);
            const uint8_t* s = p.take(n + (n & 1));
            if (!p.ok()) break;
            // Advances follow only when the record holds one per character.
            std::vector<int32_t> dx;
            // Extra bytes that cannot hold n advances are ignored, and the font's own advances are
            // used.
            if (p.remaining() >= size_t(n) * 2) {
                dx.resize(n);
                for (int32_t& d : dx) d = s16(p);
            }
            text(x, y, s, n, dx.empty() ? nullptr : dx.data(), options, rect);
            break;
        }
        case kWmfStretchDib:
        case kWmfDibStretchBlt:
        case kWmfDibBitBlt:
            blit(fn, p);
            break;
        default:
            // Unlisted records are skipped without changing the state.
            break;  // mapping modes, viewports, raster operations, escapes and the rest
        }
    }

    // Takes the lowest Free slot, the index the file's later select and delete records use.
    void create(Object o) {
        for (Object& slot : objects_)
            if (std::holds_alternative<Free>(slot)) {
                slot = std::move(o);
                return;
            }
    }

    // Reads the 16-bit logical font header: height, width, escapement, orientation, weight, then
    // italic, underline and strike-out bytes. The face name is up to 32 bytes, ending at the first
    // NUL. A header cut short yields Other.
    Object font(ByteReader& p) {
        Font f;
        f.height = s16(p);
        p.le16();  // width
        f.escapement = s16(p);
        p.le16();  // orientation
        f.weight = s16(p);
        f.italic = p.u8() != 0;
        f.underline = p.u8() != 0;
        f.strikeout = p.u8() != 0;
        p.skip(5);  // character set, precisions, quality, pitch and family
        if (!p.ok()) return Other{};
        const size_t n = std::min<size_t>(p.remaining(), 32);
        const uint8_t* name = p.base() + p.pos();
        f.face = utf8(name, size_t(std::find(name, name + n, 0) - name));
        return f;
    }

    // Corners are ordered, so a flipped window or swapped coordinates still give a positive size.
    void rectPath(int32_t l, int32_t t, int32_t r, int32_t b) {
        const double x0 = X(l), y0 = Y(t), x1 = X(r), y1 = Y(b);
        cairo_rectangle(cr_, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    }

    // One quarter-turn piece of an ellipse's outline around (cx, cy) with radii rx, ry.
    void ellipseArc(double cx, double cy, double rx, double ry, double from, double to, bool negative) {
        // With a near-zero radius the piece is drawn as a straight line, since scaling by zero
        // would leave cairo's matrix non-invertible.
        if (!(rx > 1e-6) || !(ry > 1e-6)) {
            cairo_line_to(cr_, cx + rx * std::cos(from), cy + ry * std::sin(from));
            cairo_line_to(cr_, cx + rx * std::cos(to), cy + ry * std::sin(to));
            return;
        }
        // The scale applies only while the unit arc is added: the path is kept in device space,
        // and a later stroke uses the restored matrix, so line widths are not stretched.
        cairo_save(cr_);
        cairo_translate(cr_, cx, cy);
        cairo_scale(cr_, rx, ry);
        if (negative) cairo_arc_negative(cr_, 0, 0, 1, from, to);
        else cairo_arc(cr_, 0, 0, 1, from, to);
        cairo_restore(cr_);
    }

    void ellipsePath(int32_t l, int32_t t, int32_t r, int32_t b) {
        const double cx = (X(l) + X(r)) / 2, cy = (Y(t) + Y(b)) / 2;
        const double rx = std::abs(X(r) - X(l)) / 2, ry = std::abs(Y(b) - Y(t)) / 2;
        cairo_new_sub_path(cr_);
        ellipseArc(cx, cy, rx, ry, 0, 2 * M_PI, false);
        cairo_close_path(cr_);
    }

    void roundRectPath(int32_t l, int32_t t, int32_t r, int32_t b, int32_t w, int32_t h) {
        const double x0 = std::min(X(l), X(r)), x1 = std::max(X(l), X(r));
        const double y0 = std::min(Y(t), Y(b)), y1 = std::max(Y(t), Y(b));
        // The record gives the corner ellipse's full width and height, so the radius is half of
        // it, capped at half the box. For example, w = 20 at scale 2 gives 40 pixels and a radius
        // of 20; a 30-pixel box caps it at 15.
        const double rx = std::min(std::abs(w * scaleX()) / 2, (x1 - x0) / 2);
        const double ry = std::min(std::abs(h * scaleY()) / 2, (y1 - y0) / 2);
        cairo_new_sub_path(cr_);
        // The four quarter arcs run clockwise on the canvas from the top-right corner, joined by
        // the straight sides.
        ellipseArc(x1 - rx, y0 + ry, rx, ry, -M_PI / 2, 0, false);
        ellipseArc(x1 - rx, y1 - ry, rx, ry, 0, M_PI / 2, false);
        ellipseArc(x0 + rx, y1 - ry, rx, ry, M_PI / 2, M_PI, false);
        ellipseArc(x0 + rx, y0 + ry, rx, ry, M_PI, 3 * M_PI / 2, false);
        cairo_close_path(cr_);
    }

    // Arcs run counter-clockwise in logical space from the ray through the start point to the
    // ray through the end point (a full turn when they meet); on the canvas that is
    // counter-clockwise unless the window flips one axis.
    bool arcPath(uint16_t fn, int32_t l, int32_t t, int32_t r, int32_t b, int32_t xs, int32_t ys, int32_t xe,
                 int32_t ye) {
        const double cx = (X(l) + X(r)) / 2, cy = (Y(t) + Y(b)) / 2;
        const double rx = std::abs(X(r) - X(l)) / 2, ry = std::abs(Y(b) - Y(t)) / 2;
        if (!(rx > 1e-6) || !(ry > 1e-6)) return false;
        // The angles are taken on the unit circle after dividing by the radii, which matches the
        // scaled unit arc ellipseArc draws.
        double from = std::atan2((Y(ys) - cy) / ry, (X(xs) - cx) / rx);
        double to = std::atan2((Y(ye) - cy) / ry, (X(xe) - cx) / rx);
        const bool flipped = (dc_.extX < 0) != (dc_.extY < 0);
        // Equal angles mean a full turn, drawn in the direction the arc will run.
        if (from == to) to = flipped ? from + 2 * M_PI : from - 2 * M_PI;
        // A pie starts at the centre, so closing the path draws both radii; a chord closes with
        // the straight chord.
        if (fn == kWmfPie) cairo_move_to(cr_, cx, cy);
        ellipseArc(cx, cy, rx, ry, from, to, !flipped);
        if (fn != kWmfArc) cairo_close_path(cr_);
        return true;
    }

    void setColour(uint32_t ref) {
        const Rgb c = rgb(ref);
        cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    }

    // Fills the current path with the brush (hatch gaps in the background colour when the
    // background mode is opaque), then outlines it with the pen.
    void fillAndStroke() {
        // The fill rule comes from the polygon fill mode and is reset to winding afterwards for
        // clips.
        cairo_set_fill_rule(cr_, dc_.winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        const Brush& b = dc_.brush;
        if (b.style == kBrushSolid) {
            setColour(b.colour);
            cairo_fill_preserve(cr_);
        } else if (b.style == kBrushHatched && b.hatch < 6) {
            if (dc_.opaqueBackground) {
                setColour(dc_.background);
                cairo_fill_preserve(cr_);
            }
            fillWithCells(hatchCell(b), CAIRO_FILTER_NEAREST);
        } else if (b.style == kBrushDibPattern && b.pattern) {
            // Hatch and bitmap cells repeat from the canvas origin, whatever the shape's position.
            fillWithCells(surfaceOf(*b.pattern), CAIRO_FILTER_NEAREST);
        }
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        strokePath();
    }

    Surface hatchCell(const Brush& b) {
        Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8));
        if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        cairo_surface_flush(s.get());
        unsigned char* data = cairo_image_surface_get_data(s.get());
        const int stride = cairo_image_surface_get_stride(s.get());
        // A colour reference holds red in its low byte, while ARGB32 wants red in bits 16-23, so
        // the outer bytes swap: ref 0x0000FF becomes 0xFFFF0000.
        const uint32_t c = 0xFF000000u | (b.colour & 255) << 16 | (b.colour & 0xFF00) | (b.colour >> 16 & 255);
        for (int y = 0; y < 8; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
            for (int x = 0; x < 8; ++x) row[x] = (kHatches[b.hatch][y] >> (7 - x) & 1) ? c : 0;
        }
        cairo_surface_mark_dirty(s.get());
        return s;
    }

    // Does nothing for a null cell. The pattern holds its own reference to the surface, and the
    // context holds one to the pattern, so both can be released here.
    void fillWithCells(Surface cell, cairo_filter_t filter) {
        if (!cell) return;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell.get());
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, filter);
        cairo_set_source(cr_, pattern);
        cairo_fill_preserve(cr_);
        cairo_pattern_destroy(pattern);
    }

    // The length of the current path's lines and flattened curves, in pixels.
    double pathLength() {
        // Works on a flattened copy; a close segment counts its way back to the subpath's start.
        // Returns 0 when cairo cannot copy the path.
        cairo_path_t* path = cairo_copy_path_flat(cr_);
        double length = 0, x = 0, y = 0, startX = 0, startY = 0;
        for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data; i += path->data[i].header.length) {
            const cairo_path_data_t& d = path->data[i];
            if (d.header.type == CAIRO_PATH_MOVE_TO) {
                x = startX = path->data[i + 1].point.x, y = startY = path->data[i + 1].point.y;
            } else if (d.header.type == CAIRO_PATH_LINE_TO || d.header.type == CAIRO_PATH_CLOSE_PATH) {
                const double nx = d.header.type == CAIRO_PATH_LINE_TO ? path->data[i + 1].point.x : startX;
                const double ny = d.header.type == CAIRO_PATH_LINE_TO ? path->data[i + 1].point.y : startY;
                length += std::hypot(nx - x, ny - y);
                x = nx, y = ny;
            }
        }
        cairo_path_destroy(path);
        return length;
    }

    // Strokes the current path with the pen and clears it. Styled pens leave gaps, which the
    // opaque background mode fills with the background colour.
    void strokePath() {
        const Pen& pen = dc_.pen;
        const uint16_t style = pen.style & 0x0F;
        // Null and unknown styles only clear the path.
        if (style == kPenNull || style > kPenInsideFrame) {
            cairo_new_path(cr_);
            return;
        }
        // The width is scaled horizontally, with at least one pixel: 3 logical units at scale 0.5
        // give 1.5 pixels.
        const double width = std::max(1.0, std::abs(pen.width * scaleX()));
        cairo_set_line_width(cr_, width);
        // A line a pixel wide covers the pixels its points name, as on screen: it runs
        // through their centres.
        if (width < 1.5) {
            // The path is copied and re-appended under a half-pixel translation, which shifts its
            // device coordinates; the restore leaves the shifted path in place.
            cairo_path_t* path = cairo_copy_path(cr_);
            cairo_new_path(cr_);
            cairo_save(cr_);
            cairo_translate(cr_, 0.5, 0.5);
            cairo_append_path(cr_, path);
            cairo_restore(cr_);
            cairo_path_destroy(path);
        }
        const uint16_t cap = pen.style & 0x0F00, join = pen.style & 0xF000;
        cairo_set_line_cap(cr_, cap == kCapFlat ? CAIRO_LINE_CAP_BUTT : cap == kCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                                                        : CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr_, join == kJoinBevel ? CAIRO_LINE_JOIN_BEVEL : join == kJoinMiter ? CAIRO_LINE_JOIN_MITER
                                                                                               : CAIRO_LINE_JOIN_ROUND);
        const Dashes* dashes = nullptr;
        for (const Dashes& d : kDashes)
            if (d.style == style && std::abs(pen.width) <= 1 && pathLength() <= kMaxDashedLength) dashes = &d;
        if (dashes) {
            // Butt caps keep the dash lengths exact. With an opaque background, a solid stroke in
            // the background colour goes first so the gaps show it.
            cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
            if (dc_.opaqueBackground) {
                setColour(dc_.background);
                cairo_stroke_preserve(cr_);
            }
            cairo_set_dash(cr_, dashes->lengths, dashes->count, 0);
        }
        setColour(pen.colour);
        cairo_stroke(cr_);
        // Cleared so that later strokes are solid.
        cairo_set_dash(cr_, nullptr, 0, 0);
    }

    // Text at logical (x, y), or at the current position when the alignment says so; dx,
    // when given, holds each character's advance in logical units.
    void text(int32_t x, int32_t y, const uint8_t* s, size_t n, const int32_t* dx, uint16_t options, const int32_t* rect) {
        const Font& f = dc_.font;
        // When the current position is used, the record's own coordinates are ignored.
        const bool updateCp = dc_.align & kAlignUpdateCp;
        if (updateCp) x = dc_.curX, y = dc_.curY;
        cairo_save(cr_);
        // The clip lasts until the cairo_restore at the end of this call.
        if (rect && (options & (kTextOpaque | kTextClipped))) {
            cairo_new_path(cr_);
            rectPath(rect[0], rect[1], rect[2], rect[3]);
            if (options & kTextOpaque) {
                setColour(dc_.background);
                cairo_fill_preserve(cr_);
            }
            if (options & kTextClipped) cairo_clip(cr_);
            cairo_new_path(cr_);
        }
        cairo_select_font_face(cr_, f.face.empty() ? "sans-serif" : f.face.c_str(),
                               f.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                               f.weight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // A positive height is the cell (ascent plus descent), a negative one the em.
        cairo_set_font_size(cr_, 1);
        cairo_font_extents_t unit;
        // Extents at size 1 give the ascent plus descent per unit of em. A 20-pixel cell with a
        // unit ascent plus descent of 1.2 gives an em size of about 16.7.
        cairo_font_extents(cr_, &unit);
        double size = f.height ? std::abs(f.height * scaleY()) : kDefaultFontPixels;
        if (f.height > 0 && unit.ascent + unit.descent > 0) size /= unit.ascent + unit.descent;
        // Sizes below half a pixel (NaN included), above kMaxFontPixels, and empty strings draw
        // nothing.
        if (!(size >= 0.5) || size > kMaxFontPixels || n == 0) {
            cairo_restore(cr_);
            return;
        }
        cairo_set_font_size(cr_, size);
        cairo_font_extents_t fe;
        cairo_font_extents(cr_, &fe);

        // Each character's pen position along the baseline, in pixels.
        std::vector<std::string> chars(n);
        std::vector<double> at(n + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            chars[i] = utf8(s + i, 1);
            // A given advance is scaled to pixels; otherwise the font's advance for that single
            // character is used.
            double advance = dx ? dx[i] * scaleX() : 0;
            if (!dx) {
                cairo_text_extents_t te;
                cairo_text_extents(cr_, chars[i].c_str(), &te);
                advance = te.x_advance;
            }
            at[i + 1] = at[i] + advance;
        }
        const double total = at[n];
        // h: 0 left, 2 right, 6 centre. v: 0 top, 8 bottom, 24 baseline. At top alignment the
        // baseline sits one ascent below the reference point.
        const uint16_t h = dc_.align & kAlignCenter, v = dc_.align & kAlignBaseline;
        const double left = h == kAlignCenter ? -total / 2 : h == kAlignRight ? -total : 0;
        const double baseline = v == kAlignBaseline ? 0 : v == kAlignBottom ? -fe.descent : fe.ascent;

        cairo_translate(cr_, X(x), Y(y));
        // Escapement counts counter-clockwise in tenths of a degree, and the canvas y axis points
        // down, so the angle is negated: 900 turns the text to run upward.
        cairo_rotate(cr_, -f.escapement * M_PI / 1800);
        cairo_translate(cr_, left, baseline);
        // The box behind the text is skipped when ExtTextOut has already filled its rectangle.
        if (dc_.opaqueBackground && !(options & kTextOpaque)) {
            setColour(dc_.background);
            cairo_rectangle(cr_, 0, -fe.ascent, total, fe.ascent + fe.descent);
            cairo_fill(cr_);
        }
        setColour(dc_.text);
        for (size_t i = 0; i < n; ++i) {
            cairo_move_to(cr_, at[i], 0);
            cairo_show_text(cr_, chars[i].c_str());
        }
        // The line is size / 14 thick, at least one pixel: the underline 0.1 em below the
        // baseline, the strike-out 0.3 em above it.
        const double line = std::max(1.0, size / 14);
        if (f.underline) cairo_rectangle(cr_, 0, size * 0.1, total, line);
        if (f.strikeout) cairo_rectangle(cr_, 0, -size * 0.3, total, line);
        if (f.underline || f.strikeout) cairo_fill(cr_);
        cairo_restore(cr_);
        if (updateCp) {
            // Only left-aligned text moves the current position, by its width converted back to
            // logical units: 100 pixels at 0.5 pixels per unit is 200 units. The signed scale
            // moves it leftwards in a flipped window.
            const double moved = (left == 0 ? total : 0) / (double(width_) / dc_.extX);
            dc_.curX = int32_t(std::clamp<double>(dc_.curX + moved, INT16_MIN, INT16_MAX));
        }
    }

    // Bitmap records copy the source rectangle of their bitmap onto the destination
    // rectangle, stretched with the nearest source pixel.
    void blit(uint16_t fn, ByteReader& p) {
        // The raster operation is ignored; the source is always copied.
        p.le32();  // raster operation
        if (fn == kWmfStretchDib) p.le16();  // colour usage
        int32_t sx, sy, sw, sh, dx, dy, dw, dh;
        // DibBitBlt has no source size: it is the destination size.
        if (fn == kWmfDibBitBlt) {
            sy = s16(p), sx = s16(p), dh = s16(p), dw = s16(p), dy = s16(p), dx = s16(p);
            sw = dw, sh = dh;
        } else {
            sh = s16(p), sw = s16(p), sy = s16(p), sx = s16(p);
            dh = s16(p), dw = s16(p), dy = s16(p), dx = s16(p);
        }
        RgbaImage bmp;
        // The packed bitmap follows the parameters.
        if (!p.ok() || !decodePackedDib({p.base() + p.pos(), p.remaining()}, bmp)) return;
        if (fn == kWmfDibBitBlt) sw = std::abs(sw), sh = std::abs(sh);
        if (sw <= 0 || sh <= 0) return;
        // Reversed corners, from a flipped window or a negative size, give a negative scale below,
        // which mirrors the image.
        const double x0 = X(dx), y0 = Y(dy), x1 = X(int64_t(dx) + dw), y1 = Y(int64_t(dy) + dh);
        if (std::abs(x1 - x0) < 1e-6 || std::abs(y1 - y0) < 1e-6) return;
        Surface image = surfaceOf(bmp);
        if (!image) return;
        cairo_save(cr_);
        cairo_new_path(cr_);
        cairo_rectangle(cr_, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
        // The clip limits the paint to the destination rectangle.
        cairo_clip(cr_);
        cairo_translate(cr_, x0, y0);
        // A 100-pixel source drawn into a 200-pixel destination scales by 2.
        cairo_scale(cr_, (x1 - x0) / sw, (y1 - y0) / sh);
        // The offset puts the source rectangle's corner at the destination corner.
        cairo_set_source_surface(cr_, image.get(), -sx, -sy);
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_paint(cr_);
        cairo_restore(cr_);
    }

    cairo_t* cr_;
    int32_t width_, height_;
    // Indexed by the slot numbers in select and delete records.
    std::vector<Object> objects_;
    State dc_;
    // Kept at the same depth as cairo's save stack.
    std::vector<State> saved_;
};

}  // namespace

bool drawWmf(ByteSpan in, const WmfFrame& frame, RgbaImage& canvas) {
    // An empty canvas, a zero extent (a divisor in X and Y) or a record start past the input is
    // refused before anything is drawn.
    if (canvas.empty() || frame.extX == 0 || frame.extY == 0 || frame.recordsAt > in.size) return false;
    // A file without an end record makes play return false, so paintOnto leaves the canvas
    // unchanged.
    return paintOnto(canvas, [&](cairo_t* cr) {
        return Player(cr, frame, canvas.width, canvas.height).play(in, frame.recordsAt);
    });
}

}  // namespace orv
