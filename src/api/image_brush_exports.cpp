// Image brushes: pictures stamped through the pickup buffer.
#include "brush/image_brush.h"
#include "api/guard.h"

using namespace orv;

namespace {
// The image brush state is process-wide, so every call below works on the same brush.
ImageBrushState& imageBrush() { return engine().imageBrush; }
// Gives the subsystem only the engine page seen as its PageGeometry.
const PageGeometry& page() { return engine().page; }
}  // namespace

extern "C" {

ORV_API void ORV_CALL ORV_LoadImageBrush(const char* path) {
    guarded(err::LoadImageBrush, [&] { loadImageBrush(imageBrush(), page(), path); });
}
ORV_API void ORV_CALL ORV_LoadImageBrushFromRGBA32(const uint8_t* buffer, int32_t width, int32_t height) {
    guarded(err::LoadImageBrushFromRGBA32, [&] { loadImageBrushRGBA32(imageBrush(), page(), buffer, width, height); });
}
ORV_API void ORV_CALL ORV_LoadImageBrushArray(const char* path) {
    guarded(err::LoadImageBrushArray, [&] { loadImageBrushArray(imageBrush(), page(), path); });
}
ORV_API void ORV_CALL ORV_CopyFromImageBrushArray(float position) {
    // Uses a null error text, so a failed copy is silent.
    guarded(nullptr, [&] { copyFromImageBrushArray(imageBrush(), position); });
}
ORV_API void ORV_CALL ORV_FillImageBrush(uint8_t r, uint8_t g, uint8_t b) {
    // Fill and colour both read the brush settings together with the red, green and blue values.
    guarded(err::FillImageBrush, [&] { fillImageBrush(imageBrush(), page(), engine().brush.settings, r, g, b); });
}
ORV_API void ORV_CALL ORV_ColorImageBrush(uint8_t r, uint8_t g, uint8_t b) {
    guarded(err::ColorImageBrush, [&] { colorImageBrush(imageBrush(), page(), engine().brush.settings, r, g, b); });
}
ORV_API void ORV_CALL ORV_CopyToImageBrush(void) {
    guarded(err::CopyToImageBrush, [&] { copyToImageBrush(imageBrush(), page(), engine().brush); });
}
ORV_API void ORV_CALL ORV_SizeImageBrush(void) {
    guarded(err::SizeImageBrush, [&] { sizeImageBrush(imageBrush(), page(), engine().brush.settings); });
}
ORV_API void ORV_CALL ORV_CopyFromImageBrush(int32_t mix) {
    // This reports failures with the SizeImageBrush text, the same one ORV_SizeImageBrush uses.
    guarded(err::SizeImageBrush, [&] { copyFromImageBrush(imageBrush(), page(), engine().brush, mix); });
}
ORV_API void ORV_CALL ORV_RotateImageBrush(int32_t degrees) {
    // The turn needs only the brush state and the degrees, not the page.
    guarded(err::RotateImageBrush, [&] { rotateImageBrush(imageBrush(), degrees); });
}
ORV_API void ORV_CALL ORV_CopyFromImageBrushRotate(int32_t mix) {
    // Unlike the unrotated copy, this one reports nothing on failure.
    guarded(nullptr, [&] { copyFromImageBrushRotate(imageBrush(), page(), engine().brush, mix); });
}
ORV_API void ORV_CALL ORV_SaveImageBrush(const char* path) {
    guarded(err::SaveImageBrush, [&] { saveImageBrush(imageBrush(), path); });
}

}  // extern "C"
