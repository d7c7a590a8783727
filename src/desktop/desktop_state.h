// Exchange with the desktop: clipboard, screen and scanner.
#pragma once
#include <cstdint>

#include "core/buffer.h"

namespace orv {

struct DesktopState {};

}  // namespace orv
