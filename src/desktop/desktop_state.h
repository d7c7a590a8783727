// Exchange with the desktop: clipboard, screen and scanner.
#pragma once
#include <cstdint>

#include <string>

namespace orv {

struct DesktopState {
    std::string scanner;  // the chosen scanner device; empty: the default one
};

}  // namespace orv
