// Tablet entry points. Without a tablet each returns its neutral value and reports nothing.
#include "api/guard.h"
#include "tablet/tablet.h"

using namespace orv;

extern "C" {

// The result of initTablet on the engine's shared tablet state is returned as is; the 0 given to
// guarded is this call's fallback value.
ORV_API int32_t ORV_CALL ORV_InitTablet(void* window) {
    return guarded(nullptr, 0, [&] { return initTablet(engine().tablet, window); });
}
ORV_API void ORV_CALL ORV_SetTabletOrigin(void) {
    // The void entry points pass guarded no fallback value, only nullptr where other files pass an
    // err:: code.
    guarded(nullptr, [&] { setTabletOrigin(engine().tablet); });
}
ORV_API void ORV_CALL ORV_CloseTablet(void) {
    guarded(nullptr, [&] { closeTablet(engine().tablet); });
}
ORV_API void ORV_CALL ORV_ResetTabletPressure(void) {
    guarded(nullptr, [&] { resetTabletPressure(engine().tablet); });
}
ORV_API int32_t ORV_CALL ORV_ReadTabletPackets(void) {
    return guarded(nullptr, 0, [&] { return readTabletPackets(engine().tablet); });
}
ORV_API int32_t ORV_CALL ORV_ReadTabletPressure(int32_t index) {
    // The index reaches readTabletPressure as the caller gave it; this layer checks no range.
    return guarded(nullptr, int32_t{}, [&] { return readTabletPressure(engine().tablet, index); });
}
ORV_API int32_t ORV_CALL ORV_ReadRawTabletPressure(int32_t index) {
    return guarded(nullptr, int32_t{}, [&] { return readRawTabletPressure(engine().tablet, index); });
}
ORV_API int32_t ORV_CALL ORV_IsPacketInvert(int32_t index) {
    return guarded(nullptr, int32_t{}, [&] { return isPacketInvert(engine().tablet, index); });
}
ORV_API int32_t ORV_CALL ORV_PacketStatus(int32_t index) {
    // The status goes through static_cast so the export keeps a plain int32_t return.
    return guarded(nullptr, int32_t{}, [&] { return static_cast<int32_t>(packetStatus(engine().tablet, index)); });
}
ORV_API int32_t ORV_CALL ORV_ReadTabletX(int32_t index) {
    // X and Y are read separately, each with the same packet index.
    return guarded(nullptr, int32_t{}, [&] { return readTabletX(engine().tablet, index); });
}
ORV_API int32_t ORV_CALL ORV_ReadTabletY(int32_t index) {
    return guarded(nullptr, int32_t{}, [&] { return readTabletY(engine().tablet, index); });
}

}  // extern "C"
