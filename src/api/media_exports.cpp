// Image files and the loaded-image buffer.
#include "api/guard.h"
#include "media/image_files.h"
#include "media/movie.h"
#include "media/new_rgba.h"
#include "media/page_writer.h"

using namespace orv;

namespace {

// Files are read with metafiles rendered over the paint colour.
uint32_t paintBackground() { return metafileBackground(engine().brush.settings.currentColor); }

// The file writers keep their results (1/0 for the buffer writers, always 0 for the others);
// a write that was started and failed leaves any old file in place and sets the operation's
// last-error text where it has one.
template <class R>
R noteFailedWrite(FileWrite w, StepReport& report, const char* text, R written, R failed) {
    if (w == FileWrite::Failed && text) report.fail(text);
    return w == FileWrite::Written ? written : failed;
}

// A movie that was closed and could not be put in place (an older file kept) is reported by
// the call that closed it.
void noteMovieEnd(MovieEnd e, StepReport& report) {
    if (e == MovieEnd::Failed) report.fail(err::CloseAVI);
}

}  // namespace

extern "C" {

ORV_API int32_t ORV_CALL ORV_GetDPIFromFile(const char* path) {
    return guarded(nullptr, 72, [&] { return dpiFromFile(path); });
}
ORV_API int32_t ORV_CALL ORV_ReadFromFile(const char* path) {
    return guarded(err::ReadFromFile, 0, [&] { return readIntoNewRGBA(engine().media, path, paintBackground()) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_ReadFromFileRGB24(void* dst, int32_t width, int32_t height, const char* path) {
    return guarded(nullptr, 0, [&] {
        return readIntoBuffer(path, static_cast<uint8_t*>(dst), width, height, 3, paintBackground()) ? 1 : 0;
    });
}
ORV_API int32_t ORV_CALL ORV_ReadFromFileRGBA32(void* dst, int32_t width, int32_t height, const char* path) {
    return guarded(nullptr, 0, [&] {
        return readIntoBuffer(path, static_cast<uint8_t*>(dst), width, height, 4, paintBackground()) ? 1 : 0;
    });
}

ORV_API int32_t ORV_CALL ORV_WriteToFileRGB24(const void* src, int32_t width, int32_t height, const char* path,
                                              const char* extension, int32_t dpi) {
    return guarded(err::WriteToFileRGB24, 0, [&](StepReport& r) {
        return noteFailedWrite(writeImageBuffer(static_cast<const uint8_t*>(src), width, height, 3, path, extension, dpi),
                               r, err::WriteToFileRGB24, 1, 0);
    });
}
ORV_API int32_t ORV_CALL ORV_WriteToFileRGBA32(const void* src, int32_t width, int32_t height, const char* path,
                                               const char* extension, int32_t dpi) {
    return guarded(nullptr, 0, [&] {
        return writeImageBuffer(static_cast<const uint8_t*>(src), width, height, 4, path, extension, dpi) ==
                       FileWrite::Written
                   ? 1
                   : 0;
    });
}
ORV_API int32_t ORV_CALL ORV_SavePageToFileRGB24(const char* path, const char* extension, int32_t dpi) {
    return guarded(err::SavePageToFileRGB24, 0, [&](StepReport& r) {
        return noteFailedWrite(savePageToFile(engine().page, path, extension, dpi, 3, mergedRowSource(engine().page)),
                               r, err::SavePageToFileRGB24, 0, 0);
    });
}
ORV_API int32_t ORV_CALL ORV_SavePageToFileRGB32(const char* path, const char* extension, int32_t dpi) {
    return guarded(err::SavePageToFileRGB32, 0, [&](StepReport& r) {
        return noteFailedWrite(savePageToFile(engine().page, path, extension, dpi, 4, mergedRowSource(engine().page)),
                               r, err::SavePageToFileRGB32, 0, 0);
    });
}
ORV_API int32_t ORV_CALL ORV_MakeThumbnail(const char* source, const char* destination) {
    return guarded(err::MakeThumbnail, 0, [&](StepReport& r) {
        return noteFailedWrite(makeThumbnail(source, destination), r, err::MakeThumbnail, 0, 0);
    });
}
ORV_API int32_t ORV_CALL ORV_MakeWebPic(const char* source, const char* destination, int32_t maxWidth, int32_t maxHeight) {
    return guarded(err::MakeWebPic, 0, [&](StepReport& r) {
        return noteFailedWrite(makeWebPic(source, destination, maxWidth, maxHeight), r, err::MakeWebPic, 0, 0);
    });
}
ORV_API int32_t ORV_CALL ORV_GetNewRGBAWidth(void) {
    return guarded(nullptr, 0, [&] { return engine().media.newRGBA.width(); });
}
ORV_API int32_t ORV_CALL ORV_GetNewRGBAHeight(void) {
    return guarded(nullptr, 0, [&] { return engine().media.newRGBA.height(); });
}
ORV_API void ORV_CALL ORV_GetNewRGBA32(void* dst) {
    guarded(nullptr, [&] { getNewRGBA32(engine().media, static_cast<uint8_t*>(dst)); });
}
ORV_API void ORV_CALL ORV_GetNewRGBA24(void* dst) {
    guarded(nullptr, [&] { getNewRGBA24(engine().media, static_cast<uint8_t*>(dst)); });
}
ORV_API void ORV_CALL ORV_GetResizedNewRGBA24(void* dst, int32_t width, int32_t height) {
    guarded(err::GetResizedNewRGBA24, [&] { getResizedNewRGBA24(engine().media, static_cast<uint8_t*>(dst), width, height); });
}
ORV_API int32_t ORV_CALL ORV_IsNewRGBA32Transparent(void) {
    return guarded(nullptr, 0, [&] { return isNewRGBATransparent(engine().media) ? 1 : 0; });
}
ORV_API void ORV_CALL ORV_SetInNewRGBA(void) {
    guarded(nullptr, [&] { setInNewRGBA(engine().page, engine().media); });
}
// Always 0, also when freeing fails.
ORV_API int32_t ORV_CALL ORV_DeleteNewRGBA(void) {
    return guarded(err::DeleteNewRGBA, 0, [&] {
        deleteNewRGBA(engine().media);
        return 0;
    });
}

}  // extern "C"

// ---- Movies -------------------------------------------------------------------------------
extern "C" {

ORV_API int32_t ORV_CALL ORV_CreateAVI(const char* path, int32_t periodMs) {
    return guarded(err::CreateAVI, 0, [&](StepReport& r) {
        MovieEnd earlier;
        const int32_t handle = createMovie(engine().media, path, periodMs, earlier);
        noteMovieEnd(earlier, r);
        if (!handle) r.fail(err::CreateAVI);
        return handle;
    });
}
// 1 for a frame in the movie; 0 for a bitmap that cannot be loaded (the movie goes on), and
// with the last-error text for a frame the movie refused and every frame after it.
ORV_API int32_t ORV_CALL ORV_WriteAVI(const char* bitmapPath) {
    return guarded(err::WriteAVI, 0, [&](StepReport& r) {
        const MovieFrame f = writeMovieFrame(engine().media, bitmapPath);
        if (f == MovieFrame::Refused) r.fail(err::WriteAVI);
        return f == MovieFrame::Written ? 1 : 0;
    });
}
ORV_API int32_t ORV_CALL ORV_CloseAVI(void) {
    return guarded(err::CloseAVI, 0, [&](StepReport& r) {
        noteMovieEnd(closeMovie(engine().media), r);
        return 0;
    });
}

// ---- Documents ----------------------------------------------------------------------------
ORV_API int32_t ORV_CALL ORV_I2PDF_Reset(void) {
    return guarded(nullptr, 0, [&] { return engine().media.pdf.reset(); });
}
ORV_API int32_t ORV_CALL ORV_I2PDF_AddImage(const char* path) {
    return guarded(nullptr, 0, [&] { return engine().media.pdf.addImage(path); });
}
// The result is the maker's reset whatever became of the document; a document that was
// started and could not be written (any older file kept) sets the last-error text.
ORV_API int32_t ORV_CALL ORV_I2PDF_MakePDF(const char* path) {
    return guarded(err::I2PDF_MakePDF, 0, [&](StepReport& r) {
        FileWrite w;
        const int32_t reset = makeEnginePdf(engine().media.pdf, path, false, w);
        return noteFailedWrite(w, r, err::I2PDF_MakePDF, reset, reset);
    });
}
ORV_API int32_t ORV_CALL ORV_I2PDF_MakePDFSlideshow(const char* path) {
    return guarded(err::I2PDF_MakePDFSlideshow, 0, [&](StepReport& r) {
        FileWrite w;
        const int32_t reset = makeEnginePdf(engine().media.pdf, path, true, w);
        return noteFailedWrite(w, r, err::I2PDF_MakePDFSlideshow, reset, reset);
    });
}

}  // extern "C"
