// Writing the flattened page to a file one row at a time: the page is never held whole,
// only one row of layer pixels and one output row.
#pragma once
#include <cstdint>
#include <functional>

#include "core/page.h"
#include "media/file_write.h"

namespace orv {

// Fills `row` with page row y of the flattened page: pageWidth RGBA64 pixels.
using PageRowSource = std::function<void(int32_t y, uint16_t* row)>;

// The page's own rows: the visible layers merged for the rectangle (0, y, pageWidth, 1).
// The source refers to page, which must outlive it.
PageRowSource mergedRowSource(Page& page);

// Writes a page of the given size with the page writer the extension's format offers for 3
// (RGB) or 4 (RGBA) channels. An extension without such a writer, an empty page or rows
// that cannot be allocated write nothing (NotOffered). An existing file at the path is
// replaced only once the new one is complete.
FileWrite savePageToFile(const PageGeometry& g, const char* path, const char* extension, int32_t dpi, int channels,
                    const PageRowSource& rows);

}  // namespace orv
