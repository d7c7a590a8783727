// What a filter script may do besides calling the engine, and the memory it may hold.
// Internal to the script folder.
//
// A script gets the standard libraries (trusted code, like a plug-in), less what would take
// the host down with it: os.exit raises an error instead of ending the process, debug.sethook
// raises an error instead of replacing the hook that stops a runaway script on Escape, and
// every loader (the script file, loadstring, load, loadfile, dofile and require's file
// loader) takes source text only: the interpreter does not verify precompiled code, so a
// damaged or crafted chunk could read or write anywhere. The interpreter's memory is held to
// a budget; passing it is an ordinary script error ("not enough memory").
//
// For scripts the host does not trust, the untrusted switch also removes what reaches outside
// the process: the io library (io.open, io.popen, ...), os.execute, os.remove, os.rename,
// os.tmpname and os.setlocale, package.loadlib and require's loaders of native modules, and
// the debug library (it reaches the registry and the upvalues and environments of Lua
// functions, past what was removed). Reading Lua source files with
// dofile, loadfile and require stays.
#pragma once
#include <cstddef>

extern "C" {
#include <lua.h>
}

#include "script/script_state.h"

namespace orv {

// The allocator's account: what the interpreter holds, its limit, and whether an allocation
// was refused for the limit.
struct LuaBudget {
    size_t limit;
    size_t used = 0;
    bool exceeded = false;
};

// A new interpreter whose allocations are counted against the budget; null without memory.
// The budget must outlive the state.
lua_State* newBudgetedState(LuaBudget& budget) noexcept;

// Replaces the loaders, os.exit and debug.sethook as described above, and in untrusted mode
// removes the rest. Called right after the standard libraries are opened.
void guardLibraries(lua_State* L, bool untrusted);

// Loads the file (standard input for null) as a chunk, as the interpreter's file loader does
// (a first line starting with '#' skipped), refusing a precompiled one. 0 with the chunk on
// the stack, or an error code with its text.
int loadSourceFile(lua_State* L, const char* path);

}  // namespace orv
