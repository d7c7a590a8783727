// What every command shares: messages and exit statuses, the checks made on an output path
// before any work, reading an image with a refusal that says why, and writing a picture so
// that an existing file is replaced only by a complete new one. "-" stands for standard
// input or output.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hostkit/numbers.h"
#include "hostkit/page.h"

namespace orvpaint {

using hostkit::Image;
using hostkit::parseInt;

// Prints "orvpaint: MSG" on standard error; returns 1.
int fail(const std::string& msg);
// Prints "orvpaint CMD: MSG (try orvpaint CMD --help)" on standard error; returns 2.
int usageError(const char* cmd, const std::string& msg);
bool wantsHelp(const std::vector<std::string>& args);

struct OutputOptions {
    int32_t dpi = 72;     // resolution stored in the file where the format keeps one
    int32_t quality = 0;  // JPEG quality 1..100; 0: the writer's own
};

// The picture formats a flat picture can be written in.
const std::vector<std::string>& pictureExtensions();
// Refuses an empty path, an extension that is no picture format (layered: .ora only) and a
// folder that does not exist or cannot be written, before any work is done. "-" is standard
// output (PNG).
bool checkOutput(const std::string& path, bool layered, std::string& error);

// Why a file cannot be read as an image: missing, not a file, empty, too large, unknown
// format, truncated or corrupt. Empty when nothing is known to be wrong.
std::string whyUnreadable(const std::string& path);
// The format a file's first bytes show ("PNG", "JPEG", ...), or empty.
std::string sniffFormat(const std::string& path);

// Reads an image file (or standard input for "-") through the engine into img.
bool loadImage(const std::string& path, Image& img, std::string& error);

// Writes packed RGBA32 to path ("-": PNG on standard output) through a temporary file beside
// it, renamed over the destination only once complete.
bool writePicture(const std::string& path, const uint8_t* rgba, int32_t width, int32_t height,
                  const OutputOptions& opt, std::string& error);

// Copies standard input to a temporary file and returns its path (empty on failure); the
// file is removed when the process ends.
std::string stdinToTempFile(std::string& error);

}  // namespace orvpaint
