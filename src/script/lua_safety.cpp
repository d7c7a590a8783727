// The filter interpreter's guards: its memory budget, its source-only loaders, the functions
// that could end or wedge the host, and the untrusted switch.
#include "script/lua_safety.h"

#include "script/lua_filter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace orv {
namespace {

// ---- Memory -------------------------------------------------------------------------------

// The interpreter's allocator (the standard one, counted). A growth past the limit fails, and
// the interpreter raises "not enough memory" where the script stands; shrinking and freeing
// always succeed, as the interpreter requires.
void* budgetAlloc(void* ud, void* ptr, size_t osize, size_t nsize) noexcept {
    LuaBudget& b = *static_cast<LuaBudget*>(ud);
    if (nsize == 0) {
        std::free(ptr);
        b.used -= osize;
        return nullptr;
    }
    if (nsize > osize && nsize - osize > b.limit - b.used) {
        b.exceeded = true;
        return nullptr;
    }
    void* p = std::realloc(ptr, nsize);
    if (!p) return nsize <= osize ? ptr : nullptr;
    b.used = b.used - osize + nsize;
    return p;
}

// An error outside any protected call: the interpreter's standard text on standard error.
int panic(lua_State* L) {
    const char* t = lua_tostring(L, -1);
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", t ? t : "?");
    return 0;
}

// ---- Source-only loading ------------------------------------------------------------------

constexpr const char kPrecompiled[] = "precompiled chunks are not accepted";

bool isPrecompiledStart(const char* p, size_t n) noexcept { return n > 0 && p[0] == LUA_SIGNATURE[0]; }

// The results of a load as the base library gives them: the chunk, or nil and the text.
int loadResults(lua_State* L, int status) {
    if (status == 0) return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

struct SourceFile {
    std::FILE* f;
    bool extraLine;  // the skipped '#' line is given back as an empty line (line numbers hold)
    char buffer[LUAL_BUFFERSIZE];
};

const char* readSourceFile(lua_State*, void* ud, size_t* size) {
    SourceFile& s = *static_cast<SourceFile*>(ud);
    if (s.extraLine) {
        s.extraLine = false;
        *size = 1;
        return "\n";
    }
    if (std::feof(s.f)) return nullptr;
    *size = std::fread(s.buffer, 1, sizeof s.buffer, s.f);
    return *size > 0 ? s.buffer : nullptr;
}

// "cannot <what> <file>: <reason>", the chunk name at nameIndex replaced by the text.
int fileError(lua_State* L, const char* what, int nameIndex) {
    const char* reason = std::strerror(errno);
    const char* name = lua_tostring(L, nameIndex) + 1;
    lua_pushfstring(L, "cannot %s %s: %s", what, name, reason);
    lua_remove(L, nameIndex);
    return LUA_ERRFILE;
}

// load(reader [, chunkname]): the reader's pieces, the first non-empty one deciding.
struct PieceState {
    bool started = false;
};

const char* readPiece(lua_State* L, void* ud, size_t* size) {
    PieceState& s = *static_cast<PieceState*>(ud);
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);  // kept in its slot while the parser reads it
    const char* p = lua_tolstring(L, 3, size);
    if (!s.started && *size > 0) {
        s.started = true;
        if (isPrecompiledStart(p, *size)) {
            lua_pushstring(L, kPrecompiled);
            lua_error(L);
        }
    }
    return p;
}

int loadSourceReader(lua_State* L) {
    const char* name = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    PieceState s;
    return loadResults(L, lua_load(L, readPiece, &s, name));
}

int loadSourceString(lua_State* L) {
    size_t n;
    const char* text = luaL_checklstring(L, 1, &n);
    const char* name = luaL_optstring(L, 2, text);
    if (isPrecompiledStart(text, n)) {
        lua_pushnil(L);
        lua_pushstring(L, kPrecompiled);
        return 2;
    }
    return loadResults(L, luaL_loadbuffer(L, text, n, name));
}

int loadSourceFileFunction(lua_State* L) {
    return loadResults(L, loadSourceFile(L, luaL_optstring(L, 1, nullptr)));
}

int doSourceFile(lua_State* L) {
    const char* path = luaL_optstring(L, 1, nullptr);
    const int base = lua_gettop(L);
    if (loadSourceFile(L, path) != 0) return lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - base;
}

// require's file loader: the first readable file the package path names, as source.
const char* nextTemplate(lua_State* L, const char* path) {
    while (*path == *LUA_PATHSEP) ++path;
    if (!*path) return nullptr;
    const char* end = std::strchr(path, *LUA_PATHSEP);
    if (!end) end = path + std::strlen(path);
    lua_pushlstring(L, path, static_cast<size_t>(end - path));
    return end;
}

bool readable(const char* path) {
    std::FILE* f = std::fopen(path, "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

// The file for the module, or null with the list of files tried on the stack.
const char* findModuleFile(lua_State* L, const char* module) {
    module = luaL_gsub(L, module, ".", LUA_DIRSEP);
    lua_getfield(L, lua_upvalueindex(1), "path");
    const char* path = lua_tostring(L, -1);
    if (!path) luaL_error(L, LUA_QL("package.path") " must be a string");
    lua_pushliteral(L, "");
    while ((path = nextTemplate(L, path)) != nullptr) {
        const char* file = luaL_gsub(L, lua_tostring(L, -1), LUA_PATH_MARK, module);
        lua_remove(L, -2);
        if (readable(file)) return file;
        lua_pushfstring(L, "\n\tno file " LUA_QS, file);
        lua_remove(L, -2);
        lua_concat(L, 2);
    }
    return nullptr;
}

int loadModuleSource(lua_State* L) {
    const char* module = luaL_checkstring(L, 1);
    const char* file = findModuleFile(L, module);
    if (!file) return 1;
    if (loadSourceFile(L, file) != 0)
        luaL_error(L, "error loading module " LUA_QS " from file " LUA_QS ":\n\t%s", lua_tostring(L, 1), file,
                   lua_tostring(L, -1));
    return 1;
}

// ---- What would take the host down --------------------------------------------------------

int refuseExit(lua_State* L) { return luaL_error(L, "os.exit cannot end the host from a filter"); }

int refuseSetHook(lua_State* L) {
    return luaL_error(L, "debug.sethook is not available to a filter: the host's hook stops runaway scripts");
}

// table.name = fn (nil for null), when the global table exists.
void setField(lua_State* L, const char* table, const char* name, lua_CFunction fn) {
    lua_getglobal(L, table);
    if (lua_istable(L, -1)) {
        if (fn) lua_pushcfunction(L, fn);
        else lua_pushnil(L);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// Removes a library: its global and its entry among the loaded packages.
void removeLibrary(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setglobal(L, name);
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushnil(L);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// require's loaders: 1 preloaded, 2 Lua files, 3 and 4 native modules.
constexpr int kLuaFileLoader = 2;
constexpr int kNativeLoaders[] = {4, 3};  // cleared from the end, keeping the list a sequence

}  // namespace

void setLuaMemoryLimit(ScriptState& state, int32_t megabytes) noexcept {
    const uint64_t bytes = static_cast<uint64_t>(megabytes) << 20;
    state.limits.memoryBytes = megabytes <= 0           ? LuaLimits::kDefaultMemoryBytes
                               : bytes > SIZE_MAX       ? SIZE_MAX
                                                        : static_cast<size_t>(bytes);
}

void setLuaUntrusted(ScriptState& state, bool on) noexcept { state.limits.untrusted = on; }

lua_State* newBudgetedState(LuaBudget& budget) noexcept {
    lua_State* L = lua_newstate(budgetAlloc, &budget);
    if (L) lua_atpanic(L, panic);
    return L;
}

int loadSourceFile(lua_State* L, const char* path) {
    const int nameIndex = lua_gettop(L) + 1;
    if (path) lua_pushfstring(L, "@%s", path);
    else lua_pushliteral(L, "=stdin");
    SourceFile s{path ? std::fopen(path, "r") : stdin, false, {}};
    if (!s.f) return fileError(L, "open", nameIndex);
    int c = std::getc(s.f);
    if (c == '#') {
        s.extraLine = true;
        while ((c = std::getc(s.f)) != EOF && c != '\n') {
        }
        if (c == '\n') c = std::getc(s.f);
    }
    if (c == LUA_SIGNATURE[0]) {
        if (path) std::fclose(s.f);
        lua_pushfstring(L, "cannot load %s: %s", lua_tostring(L, nameIndex) + 1, kPrecompiled);
        lua_remove(L, nameIndex);
        return LUA_ERRSYNTAX;
    }
    std::ungetc(c, s.f);
    const int status = lua_load(L, readSourceFile, &s, lua_tostring(L, nameIndex));
    const bool readFailed = std::ferror(s.f) != 0;
    if (path) std::fclose(s.f);
    if (readFailed) {
        lua_settop(L, nameIndex);
        return fileError(L, "read", nameIndex);
    }
    lua_remove(L, nameIndex);
    return status;
}

void guardLibraries(lua_State* L, bool untrusted) {
    lua_register(L, "loadstring", loadSourceString);
    lua_register(L, "load", loadSourceReader);
    lua_register(L, "loadfile", loadSourceFileFunction);
    lua_register(L, "dofile", doSourceFile);
    setField(L, "os", "exit", refuseExit);
    setField(L, "debug", "sethook", refuseSetHook);

    lua_getglobal(L, "package");
    const int package = lua_gettop(L);
    lua_getfield(L, package, "loaders");
    const int loaders = lua_gettop(L);
    if (lua_istable(L, loaders)) {
        lua_pushvalue(L, package);
        lua_pushcclosure(L, loadModuleSource, 1);
        lua_rawseti(L, loaders, kLuaFileLoader);
        if (untrusted)
            for (int i : kNativeLoaders) {
                lua_pushnil(L);
                lua_rawseti(L, loaders, i);
            }
    }
    lua_settop(L, package - 1);

    if (!untrusted) return;
    removeLibrary(L, "io");
    removeLibrary(L, "debug");
    for (const char* name : {"execute", "remove", "rename", "tmpname", "setlocale"}) setField(L, "os", name, nullptr);
    setField(L, "package", "loadlib", nullptr);
}

}  // namespace orv
