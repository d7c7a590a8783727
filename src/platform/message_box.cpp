/*
 * Each message is first copied into two fixed buffers, kept for lastMessageText and
 * lastMessageCaption, then goes to the installed handler or, with none, to standard error.
 */
#include "platform/message_box.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace orv {

namespace {
std::atomic<MessageHandler> handler{nullptr};
char keptText[kMessageBytes] = {};
char keptCaption[kMessageBytes] = {};

// strncpy leaves no terminator on a long source, so the last byte is zeroed: a 3000-character text
// keeps its first 2047.
void keep(char (&dst)[kMessageBytes], const char* s) noexcept {
    std::strncpy(dst, s, kMessageBytes - 1);
    dst[kMessageBytes - 1] = 0;
}
}  // namespace

void setMessageHandler(MessageHandler h) noexcept { handler.store(h); }

void showMessage(const char* text, const char* caption) noexcept {
    if (!text) text = "";
    if (!caption) caption = kDefaultCaption;
    keep(keptText, text);
    keep(keptCaption, caption);
    if (MessageHandler h = handler.load()) {
        h(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
}

void debugOutput(const char* text) noexcept {
    std::fprintf(stderr, "debug: %s\n", text ? text : "");
}

const char* lastMessageText() noexcept { return keptText; }
const char* lastMessageCaption() noexcept { return keptCaption; }

}  // namespace orv
