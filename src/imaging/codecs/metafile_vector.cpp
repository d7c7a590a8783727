#include "imaging/codecs/metafile_vector.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orv {
namespace {

// Metafile bitmaps are stretched to their destination rectangle, while an SVG image keeps
// its aspect ratio unless told otherwise: every image is told to fill its box.
void imagesFillTheirBox(std::string& svg) {
    for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1)) {
        const size_t end = svg.find('>', at), par = svg.find("preserveAspectRatio", at);
        if (par == std::string::npos || par > end) svg.insert(at + 6, " preserveAspectRatio=\"none\"");
    }
}

}  // namespace

bool emfToSvg(ByteSpan in, std::string& svg) {
    // The converter takes mutable pointers; it is handed a copy.
    std::vector<char> bytes(in.data, in.data + in.size);
    generatorOptions options{};
    char nameSpace[] = "";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;  // a whole document
    options.emfplus = false;      // dual files carry plain records beside the EMF+ comments
    // A size of 0 keeps the file's own units: one per reference-device pixel.
    options.imgWidth = 0;
    options.imgHeight = 0;
    char* out = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), bytes.size(), &out, &length, &options);
    if (ok && out && length) svg.assign(out, length);
    std::free(out);
    imagesFillTheirBox(svg);
    return ok && !svg.empty();
}

namespace {

enum : uint16_t {
    kWmfEof = 0x0000,
    kWmfSelectObject = 0x012D,
    kWmfCreatePenIndirect = 0x02FA,
    kWmfCreateBrushIndirect = 0x02FC,
    kWmfRectangle = 0x041B,
};

// One library instance over a metafile in memory, drawing through the SVG device; all the
// library's memory goes with it.
class WmfSession {
public:
    explicit WmfSession(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&api_, flags, &options) != wmf_E_None) {
            if (api_) wmf_api_destroy(api_);
            api_ = nullptr;
            return;
        }
        if (wmf_mem_open(api_, bytes_.data(), long(bytes_.size())) != wmf_E_None) close();
    }
    ~WmfSession() { close(); }
    WmfSession(const WmfSession&) = delete;
    WmfSession& operator=(const WmfSession&) = delete;

    // The device-space box of everything the file draws.
    bool scan(wmfD_Rect& box) { return api_ && wmf_scan(api_, 0, &box) == wmf_E_None; }

    // Plays the file, `frame` (device space) filling width x height SVG units.
    bool play(const wmfD_Rect& frame, int32_t width, int32_t height, std::string& svg) {
        wmfD_Rect box;
        if (!scan(box)) return false;
        wmf_svg_t* device = WMF_SVG_GetData(api_);
        device->out = wmf_stream_create(api_, nullptr);
        if (!device->out) return false;
        char description[] = "";
        device->Description = description;
        device->bbox = frame;
        device->width = unsigned(width);
        device->height = unsigned(height);
        device->flags |= WMF_SVG_INLINE_IMAGES;  // bitmaps embedded in the text, never files
        wmfD_Rect played = frame;
        const bool ok = wmf_play(api_, 0, &played) == wmf_E_None;
        char* text = nullptr;
        unsigned long length = 0;
        wmf_stream_destroy(api_, device->out, &text, &length);
        device->out = nullptr;
        if (ok && text && length) svg.assign(text, length);
        return ok && !svg.empty();
    }

private:
    void close() {
        if (api_) wmf_api_destroy(api_);
        api_ = nullptr;
    }
    std::vector<uint8_t> bytes_;
    wmfAPI* api_ = nullptr;
};

void put16(std::vector<uint8_t>& b, int32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(uint32_t(v) >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, int32_t(v & 0xFFFF));
    put16(b, int32_t(v >> 16));
}
void record(std::vector<uint8_t>& b, uint16_t fn, std::initializer_list<int32_t> words) {
    put32(b, uint32_t(3 + words.size()));
    put16(b, fn);
    for (int32_t w : words) put16(b, w);
}

