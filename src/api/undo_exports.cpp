// Undo history entry points.
#include "api/guard.h"
#include "undo/undo.h"

using namespace orv;

extern "C" {

ORV_API void ORV_CALL ORV_SetUndoLevels(int32_t levels) {
    // Only SetUndoLevels and ClearUndo hand guarded the err::ClearUndo code; most other undo calls
    // pass nullptr.
    guarded(err::ClearUndo, [&] { setUndoLevels(engine().page, engine().undo, levels); });
}
ORV_API void ORV_CALL ORV_SetUndoMB(int32_t megabytes) {
    // The limit is given in megabytes, while ORV_ReduceUndo takes kilobytes.
    guarded(nullptr, [&] { setUndoMB(engine().page, engine().undo, megabytes); });
}
ORV_API int32_t ORV_CALL ORV_GetTotalUndoMemory(void) {
    // The total needs the page as well as the undo state; the current figure reads only the undo
    // state.
    return guarded(nullptr, 0, [&] { return totalUndoMemoryMB(engine().page, engine().undo); });
}
ORV_API int32_t ORV_CALL ORV_GetCurrentUndoMemory(void) {
    return guarded(nullptr, 0, [&] { return currentUndoMemoryMB(engine().undo); });
}
ORV_API void ORV_CALL ORV_PauseUndo(void) {
    guarded(nullptr, [&] { pauseUndo(engine().undo); });
}
ORV_API void ORV_CALL ORV_ResumeUndo(void) {
    guarded(nullptr, [&] { resumeUndo(engine().undo); });
}
ORV_API void ORV_CALL ORV_SaveUndoBuffer(uint8_t savePixels, uint8_t saveMask) {
    // Each byte flag counts as true when it is nonzero.
    guarded(err::SaveUndoBuf, [&] { saveUndoBuffer(engine().page, engine().undo, savePixels != 0, saveMask != 0); });
}
ORV_API void ORV_CALL ORV_SaveUndoBackBuffer(int32_t layer) {
    // The back buffer is saved for the numbered layer passed in.
    guarded(nullptr, [&] { saveUndoBackBuffer(engine().page, engine().undo, layer); });
}
ORV_API void ORV_CALL ORV_Undo(void) {
    guarded(nullptr, [&] { undo(engine().page, engine().undo); });
}
ORV_API void ORV_CALL ORV_Redo(void) {
    guarded(nullptr, [&] { redo(engine().page, engine().undo); });
}
ORV_API int32_t ORV_CALL ORV_CanUndo(void) {
    // The bool becomes 1 or 0 for C callers, matching the 0 fallback.
    return guarded(nullptr, 0, [&] { return canUndo(engine().undo) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_CanRedo(void) {
    return guarded(nullptr, 0, [&] { return canRedo(engine().undo) ? 1 : 0; });
}
ORV_API int32_t ORV_CALL ORV_GetRedoCount(void) {
    // Counts are returned as updateCount gives them, with 0 as the fallback.
    return guarded(nullptr, 0, [&] { return redoCount(engine().undo); });
}
ORV_API int32_t ORV_CALL ORV_GetUndoCount(void) {
    return guarded(nullptr, 0, [&] { return undoCount(engine().undo); });
}
ORV_API void ORV_CALL ORV_ClearUndo(void) {
    guarded(err::ClearUndo, [&] { clearUndo(engine().page, engine().undo); });
}
ORV_API void ORV_CALL ORV_ReduceUndo(int32_t kilobytes) {
    // The amount is in kilobytes, unlike ORV_SetUndoMB.
    guarded(nullptr, [&] { reduceUndo(engine().undo, kilobytes); });
}

}  // extern "C"
