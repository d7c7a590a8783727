/*
 * Finds the shipped data folders and resolves relative data-file paths against them. ownFolder
 * locates the binary that holds this code. dataFolders builds candidates from it and from
 * compile-time paths, keeping only existing directories, and findDataFile tries them in that
 * order.
 */
#include "platform/data_folder.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace orv {
namespace {

namespace fs = std::filesystem;

// The error_code overload makes an unreadable path count as missing instead of throwing.
bool isDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// The folder of the shared object (or program) this function was linked into.
fs::path ownFolder() {
    Dl_info info{};
    // dladdr on this very function's address names the file it was loaded from, and canonical
    // resolves symlinks so the folder is the real one.
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) == 0 || !info.dli_fname) return {};
    std::error_code ec;
    const fs::path self = fs::canonical(info.dli_fname, ec);
    return ec ? fs::path{} : self.parent_path();
}

}  // namespace

std::vector<std::string> dataFolders() {
    std::vector<fs::path> candidates;
    // From /prefix/lib the candidate is /prefix/share/orvcore.
    if (const fs::path own = ownFolder(); !own.empty()) candidates.push_back(own.parent_path() / "share" / "orvcore");
#ifdef ORV_INSTALL_DATADIR
    candidates.emplace_back(ORV_INSTALL_DATADIR);
#endif
#ifdef ORV_SOURCE_DATADIR
    candidates.emplace_back(ORV_SOURCE_DATADIR);
#endif
    std::vector<std::string> found;
    for (const fs::path& c : candidates)
        if (isDirectory(c)) found.push_back(c.lexically_normal().string());
    return found;
}

std::string findDataFile(const std::string& path) {
    // A relative path that exists from the working directory is used before any data folder is
    // tried.
    if (path.empty() || fs::path(path).is_absolute() || isFile(path)) return path;
    for (const std::string& folder : dataFolders())
        if (const fs::path p = fs::path(folder) / path; isFile(p)) return p.string();
    return path;
}

}  // namespace orv
