// Brush-shape, blob-layer and spline-point entry points.
#include "brush/blob.h"
#include "brush/shape.h"
#include "brush/spline.h"
#include "api/guard.h"

using namespace orv;

extern "C" {

ORV_API void ORV_CALL ORV_SetBrushShape(const char* path, int32_t angle) {
    // The two brush-shape setters differ only in the third field, false here and true in the
    // _ORIGINAL variant.
    guarded(err::SetBrushShape, [&] { setBrushShape(engine().page, engine().brush, {path, angle, false}); });
}
ORV_API void ORV_CALL ORV_SetBrushShape_ORIGINAL(const char* path, int32_t angle) {
    guarded(err::SetBrushShape, [&] { setBrushShape(engine().page, engine().brush, {path, angle, true}); });
}
ORV_API void ORV_CALL ORV_CreateBlobFromImage(int32_t layer, int32_t mode) {
    // layer and mode go to createBlobFromImage unchanged.
    guarded(nullptr, [&] { createBlobFromImage(engine().page, layer, mode); });
}

// The last parameter is unnamed and never read.
ORV_API int32_t ORV_CALL ORV_CalcSpline3(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t) {
    return guarded(nullptr, 0, [&] {
        // Coordinates are converted to uint32_t, so a negative value such as -1 arrives as
        // 4294967295.
        return calcSpline3(engine().brush.spline, uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1), uint32_t(x2),
                           uint32_t(y2));
    });
}
ORV_API int32_t ORV_CALL ORV_GetSplinePointCount(void) {
    // Returns the spline's stored point count directly, with no recalculation.
    return guarded(nullptr, 0, [&] { return engine().brush.spline.count; });
}
ORV_API int32_t ORV_CALL ORV_GetSplinePointX(int32_t index) {
    return guarded(nullptr, 0, [&] { return splinePointX(engine().brush.spline, index); });
}
ORV_API int32_t ORV_CALL ORV_GetSplinePointY(int32_t index) {
    return guarded(nullptr, 0, [&] { return splinePointY(engine().brush.spline, index); });
}

}  // extern "C"
