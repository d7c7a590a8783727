// Where the shipped data (brushes/, grains/, textures/) is found, so a script path such as
// "textures/nature/clouds.imgscript" works from a build and from an installed library.
#pragma once
#include <string>
#include <vector>

namespace orv {

// The data folders that exist, in the order they are tried: <dir of the library holding this
// code>/../share/orvcore (an installed library, wherever its prefix was moved), the
// installed data folder compiled in, then the source tree's data/ (a build run in place).
std::vector<std::string> dataFolders();

// path itself when it names an existing file, is absolute or is empty; otherwise the first
// data folder's file of that relative path that exists; otherwise path unchanged (the caller
// then reports it missing as before).
std::string findDataFile(const std::string& path);

}  // namespace orv
