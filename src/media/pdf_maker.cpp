/*
 * Collects image paths and the page, border and slide show settings in PdfMaker, then hands them
 * all to writeImagePdf in one call. The outcome stays in written and message until reset replaces
 * the whole maker with a default one. makeEnginePdf applies a fixed sequence of settings, makes
 * the document and resets.
 */
#include "media/pdf_maker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace orv {

int32_t PdfMaker::reset() {
    *this = PdfMaker{};
    return 1;
}

int32_t PdfMaker::addImage(const char* path) {
    if (!path || !*path) return 0;
    // Only checks that the file opens for reading at this moment; the path is stored as given.
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    std::fclose(f);
    images.emplace_back(path);
    return 1;
}

int32_t PdfMaker::silentRunning() {
    silent = true;
    return 1;
}

int32_t PdfMaker::setDpi(int32_t dpi) {
    if (dpi <= 0) return 0;
    page.dpi = dpi;
    return 1;
}

int32_t PdfMaker::deleteImagesOnConvert() {
    deleteImages = true;
    return 1;
}

int32_t PdfMaker::setBorder(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Any negative side rejects all four, so the border is never half changed.
    if (left < 0 || top < 0 || right < 0 || bottom < 0) return 0;
    page.border[0] = left;
    page.border[1] = top;
    page.border[2] = right;
    page.border[3] = bottom;
    return 1;
}

int32_t PdfMaker::setBorderColor(int32_t red, int32_t green, int32_t blue) {
    // Out-of-range channels are clamped: 300 becomes 255 and -5 becomes 0.
    page.borderRgb[0] = static_cast<uint8_t>(std::clamp(red, 0, 255));
    page.borderRgb[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
    page.borderRgb[2] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
    return 1;
}

int32_t PdfMaker::slideShow(int32_t transition, int32_t transitionSeconds, int32_t pageSeconds) {
    show.on = true;
    show.transition = transition;
    // Negative transition times become 0, and a page time below 1 becomes 1.
    show.transitionSeconds = std::max(transitionSeconds, 0);
    show.pageSeconds = std::max(pageSeconds, 1);
    return 1;
}

int32_t PdfMaker::makePdf(const char* path, int32_t, char* messageBuffer, int32_t messageSize) {
    written = writeImagePdf(images, page, show, path, message);
    const bool ok = written == FileWrite::Written;
    if (ok && deleteImages)
        for (const std::string& p : images) {
            // The document may have been written over one of its own images (by the same
            // name, another spelling or a link): that file is the document now.
            std::error_code ec;
            // A file whose comparison fails, for instance because it no longer exists, is not
            // removed.
            if (!std::filesystem::equivalent(p, path, ec) && !ec) std::remove(p.c_str());
        }
    if (messageBuffer && messageSize > 0) {
        // The copy is cut to messageSize - 1 bytes and zero-terminated; a messageSize of 1 yields
        // an empty string.
        size_t n = std::min(message.size(), static_cast<size_t>(messageSize - 1));
        std::memcpy(messageBuffer, message.data(), n);
        messageBuffer[n] = 0;
    }
    return ok ? 1 : 0;
}

int32_t makeEnginePdf(PdfMaker& maker, const char* path, bool slideShow, FileWrite& written) {
    if (slideShow) maker.slideShow(9, 1, 4);
    maker.silentRunning();
    maker.setDpi(96);
    maker.deleteImagesOnConvert();
    maker.setBorder(20, 20, 20, 20);
    maker.setBorderColor(196, 196, 196);
    char message[1024];
    maker.makePdf(path, 0, message, sizeof message);
    // written is copied before reset, which would set it back to NotOffered.
    written = maker.written;
    return maker.reset();
}

}  // namespace orv
