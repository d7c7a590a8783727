/*
 * Builds a PDF with one page per image file and writes it to a ByteSink. writeImagePdf checks its
 * arguments and loads every image into a PdfImage before the output is opened, so an unreadable
 * image stops the job early. loadPdfImage passes JPEG bytes through unchanged once jpegFrame has
 * read their frame header. It decodes any other format to a deflated RGB plane plus an optional
 * deflated alpha plane. writeDocument then assigns object numbers and emits each object through
 * PdfOut, which records every object's byte offset so that finish can write the cross-reference
 * table.
 */
#include "media/pdf_writer.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include <zlib.h>

#include "imaging/codecs/byte_io.h"
#include "imaging/codecs/formats.h"

namespace orv {

namespace {

// One image as it goes into the document.
struct PdfImage {
    int32_t width = 0, height = 0;
    const char* colourSpace = "/DeviceRGB";
    bool dct = false;
    bool cmykInverted = false;         // Adobe CMYK JPEGs store inverted inks
    std::vector<uint8_t> data;         // DCT bytes or deflated samples
    std::vector<uint8_t> alphaDeflated;  // empty: opaque
};

// The frame header of a baseline or progressive 8-bit JPEG: size and components (1, 3, 4).
bool jpegFrame(const std::vector<uint8_t>& b, PdfImage& img) {
    // A JPEG starts with the two-byte start-of-image marker; anything else is left to the general
    // decoder in loadPdfImage.
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    bool adobe = false;
    size_t p = 2;
    // Each segment needs a marker and a two-byte length, hence four bytes; running off the end
    // without a frame header returns false.
    while (p + 4 <= b.size()) {
        if (b[p] != 0xFF) return false;
        uint8_t m = b[p + 1];
        // A run of 0xFF bytes is fill before a marker, so one byte is skipped at a time.
        if (m == 0xFF) {
            ++p;
            continue;
        }
        // These markers stand alone with no length field, so only the two marker bytes are stepped
        // over.
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            p += 2;
            continue;
        }
        // The big-endian length counts its own two bytes but not the marker, so the next segment
        // starts at p + 2 + len.
        size_t len = size_t(b[p + 2]) << 8 | b[p + 3];
        if (len < 2 || p + 2 + len > b.size()) return false;
        // An APP14 segment naming Adobe that comes before the frame header marks four-component
        // data as inverted.
        if (m == 0xEE && len >= 7 && std::memcmp(&b[p + 4], "Adobe", 5) == 0) adobe = true;
        if (m == 0xC0 || m == 0xC1 || m == 0xC2) {
            // The frame needs precision, height, width and component count, 6 bytes after the
            // length, so len must be at least 8; the bounds check above keeps b[p + 9] inside the
            // buffer. Only 8-bit samples are accepted.
            if (len < 8 || b[p + 4] != 8) return false;
            img.height = int32_t(b[p + 5]) << 8 | b[p + 6];
            img.width = int32_t(b[p + 7]) << 8 | b[p + 8];
            int comps = b[p + 9];
            if (img.width <= 0 || img.height <= 0) return false;
            if (comps == 1) img.colourSpace = "/DeviceGray";
            else if (comps == 3) img.colourSpace = "/DeviceRGB";
            else if (comps == 4) img.colourSpace = "/DeviceCMYK", img.cmykInverted = adobe;
            else return false;
            return true;
        }
        // Reaching scan data or the end marker before a frame header means the file cannot be
        // embedded as DCT.
        if (m == 0xD9 || m == 0xDA) return false;
        p += 2 + len;
    }
    return false;
}

bool deflateBytes(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    // compressBound gives the worst-case output size, so compress2 cannot run out of room; the
    // vector is trimmed to the real length afterwards.
    uLongf n = compressBound(static_cast<uLong>(in.size()));
    out.resize(n);
    if (compress2(out.data(), &n, in.data(), static_cast<uLong>(in.size()), 6) != Z_OK) return false;
    out.resize(n);
    return true;
}

bool loadPdfImage(const std::string& path, PdfImage& img) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path.c_str(), bytes)) return false;
    // A JPEG is embedded as is, and the viewer decodes it through /DCTDecode, so no pixels are
    // decoded here.
    if (jpegFrame(bytes, img)) {
        img.dct = true;
        img.data = std::move(bytes);
        return true;
    }
    RgbaImage rgba;
    if (!readImage({bytes.data(), bytes.size()}, 0xFFFFFF, rgba) || rgba.empty()) return false;
    // PDF image samples carry no alpha, so the RGBA pixels are split into a packed RGB plane and a
    // separate alpha plane.
    size_t n = size_t(rgba.width) * rgba.height;
    std::vector<uint8_t> rgb(n * 3), alpha(n);
    bool opaque = true;
    for (size_t i = 0; i < n; ++i) {
        std::memcpy(&rgb[i * 3], &rgba.rgba[i * 4], 3);
        alpha[i] = rgba.rgba[i * 4 + 3];
        opaque = opaque && alpha[i] == 255;
    }
    img.width = rgba.width;
    img.height = rgba.height;
    if (!deflateBytes(rgb, img.data)) return false;
    // When every alpha is 255, alphaDeflated stays empty. writeDocument reads that as no soft
    // mask, so the page takes three objects instead of four.
    return opaque || deflateBytes(alpha, img.alphaDeflated);
}

