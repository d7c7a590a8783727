#include "imaging/codecs/metafile_vector.h"

#include <emf2svg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "imaging/codecs/emf_records.h"

namespace orv {
namespace {

constexpr uint32_t kPenNull = 5, kPenGeometric = 0x00010000;

void put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(char(v >> (8 * i)));
}
void set32(std::vector<char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}

// The records as the converter is handed them, mended where it would draw them wrongly:
// - It ends every path with a closing segment, so an open path came out closed. Before the
//   end of a path whose last figure is open, a move to the current position is added; the
//   converter's closing segment then closes only that empty figure, which openPaths() takes
//   out of the SVG again. (Where the current position cannot be followed, the path is
//   handed over as it is.)
// - It draws every pen made by the plain pen record one unit wide: wider ones are handed
//   over as the extended pen record of the same style, width and colour.
std::vector<char> mendedRecords(ByteSpan in, size_t headerSize) {
    std::vector<char> out(in.data, in.data + headerSize);
    int32_t curX = 0, curY = 0, startX = 0, startY = 0;
    bool known = true, inPath = false, closed = false;
    uint32_t count = 0;
    size_t at = headerSize;
    while (at + 8 <= in.size) {
        ByteReader rec(in.data + at, in.size - at);
        const uint32_t type = rec.le32(), size = rec.le32();
        if (size < 8 || size % 4 || size > in.size - at) break;
        ByteReader p(in.data + at + 8, size - 8);
        auto lastPoint = [&](bool wide) {
            p.skip(16);
            const uint32_t n = p.le32();
            if (!p.ok() || n == 0 || uint64_t(n) * (wide ? 8 : 4) > p.remaining()) return;
            p.skip(size_t(n - 1) * (wide ? 8 : 4));
            curX = wide ? int32_t(p.le32()) : int16_t(p.le16());
            curY = wide ? int32_t(p.le32()) : int16_t(p.le16());
        };
        switch (type) {
        case emf::kMoveToEx:
            curX = startX = int32_t(p.le32()), curY = startY = int32_t(p.le32());
            known = p.ok(), closed = false;
            break;
        case emf::kLineTo:
            curX = int32_t(p.le32()), curY = int32_t(p.le32());
            closed = false;
            break;
        case emf::kPolylineTo16:
        case emf::kPolyBezierTo16:
            lastPoint(false);
            closed = false;
            break;
        case emf::kPolylineTo:
        case emf::kPolyBezierTo:
            lastPoint(true);
            closed = false;
            break;
        case emf::kPolyline16:
        case emf::kPolyBezier16:
        case emf::kPolyline:
        case emf::kPolyBezier:
            closed = false;
            break;
        case emf::kPolygon16:
        case emf::kPolygon:
            closed = true;
            break;
        case emf::kCloseFigure:
            curX = startX, curY = startY;
            closed = true;
            break;
        case emf::kArcTo:
        case emf::kAngleArc:
        case emf::kPolyDraw:
        case emf::kPolyDraw16:
        case emf::kRestoreDc:
            known = false;
            break;
        case emf::kBeginPath:
            inPath = true, closed = false;
            break;
        case emf::kEndPath:
            if (inPath && !closed && known) {
                put32(out, emf::kMoveToEx), put32(out, 16), put32(out, uint32_t(curX)), put32(out, uint32_t(curY));
                ++count;
            }
            inPath = false;
            break;
        default:
            break;
        }
        if (type == emf::kCreatePen && size >= 28) {
            ByteReader pen(in.data + at + 8, size - 8);
            const uint32_t slot = pen.le32(), style = pen.le32(), width = pen.le32();
            pen.le32();
            const uint32_t colour = pen.le32();
            if ((style & 0x0F) != kPenNull && int32_t(width) > 1) {
                for (uint32_t v : {uint32_t(emf::kExtCreatePen), 52u, slot, 0u, 0u, 0u, 0u, style | kPenGeometric, width, 0u, colour, 0u, 0u})
                    put32(out, v);
                at += size;
                ++count;
                continue;
            }
        }
        out.insert(out.end(), in.data + at, in.data + at + size);
        at += size;
        ++count;
    }
    if (out.size() >= 56) {
        set32(out, 48, uint32_t(out.size()));
        set32(out, 52, count + 1);
    }
    return out;
}

// Takes out the empty figures mendedRecords() added: "M x,y Z " at the end of path data.
void openPaths(std::string& svg) {
    for (size_t z = svg.find("Z \""); z != std::string::npos; z = svg.find("Z \"", z + 1)) {
        const size_t m = svg.rfind("M ", z);
        if (m == std::string::npos || m + 2 >= z) continue;
        const std::string point = svg.substr(m + 2, z - 1 - (m + 2));
        if (svg[z - 1] != ' ' || point.find(' ') != std::string::npos || point.find(',') == std::string::npos ||
            point.find('"') != std::string::npos)
            continue;
        svg.erase(m, z + 2 - m);
        z = m;
    }
}

// Sets an attribute of the root element, replacing its value or adding it.
void setRootAttribute(std::string& svg, const std::string& name, const std::string& value) {
    const size_t root = svg.find("<svg");
    if (root == std::string::npos) return;
    const size_t end = svg.find('>', root);
    const size_t at = svg.find(" " + name + "=\"", root);
    if (at != std::string::npos && at < end) {
        const size_t from = at + name.size() + 3, to = svg.find('"', from);
        svg.replace(from, to - from, value);
    } else {
        svg.insert(root + 4, " " + name + "=\"" + value + "\"");
    }
}

// Metafile bitmaps are stretched to their destination rectangle, while an SVG image keeps
// its aspect ratio unless told otherwise: every image is told to fill its box.
void imagesFillTheirBox(std::string& svg) {
    for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1)) {
        const size_t end = svg.find('>', at), par = svg.find("preserveAspectRatio", at);
        if (par == std::string::npos || par > end) svg.insert(at + 6, " preserveAspectRatio=\"none\"");
    }
}

}  // namespace

bool emfToSvg(ByteSpan in, const EmfView& view, int32_t width, int32_t height, std::string& svg) {
    ByteReader head(in);
    head.skip(4);
    const uint32_t headerSize = head.le32();
    const int32_t left = int32_t(head.le32()), top = int32_t(head.le32());
    if (!head.ok() || headerSize < 88 || headerSize > in.size) return false;
    // The converter takes mutable pointers; it is handed a mended copy.
    std::vector<char> bytes = mendedRecords(in, headerSize);
    generatorOptions options{};
    char nameSpace[] = "";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;  // a whole document
    options.emfplus = false;      // dual files carry plain records beside the EMF+ comments
    // A size of 0 keeps the file's own units: one per device pixel, the bounds' top-left
    // corner at the origin.
    options.imgWidth = 0;
    options.imgHeight = 0;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), bytes.size(), &out, &length, &options);
    if (ok && out && length) svg.assign(out, length);
    std::free(out);
    if (!ok || svg.empty()) return false;
    openPaths(svg);
    imagesFillTheirBox(svg);
    // The view (device pixels) fills the canvas.
    auto number = [](double v) { return std::to_string(v); };
    setRootAttribute(svg, "width", std::to_string(width));
    setRootAttribute(svg, "height", std::to_string(height));
    setRootAttribute(svg, "viewBox", number(view.x - left) + " " + number(view.y - top) + " " + number(view.width) + " " +
                                         number(view.height));
    setRootAttribute(svg, "preserveAspectRatio", "none");
    return true;
}

}  // namespace orv
