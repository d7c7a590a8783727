#include "core/buffer.h"

#include <unistd.h>

namespace orv {

size_t maxBufferBytes() noexcept {
    static const size_t limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0) return std::numeric_limits<size_t>::max();
        const unsigned long long total = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
        return total < std::numeric_limits<size_t>::max() ? static_cast<size_t>(total) : std::numeric_limits<size_t>::max();
    }();
    return limit;
}

}  // namespace orv
