// Plays a parsed paint script onto the engine's page through the exported interface.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cli.h"
#include "paint_script.h"

namespace orvpaint {

using hostkit::LayerInfo;

struct PlayOptions {
    int32_t width = 800, height = 600;
    bool sizeGiven = false;
    std::string canvas;        // image file for the background layer, or empty
    bool seedGiven = false;
    uint32_t seed = 0;
    std::function<void(uint64_t done, uint64_t total)> progress;  // bytes of the script; may be empty
    std::function<void(const std::string&)> notice;           // non-fatal notes
    std::vector<LayerInfo>* layers = nullptr;  // when given: the page's layers, lowest first
};

// Makes the page, plays every record and leaves the page in the engine. On failure returns
// false with a one-line error ("LINE: what is wrong" for a bad record).
// The page size is returned in width and height.
bool playScript(const Script& script, const PlayOptions& options, int32_t& width, int32_t& height, std::string& error);

// Plays records as the reader yields them, holding one at a time; totalBytes (0: unknown)
// scales the progress reports.
bool playStream(ScriptReader& reader, uint64_t totalBytes, const PlayOptions& options, int32_t& width, int32_t& height,
                std::string& error);

// Flattens the width x height page and writes it to path (its extension picks the format).
bool writePage(const std::string& path, int32_t width, int32_t height, std::string& error);
bool writePage(const std::string& path, int32_t width, int32_t height, const OutputOptions& options, std::string& error);

// Writes packed RGBA32 pixels to path, by way of a temporary file beside it, so a failed
// write leaves nothing behind.
bool writeRGBA32(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height, std::string& error);

// The extension of a path including the dot, or empty.
std::string extensionOf(const std::string& path);

}  // namespace orvpaint
