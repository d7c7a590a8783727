/*
 * Streams a page to an image file. A row source fills one RGBA64 row at a time; the row is
 * narrowed to RGBA32 or RGB24 and passed to the format's row encoder, which writes into a
 * FileSink. mergedRowSource supplies the rows by merging the page's layers over rectangles one
 * pixel high.
 */
#include "media/page_writer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "composite/merge.h"
#include "core/pixel_transfer.h"
#include "imaging/codecs/formats.h"

namespace orv {

PageRowSource mergedRowSource(Page& page) {
    return [&page](int32_t y, uint16_t* row) { mergeRect(page, row, 0, y, page.pageWidth, 1); };
}

FileWrite savePageToFile(const PageGeometry& g, const char* path, const char* extension, int32_t dpi, int channels,
                         const PageRowSource& rows) {
    const ImageFormatRow* f = formatForExtension(extension);
    const int32_t w = g.pageWidth, h = g.pageHeight;
    if (!f || !f->page.has(channels) || w <= 0 || h <= 0) return FileWrite::NotOffered;
    std::vector<uint16_t> row64;
    std::vector<uint8_t> out;
    try {
        row64.resize(size_t(w) * 4);
        out.resize(size_t(w) * size_t(channels));
    } catch (const std::bad_alloc&) {
        // Running out of memory here is reported before any file is opened.
        return FileWrite::NotOffered;
    }
    FileSink sink(path);
    if (!sink.isOpen()) return FileWrite::Failed;
    std::unique_ptr<RowEncoder> enc = startPageRowsAs(*f, sink, w, h, channels, dpi);
    bool good = enc != nullptr;
    const uint8_t* src = reinterpret_cast<const uint8_t*>(row64.data());
    for (int32_t i = 0; good && i < h; ++i) {
        // Bottom-up formats get the last page row first: i = 0 asks for row h - 1.
        rows(f->bottomUp ? h - 1 - i : i, row64.data());
        if (channels == 4)
            rgba64ToRGBA32(out.data(), w * 4, src, w * 8, w, 1);
        else
            rgba64ToRGB24(out.data(), w * 3, src, w * 8, w, 1);
        good = enc->writeRow(out.data());
    }
    // finish runs even after a failed row, but it cannot turn that failure into success.
    good = enc && enc->finish() && good;
    enc.reset();
    return good && sink.commit() ? FileWrite::Written : FileWrite::Failed;
}

}  // namespace orv
