// The Escape key as long operations poll it. A press arrives from the host
// (requestEscape, e.g. from its key handler or a Ctrl-C handler) or, when an X display can
// be opened, from the keyboard state: a key that is down now and was up at the previous
// look counts as one press. A press stays pending until it is taken, so it is reported once.
#pragma once

namespace orv {

// Marks a press pending. Safe from any thread and from a signal handler.
void requestEscape() noexcept;

// Looks at the keyboard (at most every few milliseconds), then returns whether a press was
// pending and clears it.
bool takeEscape() noexcept;

// Looks at the keyboard like takeEscape but leaves a pending press pending.
bool escapePending() noexcept;

// Forgets a pending press (a long operation starts with a clean slate).
void clearEscape() noexcept;

}  // namespace orv