// A metafile of the file's own headers and mapping records, then one rectangle from the
// window's origin spanning (spanX, spanY) logical units with a null pen and a null brush.
std::vector<uint8_t> probeFile(ByteSpan in, const WmfLayout& l, int32_t spanX, int32_t spanY) {
    std::vector<uint8_t> b(in.data, in.data + l.recordsAt);
    uint32_t largest = 8;
    for (ByteSpan r : l.mapping) {
        b.insert(b.end(), r.data, r.data + r.size);
        largest = std::max<uint32_t>(largest, uint32_t(r.size / 2));
    }
    record(b, kWmfCreatePenIndirect, {5, 0, 0, 0, 0});  // null pen
    record(b, kWmfSelectObject, {0});
    record(b, kWmfCreateBrushIndirect, {1, 0, 0, 0});  // null brush
    record(b, kWmfSelectObject, {1});
    record(b, kWmfRectangle, {l.orgY + spanY, l.orgX + spanX, l.orgY, l.orgX});
    record(b, kWmfEof, {});
    // The standard header: total size in words, two objects, the largest record.
    const size_t h = l.recordsAt - 18;
    const uint32_t words = uint32_t((b.size() - h) / 2);
    for (int i = 0; i < 4; ++i) b[h + 6 + i] = uint8_t(words >> (8 * i)), b[h + 12 + i] = uint8_t(largest >> (8 * i));
    b[h + 10] = 2, b[h + 11] = 0;
    b[h + 16] = 0, b[h + 17] = 0;
    return b;
}

// The SVG device's text as a standard document: the root element gains the SVG and XLink
// namespaces it leaves out (the renderer refuses the undeclared xlink prefix), and each
// image loses its transform, which scales and moves again an image its x, y, width and
// height already place.
void tidyDeviceSvg(std::string& svg) {
    const size_t root = svg.find("<svg");
    if (root != std::string::npos) {
        if (svg.find("xmlns:xlink=") == std::string::npos)
            svg.insert(root + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
        if (svg.find("xmlns=") == std::string::npos) svg.insert(root + 4, " xmlns=\"http://www.w3.org/2000/svg\"");
    }
    for (size_t at = svg.find("<image"); at != std::string::npos; at = svg.find("<image", at + 1)) {
        const size_t end = svg.find('>', at);
        const size_t t = svg.find("transform=\"", at);
        if (end == std::string::npos || t == std::string::npos || t > end) continue;
        const size_t close = svg.find('"', t + 11);
        if (close == std::string::npos || close > end) continue;
        svg.erase(t, close + 1 - t);
    }
}

bool fitsInt16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// The window's rectangle in the library's device space under the file's final mapping. The
// library pads a scanned box by half a pen width on every side, and a null pen still counts
// as one unit, so two rectangles are scanned, the whole window and about half of it: their
// size difference gives the scale, and the scale the padding.
bool windowInDevice(ByteSpan in, const WmfLayout& l, wmfD_Rect& frame) {
    const int32_t halfX = l.extX / 2, halfY = l.extY / 2;
    if (!fitsInt16(int64_t(l.orgX) + l.extX) || !fitsInt16(int64_t(l.orgY) + l.extY)) return false;
    wmfD_Rect whole, half;
    if (!WmfSession(probeFile(in, l, l.extX, l.extY)).scan(whole)) return false;
    if (!WmfSession(probeFile(in, l, halfX, halfY)).scan(half)) return false;
    const double wholeW = double(whole.BR.x) - whole.TL.x, wholeH = double(whole.BR.y) - whole.TL.y;
    const double scaleX = (wholeW - (double(half.BR.x) - half.TL.x)) / (std::abs(l.extX) - std::abs(halfX));
    const double scaleY = (wholeH - (double(half.BR.y) - half.TL.y)) / (std::abs(l.extY) - std::abs(halfY));
    const double padX = (wholeW - scaleX * std::abs(l.extX)) / 2, padY = (wholeH - scaleY * std::abs(l.extY)) / 2;
    frame.TL.x = float(whole.TL.x + padX), frame.TL.y = float(whole.TL.y + padY);
    frame.BR.x = float(whole.BR.x - padX), frame.BR.y = float(whole.BR.y - padY);
    return frame.BR.x > frame.TL.x && frame.BR.y > frame.TL.y;
}

}  // namespace

bool wmfToSvg(ByteSpan in, const WmfLayout& layout, int32_t width, int32_t height, std::string& svg) {
    if (layout.recordsAt < 18 || layout.recordsAt > in.size || std::abs(layout.extX) < 2 || std::abs(layout.extY) < 2)
        return false;
    wmfD_Rect frame;
    if (!windowInDevice(in, layout, frame)) return false;
    // The library sizes its record buffer from the header's largest-record field: it gets
    // the measured size, so a few bytes cannot make it allocate gigabytes.
    std::vector<uint8_t> bytes(in.data, in.data + in.size);
    const size_t h = layout.recordsAt - 18;
    for (int i = 0; i < 4; ++i) bytes[h + 12 + i] = uint8_t(layout.largestRecord >> (8 * i));
    if (!WmfSession(std::move(bytes)).play(frame, width, height, svg)) return false;
    tidyDeviceSvg(svg);
    imagesFillTheirBox(svg);
    return true;
}

}  // namespace orv

