// The hook through which the effect processor runs a user's Lua filter. The filter host
// lives beside the effects on the same floor, so the api floor sets the runner; while it is
// null the "Lua Filter" effect runs nothing.
#pragma once
#include <cstdint>

namespace orv {

struct Page;

// Runs the script at scriptPath over the work buffers with the effect's own sliders
// (thousandths), 0-based styles and flags (low byte).
using ScriptFilterRunner = void (*)(Page& page, const char* scriptPath, const int32_t sliders[6], int32_t style1,
                                    int32_t style2, const int32_t flags[6]);

void setScriptFilterRunner(ScriptFilterRunner runner) noexcept;
ScriptFilterRunner scriptFilterRunner() noexcept;

}  // namespace orv
