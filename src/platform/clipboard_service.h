// The desktop clipboard as typed byte blocks (a MIME type and its bytes).
//
// With an X display, a copy makes an owner thread of ours hold the CLIPBOARD selection and
// serve the blocks to any program that asks, until another program takes the selection;
// reading asks the current owner for the first type it offers, waiting a bounded time.
// Without a display, the blocks stay in the process: copy and paste round-trip within it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace orv {

struct ClipboardBlock {
    std::string type;
    std::vector<uint8_t> bytes;
};

// Places the blocks; false when no display could take them and nothing was stored.
bool putClipboard(std::vector<ClipboardBlock> blocks);
// Reads the first of the types the clipboard holds. False (out untouched) when it holds
// none of them, or the owner does not answer within timeoutMs per request.
bool getClipboard(const std::vector<std::string>& types, ClipboardBlock& out, int timeoutMs = 2000);

}  // namespace orv
