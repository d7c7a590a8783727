// Feeds arbitrary text to the host's paint-script reader. Any crash, hang or oversized
// allocation is a finding; a refusal must come with its one-line message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "paint_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    orvpaint::Script script;
    std::string error;
    if (!orvpaint::parseScript(text, script, error)) {
        if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
        return 0;
    }
    for (const orvpaint::Record& r : script.records)
        if (orvpaint::valueCount(r.keyword) < 0) __builtin_trap();
    return 0;
}
