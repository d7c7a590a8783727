// Work-buffer entry points: allocate, refresh, copy into and release the 8-bit page copies.
#include "core/work_buffers.h"
#include "api/guard.h"

using namespace orv;

extern "C" {

ORV_API void ORV_CALL ORV_IPLAllocSrcBuffer32(void) {
    // Each allocate and free call hands guarded its own err:: code, while the set and update calls
    // pass nullptr.
    guarded(err::IPLAllocSrcBuffer32, [&] { allocSrcBuffer32(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLFreeSrcBuffer32(void) {
    guarded(err::IPLFreeSrcBuffer32, [&] { freeSrcBuffer32(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLAllocDstBuffer32(void) {
    guarded(err::IPLAllocDstBuffer32, [&] { allocDstBuffer32(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLFreeDstBuffer32(void) {
    guarded(err::IPLFreeDstBuffer32, [&] { freeDstBuffer32(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLSetSrcBuffer32(const void* pixels) {
    // The caller's pixels are passed by const pointer; what setSrcBuffer32 keeps is up to it.
    guarded(nullptr, [&] { setSrcBuffer32(engine().page, pixels); });
}
ORV_API void ORV_CALL ORV_IPLSetDstBuffer32(const void* pixels) {
    // The destination buffer takes its contents the same way as the source buffer.
    guarded(nullptr, [&] { setDstBuffer32(engine().page, pixels); });
}
ORV_API void* ORV_CALL ORV_IPLUpdateSrcBuffer32(void) {
    // The fallback is cast to void* so it has the same type as the pointer updateSrcBuffer32
    // returns.
    return guarded(nullptr, static_cast<void*>(nullptr), [&] { return updateSrcBuffer32(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLAllocSrcBuffer24(void) {
    // The 24-bit buffers have only allocate and free entry points here; no set or update call
    // exists for them.
    guarded(err::IPLAllocSrcBuffer24, [&] { allocSrcBuffer24(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLFreeSrcBuffer24(void) {
    guarded(err::IPLFreeSrcBuffer24, [&] { freeSrcBuffer24(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLAllocDstBuffer24(void) {
    guarded(err::IPLAllocDstBuffer24, [&] { allocDstBuffer24(engine().page); });
}
ORV_API void ORV_CALL ORV_IPLFreeDstBuffer24(void) {
    guarded(err::IPLFreeDstBuffer24, [&] { freeDstBuffer24(engine().page); });
}

}  // extern "C"
