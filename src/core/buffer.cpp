#include "core/buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

std::atomic<int> hugePages{-1};  // -1: not yet read from the environment

constexpr std::align_val_t kLargeAlign{kLargeBufferBytes};

// A large block is recognised by its size alone, so the release needs no flag; the
// setting may change between allocation and release without mixing the two kinds.
bool isLarge(size_t bytes) noexcept { return bytes >= kLargeBufferBytes; }

}  // namespace

size_t maxBufferBytes() noexcept {
    static const size_t limit = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || pageSize <= 0) return std::numeric_limits<size_t>::max();
        const unsigned long long total = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(pageSize);
        return total < std::numeric_limits<size_t>::max() ? static_cast<size_t>(total) : std::numeric_limits<size_t>::max();
    }();
    return limit;
}

bool hugePagesUsed() noexcept {
    int on = hugePages.load(std::memory_order_relaxed);
    if (on < 0) {
        const char* e = std::getenv("ORV_HUGEPAGES");
        on = e && !std::strcmp(e, "0") ? 0 : 1;
        hugePages.store(on, std::memory_order_relaxed);
    }
    return on != 0;
}

void useHugePages(bool on) noexcept { hugePages.store(on ? 1 : 0, std::memory_order_relaxed); }

void* allocateBufferBytes(size_t bytes) {
    if (!isLarge(bytes)) return ::operator new(bytes);
    void* p = ::operator new(bytes, kLargeAlign);
#ifdef MADV_HUGEPAGE
    // Advice only: a kernel without transparent huge pages refuses it and nothing changes.
    if (hugePagesUsed()) madvise(p, bytes, MADV_HUGEPAGE);
#endif
    return p;
}

void releaseBufferBytes(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (isLarge(bytes)) ::operator delete(p, kLargeAlign);
    else ::operator delete(p);
}

}  // namespace orv
