// Modal messages for the user. Without a window system of our own, a message is one line on
// standard error ("caption: text"), it is kept as the last message for the host to read,
// and a host that installed a handler gets it there (and shows its own dialog) in place of
// the standard-error line. The call returns when the handler returns.
#pragma once

namespace orv {

// The host's handler: caption and text, both zero-terminated and never null.
using MessageHandler = void (*)(const char* caption, const char* text);

// null restores the standard-error line.
void setMessageHandler(MessageHandler handler) noexcept;

// Shows a message. A null caption gives kDefaultCaption; a null text gives "". The kept
// copies hold at most kMessageBytes - 1 characters of each; the handler and the
// standard-error line get the whole text.
inline constexpr const char kDefaultCaption[] = "Message";
inline constexpr int kMessageBytes = 2048;
void showMessage(const char* text, const char* caption) noexcept;

// The text and caption of the last message shown ("" before the first); valid until the
// next message.
const char* lastMessageText() noexcept;
const char* lastMessageCaption() noexcept;

// Text for a developer watching the process: one line on standard error, prefixed
// "debug: ". Not kept and not passed to the handler.
void debugOutput(const char* text) noexcept;

}  // namespace orv
