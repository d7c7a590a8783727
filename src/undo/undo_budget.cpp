// The undo history's memory budget and accounting queries.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/page.h"
#include "undo/undo.h"
#include "undo/undo_state.h"

namespace orv {

// Only the automatic budget is recomputed; a fixed one stays as set. For example, with 4 GiB
// physical and 8 GiB commit free, nothing used and a 2000 x 1000 page, 4194304 KB x 0.85 gives
// 3565158 and pageKB is 1953. The budget is then 3565158 - 39060 = 3526098 KB, well above the
// floor of 29295.
void recomputeUndoBudget(const PageGeometry& g, UndoState& u) noexcept {
    if (!u.undoAutoBudget) return;
    const MemoryStatus m = u.memoryStatus();
    const uint64_t availKB = std::min(m.availPhys, m.availPageFile) >> 10;
    // What the history already holds counts as available to it, because releasing entries would
    // return that memory.
    const double x = static_cast<double>(availKB) * 0.85 + u.undoUsedKB;
    const long long pageKB = (static_cast<long long>(g.pageWidth) * g.pageHeight) / 1024;
    // Capping at 1e18 keeps the conversion from double to long long in range.
    long long budget = static_cast<long long>(std::trunc(std::min(x, 1e18))) - 20 * pageKB;
    if (budget < 15 * pageKB) budget = 15 * pageKB;
    u.undoBudgetKB = static_cast<int32_t>(std::min<long long>(budget, INT32_MAX));
}

void setUndoMB(const PageGeometry& g, UndoState& u, int32_t mb) {
    if (mb != 0) {
        u.undoAutoBudget = false;
        // Megabytes become kilobytes held to the int32 range, so 3000000 MB, which would give
        // 3072000000 KB, becomes INT32_MAX.
        u.undoBudgetKB = static_cast<int32_t>(std::clamp<long long>(static_cast<long long>(mb) * 1024, INT32_MIN, INT32_MAX));
        return;
    }
    u.undoAutoBudget = true;
    recomputeUndoBudget(g, u);
}

int32_t totalUndoMemoryMB(const PageGeometry& g, UndoState& u) {
    recomputeUndoBudget(g, u);
    return u.undoBudgetKB / 1024;
}

int32_t currentUndoMemoryMB(const UndoState& u) noexcept { return u.undoUsedKB / 1024; }

void pauseUndo(UndoState& u) noexcept { u.paused = true; }
void resumeUndo(UndoState& u) noexcept { u.paused = false; }

bool canUndo(const UndoState& u) noexcept {
    return u.undoPosition >= 0 && u.undoPosition < u.undoLevels && u.entries[u.undoPosition].inUse();
}
bool canRedo(const UndoState& u) noexcept { return u.undoPosition != 0; }
int32_t redoCount(const UndoState& u) noexcept { return u.undoPosition; }
int32_t undoCount(const UndoState& u) noexcept {
    return static_cast<int32_t>(std::count_if(u.entries.begin(), u.entries.end(), [](const UndoRecord& e) { return e.inUse(); }));
}

}  // namespace orv
