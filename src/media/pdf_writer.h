// Writes a PDF document of image pages: each page is the image drawn inside a border of a
// given colour, the page sized from the image's pixels at a resolution. JPEG files are
// embedded as they are (DCT); other images are decoded and embedded deflated, with a soft
// mask when any pixel is not opaque.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/file_write.h"

namespace orv {

struct PdfPageSettings {
    int32_t dpi = 72;
    double border[4] = {0, 0, 0, 0};  // left, top, right, bottom in points
    uint8_t borderRgb[3] = {255, 255, 255};
};

struct PdfSlideShow {
    bool on = false;
    int32_t transition = 0;  // index into the transition styles (see pdf_writer.cpp)
    int32_t transitionSeconds = 1;
    int32_t pageSeconds = 4;  // each page shows this long before the next
};

// Writes the document to path through a temporary file renamed into place, so a failed
// write leaves an earlier file at path untouched. NotOffered when there is no path, no image
// or no resolution, or an image cannot be read; Failed when the file cannot be written. A
// reason is in message either way, and no file is made.
FileWrite writeImagePdf(const std::vector<std::string>& images, const PdfPageSettings& page, const PdfSlideShow& show,
                   const char* path, std::string& message);

}  // namespace orv
