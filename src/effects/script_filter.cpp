// The "Lua Filter" recipe and its runner hook.
#include "effects/script_filter.h"

#include <atomic>

#include "effects/effect_run.h"
#include "effects/forms.h"
#include "effects/recipes.h"

namespace orv {

namespace {
std::atomic<ScriptFilterRunner> runnerHook{nullptr};
}  // namespace

void setScriptFilterRunner(ScriptFilterRunner runner) noexcept { runnerHook.store(runner); }
ScriptFilterRunner scriptFilterRunner() noexcept { return runnerHook.load(); }

// refresh; then the script at the call's path with the call's sliders, styles and flags.
void luaFilterRecipe(EffectRun& run) {
    refresh(run);
    if (ScriptFilterRunner f = scriptFilterRunner())
        f(run.page, run.call.scriptPath, run.call.sliders, run.call.style1, run.call.style2, run.call.flags);
}

}  // namespace orv
