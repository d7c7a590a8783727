// System and memory service entry points.
#include <cstdlib>
#include <cstring>

#include "api/guard.h"
#include "platform/memory_status.h"
#include "platform/system_info.h"

using namespace orv;

extern "C" {

ORV_API void* ORV_CALL ORV_Alloc(int32_t size) {
    return guarded(nullptr, static_cast<void*>(nullptr), [&] {
        // A negative size returns null without calling malloc; a size of 0 asks for 1 byte, so
        // ORV_Alloc(0) returns a real pointer whenever malloc succeeds.
        return size < 0 ? nullptr : std::malloc(size ? static_cast<size_t>(size) : 1);
    });
}
ORV_API void ORV_CALL ORV_Free(void* p) {
    // std::free accepts null as a no-op, so freeing a failed allocation is harmless.
    guarded(nullptr, [&] { std::free(p); });
}
ORV_API void ORV_CALL ORV_Memcpy(void* dst, const void* src, int32_t n) {
    // Copies only when both pointers are non-null and n is positive; otherwise the call does
    // nothing.
    guarded(nullptr, [&] { if (dst && src && n > 0) std::memcpy(dst, src, static_cast<size_t>(n)); });
}
ORV_API void* ORV_CALL BankAdrs(void* p) {
    // Returns its argument unchanged.
    return guarded(nullptr, static_cast<void*>(nullptr), [&] { return p; });
}
ORV_API int32_t ORV_CALL ORV_RenameFile(const char* oldPath, const char* newPath) {
    // renameNoReplace's boolean result becomes 1 or 0.
    return guarded(nullptr, int32_t{}, [&] { return renameNoReplace(oldPath, newPath) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_SetWindowRedraw(void* window, uint8_t on) {
    return guarded(nullptr, int32_t{}, [&] { return setWindowRedraw(window, on); });
}
ORV_API int32_t ORV_CALL ORV_RedrawWindow(void* window) {
    return guarded(nullptr, int32_t{}, [&] { return redrawWindow(window); });
}

ORV_API int32_t ORV_CALL ORV_GetTotalPhyMemory(void) {
    // Each memory query takes a fresh status snapshot and converts one field with megabytes; the
    // six getters differ only in the field read.
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().totalPhys); });
}
ORV_API int32_t ORV_CALL ORV_GetAvailPhyMemory(void) {
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().availPhys); });
}
ORV_API int32_t ORV_CALL ORV_GetTotalPgMemory(void) {
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().totalPageFile); });
}
ORV_API int32_t ORV_CALL ORV_GetAvailPgMemory(void) {
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().availPageFile); });
}
ORV_API int32_t ORV_CALL ORV_GetTotalVirMemory(void) {
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().totalVirtual); });
}
ORV_API int32_t ORV_CALL ORV_GetAvailVirMemory(void) {
    return guarded(nullptr, int32_t{}, [&] { return megabytes(queryMemoryStatus().availVirtual); });
}

ORV_API uint32_t ORV_CALL ORV_GetWindowBackgroundColor(void) {
    // These window metrics are fixed constants and are not queried from the system.
    return guarded(nullptr, uint32_t{}, [&] { return kWindowBackgroundColour; });
}
ORV_API uint32_t ORV_CALL ORV_GetWindowTextColor(void) {
    return guarded(nullptr, uint32_t{}, [&] { return kWindowTextColour; });
}
ORV_API int32_t ORV_CALL ORV_GetWindowCaptionSize(void) {
    return guarded(nullptr, int32_t{}, [&] { return kWindowCaptionSize; });
}
ORV_API int32_t ORV_CALL ORV_GetWindowSmallCaptionSize(void) {
    return guarded(nullptr, int32_t{}, [&] { return kWindowSmallCaptionSize; });
}
ORV_API int32_t ORV_CALL ORV_GetWindowFixedFrameSize(void) {
    return guarded(nullptr, int32_t{}, [&] { return kWindowFixedFrameSize; });
}

ORV_API const char* ORV_CALL ORV_GetDirInfo(void) {
    return guarded(nullptr, static_cast<const char*>(nullptr), [&] {
        char* text = engine().settings.systemDirectory;
        // At most size - 1 bytes are copied, so the buffer's last byte is never written here; the
        // result points into engine settings and stays valid after the call.
        std::strncpy(text, systemDirectory(), sizeof(engine().settings.systemDirectory) - 1);
        return text;
    });
}

}  // extern "C"
