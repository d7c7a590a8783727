// The document maker the host drives: images are listed one by one, settings applied, then
// the document is made and the maker reset. Each call returns 1 on success, 0 otherwise.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "media/pdf_writer.h"

namespace orv {

struct PdfMaker {
    std::vector<std::string> images;
    PdfPageSettings page;
    PdfSlideShow show;
    bool silent = false;
    bool deleteImages = false;
    std::string message;  // the last make's outcome
    FileWrite written = FileWrite::NotOffered;  // the last make's outcome, as a file write

    // Forgets the images and every setting.
    int32_t reset();
    // Lists an image file; 0 (nothing listed) for a path that names no readable file.
    int32_t addImage(const char* path);
    int32_t silentRunning();
    int32_t setDpi(int32_t dpi);
    int32_t deleteImagesOnConvert();
    int32_t setBorder(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t setBorderColor(int32_t red, int32_t green, int32_t blue);
    // Full-screen slide show: transition style, transition seconds, seconds per page.
    int32_t slideShow(int32_t transition, int32_t transitionSeconds, int32_t pageSeconds);
    // Writes the document; the message (at most messageSize bytes with the terminating zero)
    // tells the outcome. The listed files are deleted only after a successful write, and
    // only when asked to; a listed file that is the document just written is kept.
    int32_t makePdf(const char* path, int32_t options, char* messageBuffer, int32_t messageSize);
};

// The engine's document sequence: silent running, 96 dpi, delete images on convert, a border
// of 20 points in light grey (196, 196, 196), make, reset. Returns the reset's result;
// `written` tells how the make went.
int32_t makeEnginePdf(PdfMaker& maker, const char* path, bool slideShow, FileWrite& written);

}  // namespace orv