// Page transitions by index; out-of-range indices use the last.
const char* const kTransitions[] = {"/R",    "/Split", "/Blinds", "/Box",   "/Wipe",    "/Dissolve",
                                    "/Glitter", "/Fly", "/Push",   "/Cover", "/Uncover", "/Fade"};

// Counts every byte written, since the cross-reference table must give each object's exact offset
// from the start of the file.
class PdfOut {
public:
    explicit PdfOut(ByteSink& sink) : sink_(sink) {}
    bool ok() const { return sink_.ok(); }
    void raw(const void* p, size_t n) {
        sink_.write(p, n);
        pos_ += n;
    }
    void text(const std::string& s) { raw(s.data(), s.size()); }
    // Starts object number id (1-based, in order).
    void begin(size_t id) {
        // offsets_[id - 1] holds object id's offset; the vector grows to the highest id begun so
        // far.
        if (offsets_.size() < id) offsets_.resize(id);
        offsets_[id - 1] = pos_;
        text(std::to_string(id) + " 0 obj\n");
    }
    void end() { text("\nendobj\n"); }
    void stream(size_t id, const std::string& dict, const std::vector<uint8_t>& data) {
        begin(id);
        // /Length is the byte count of data alone, not counting the newlines around the stream
        // keywords.
        text("<<" + dict + " /Length " + std::to_string(data.size()) + ">>\nstream\n");
        raw(data.data(), data.size());
        text("\nendstream");
        end();
    }
    void finish(size_t rootId) {
        // startxref must point at the xref keyword itself, so the position is taken before writing
        // it.
        size_t xref = pos_;
        // Entry 0 is the free head that every table begins with, so there is one more entry than
        // objects: 5 objects give "0 6" and /Size 6.
        text("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
        char line[32];
        for (size_t off : offsets_) {
            // Each entry is exactly 20 bytes: a ten-digit zero-padded offset, the generation, n,
            // then a space and newline.
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
            text(line);
        }
        text("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(rootId) +
             " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
    }

private:
    ByteSink& sink_;
    size_t pos_ = 0;
    std::vector<size_t> offsets_;
};

// Prints four decimals, then trims trailing zeros and a bare point: 144.5 gives "144.5000" and
// then "144.5", 100 gives "100", and 0 gives "0". Integer digits are never trimmed, because the
// point stops the loop.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f", v);
    std::string s(b);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Objects: 1 catalogue, 2 page tree, then per page: page, contents, image, [soft mask].
bool writeDocument(ByteSink& sink, const std::vector<PdfImage>& images, const PdfPageSettings& ps,
                   const PdfSlideShow& show) {
    PdfOut out(sink);
    // The second line of high bytes is the usual marker telling readers that the file holds binary
    // data.
    out.text("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
    std::vector<size_t> pageIds;
    // Ids are assigned before any writing so the page tree can list every page up front. An opaque
    // image takes page, contents and image ids, and an image with alpha adds a mask id. Example:
    // an opaque image and then one with alpha take ids 3 to 5 and 6 to 9, so a third image would
    // start at 10.
    size_t next = 3;
    for (const PdfImage& img : images) {
        pageIds.push_back(next);
        next += img.alphaDeflated.empty() ? 3 : 4;
    }
    out.begin(1);
    out.text(std::string("<< /Type /Catalog /Pages 2 0 R") + (show.on ? " /PageMode /FullScreen" : "") + " >>");
    out.end();
    out.begin(2);
    std::string kids;
    for (size_t id : pageIds) kids += std::to_string(id) + " 0 R ";
    out.text("<< /Type /Pages /Count " + std::to_string(images.size()) + " /Kids [" + kids + "] >>");
    out.end();
    // A PDF point is 1/72 inch, so at 144 dpi a 288-pixel-wide image is 144 points wide; the
    // borders, already in points, are added around it.
    const double ptPerPixel = 72.0 / ps.dpi;
    const double grey[3] = {ps.borderRgb[0] / 255.0, ps.borderRgb[1] / 255.0, ps.borderRgb[2] / 255.0};
    for (size_t i = 0; i < images.size(); ++i) {
        const PdfImage& img = images[i];
        size_t id = pageIds[i];
        double w = img.width * ptPerPixel, h = img.height * ptPerPixel;
        double pw = w + ps.border[0] + ps.border[2], ph = h + ps.border[1] + ps.border[3];
        out.begin(id);
        std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + num(pw) + " " + num(ph) + "] /Contents " +
                           std::to_string(id + 1) + " 0 R /Resources << /XObject << /Im0 " + std::to_string(id + 2) +
                           " 0 R >> >>";
        if (show.on) {
            int n = static_cast<int>(sizeof kTransitions / sizeof kTransitions[0]);
            // Out-of-range indices are clamped: any negative value picks /R, and 12 or more picks
            // /Fade.
            int t = show.transition < 0 ? 0 : show.transition >= n ? n - 1 : show.transition;
            page += " /Dur " + std::to_string(show.pageSeconds) + " /Trans << /Type /Trans /S " + kTransitions[t] +
                    " /D " + std::to_string(show.transitionSeconds) + " >>";
        }
        out.text(page + " >>");
        out.end();
        // Fills the whole page with the border colour, then draws the image. The matrix scales the
        // image's unit square to w by h points and shifts it by the left and bottom borders, since
        // PDF's origin is the lower-left corner.
        std::string content = "q " + num(grey[0]) + " " + num(grey[1]) + " " + num(grey[2]) + " rg 0 0 " + num(pw) + " " +
                              num(ph) + " re f Q\nq " + num(w) + " 0 0 " + num(h) + " " + num(ps.border[0]) + " " +
                              num(ps.border[3]) + " cm /Im0 Do Q\n";
        out.stream(id + 1, "", std::vector<uint8_t>(content.begin(), content.end()));
        std::string dict = " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                           std::to_string(img.height) + " /BitsPerComponent 8 /ColorSpace " + img.colourSpace +
                           (img.dct ? " /Filter /DCTDecode" : " /Filter /FlateDecode");
        // Maps 0 to 1 and 1 to 0 on all four channels, flipping inverted CMYK samples back.
        if (img.cmykInverted) dict += " /Decode [1 0 1 0 1 0 1 0]";
        // The mask is object id + 3, the fourth id reserved for images with alpha.
        if (!img.alphaDeflated.empty()) dict += " /SMask " + std::to_string(id + 3) + " 0 R";
        out.stream(id + 2, dict, img.data);
        if (!img.alphaDeflated.empty())
            out.stream(id + 3,
                       " /Type /XObject /Subtype /Image /Width " + std::to_string(img.width) + " /Height " +
                           std::to_string(img.height) + " /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /FlateDecode",
                       img.alphaDeflated);
    }
    // Object 1 is the catalogue, so it is the trailer's /Root.
    out.finish(1);
    // Write errors anywhere are seen once, here, through the sink's state rather than after each
    // write.
    return out.ok();
}

}  // namespace

FileWrite writeImagePdf(const std::vector<std::string>& paths, const PdfPageSettings& page, const PdfSlideShow& show,
                        const char* path, std::string& message) {
    // These checks and the image loading below all run before the FileSink is made, so a
    // NotOffered result never opens an output file.
    if (!path || !*path) {
        message = "no output path";
        return FileWrite::NotOffered;
    }
    if (paths.empty()) {
        message = "no images";
        return FileWrite::NotOffered;
    }
    if (page.dpi <= 0) {
        message = "bad resolution";
        return FileWrite::NotOffered;
    }
    // All images are held in memory at once before writing begins.
    std::vector<PdfImage> images(paths.size());
    for (size_t i = 0; i < paths.size(); ++i)
        if (!loadPdfImage(paths[i], images[i])) {
            message = "cannot read image " + paths[i];
            return FileWrite::NotOffered;
        }
    FileSink sink(path);
    if (!sink.isOpen()) {
        message = "cannot create " + std::string(path);
        return FileWrite::Failed;
    }
    // The result is Written only when both the document and the sink's commit succeed.
    if (!writeDocument(sink, images, page, show) || !sink.commit()) {
        message = "cannot write " + std::string(path);
        return FileWrite::Failed;
    }
    message = "ok";
    return FileWrite::Written;
}

}  // namespace orv
