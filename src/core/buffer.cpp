#include "core/buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orv {

namespace {

std::atomic<int> hugePages{-1};    // -1: not yet read from the environment
std::atomic<int> sparseMemory{-1};

// A large block is recognised by its size alone, so the release needs no flag; the
// setting may change between allocation and release without mixing the two kinds.
bool isLarge(size_t bytes) noexcept { return bytes >= kLargeBufferBytes; }

int settingFromEnvironment(std::atomic<int>& s, const char* name) noexcept {
    int on = s.load(std::memory_order_relaxed);
    if (on < 0) {
        const char* e = std::getenv(name);
        on = e && !std::strcmp(e, "0") ? 0 : 1;
        s.store(on, std::memory_order_relaxed);
    }
    return on;
}

// A large block's mapping is its size rounded up to whole memory pages.
constexpr size_t kGuardBytes = kMemoryPageBytes;

// Clears give back every whole page they cover.
constexpr size_t kZeroByAdviceBytes = kMemoryPageBytes;

size_t mappedBytes(size_t bytes) noexcept { return (bytes + kMemoryPageBytes - 1) / kMemoryPageBytes * kMemoryPageBytes; }

// The system's page table entries of this process, read for PaintedPages; -1 when the
// system does not offer them.
int pageTableFile() noexcept {
    static const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    return fd;
}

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

bool hugePagesUsed() noexcept { return settingFromEnvironment(hugePages, "ORV_HUGEPAGES") != 0; }
void useHugePages(bool on) noexcept { hugePages.store(on ? 1 : 0, std::memory_order_relaxed); }
bool sparseMemoryUsed() noexcept { return settingFromEnvironment(sparseMemory, "ORV_SPARSE") != 0; }
void useSparseMemory(bool on) noexcept { sparseMemory.store(on ? 1 : 0, std::memory_order_relaxed); }

void* allocateBufferBytes(size_t bytes, bool dense) {
    if (!isLarge(bytes)) return ::operator new(bytes);
    // Mapped with room to align the start to kLargeBufferBytes; the slack on both sides is
    // unmapped again. A refused mapping (no address space, or more than the system agrees
    // to commit) is the allocation failure.
    // One page past the end stays mapped without access, so a read or write running past
    // the buffer faults at once.
    const size_t size = mappedBytes(bytes), span = size + kGuardBytes + kLargeBufferBytes;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t r = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t a = (r + kLargeBufferBytes - 1) / kLargeBufferBytes * kLargeBufferBytes, end = a + size + kGuardBytes;
    if (a > r) munmap(raw, a - r);
    if (r + span > end) munmap(reinterpret_cast<void*>(end), r + span - end);
    mprotect(reinterpret_cast<void*>(a + size), kGuardBytes, PROT_NONE);
    void* p = reinterpret_cast<void*>(a);
    adviseDense(p, bytes, dense);
    return p;
}

void releaseBufferBytes(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (isLarge(bytes)) munmap(p, mappedBytes(bytes) + kGuardBytes);
    else ::operator delete(p);
}

void adviseDense(void* p, size_t bytes, bool dense) noexcept {
    if (!p || !isLarge(bytes)) return;
    // Advice only: a kernel without transparent huge pages refuses it and nothing changes.
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    if (dense && hugePagesUsed()) madvise(p, mappedBytes(bytes), MADV_HUGEPAGE);
    else if (!dense) madvise(p, mappedBytes(bytes), MADV_NOHUGEPAGE);
#endif
}

void zeroBufferBytes(void* p, size_t bytes) noexcept {
    if (!p || bytes == 0) return;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p), e = a + bytes;
    const uintptr_t pa = (a + kMemoryPageBytes - 1) / kMemoryPageBytes * kMemoryPageBytes, pe = e / kMemoryPageBytes * kMemoryPageBytes;
    // Whole pages go back to the system: private anonymous memory then reads as zero. Small
    // ranges, memory not from a large buffer's mapping and a refused advice are written.
    if (sparseMemoryUsed() && bytes >= kZeroByAdviceBytes && pe > pa &&
        madvise(reinterpret_cast<void*>(pa), pe - pa, MADV_DONTNEED) == 0) {
        std::memset(p, 0, pa - a);
        std::memset(reinterpret_cast<void*>(pe), 0, e - pe);
        return;
    }
    std::memset(p, 0, bytes);
}

PaintedPages::PaintedPages(const void* p, size_t bytes) {
    const int fd = pageTableFile();
    if (!sparseMemoryUsed() || fd < 0 || bytes == 0) return;
    const uintptr_t a = reinterpret_cast<uintptr_t>(p) / kMemoryPageBytes * kMemoryPageBytes;
    const size_t pages = (reinterpret_cast<uintptr_t>(p) + bytes - a + kMemoryPageBytes - 1) / kMemoryPageBytes;
    try {
        flags_.resize(pages);
    } catch (const std::bad_alloc&) {
        return;
    }
    // One 64-bit entry per page: bit 63 present, bit 62 swapped out. A page with neither
    // was never provided and reads as zero; anything else may hold data.
    constexpr size_t kChunk = 1024;
    uint64_t entries[kChunk];
    bool anyEmpty = false;
    for (size_t i = 0; i < pages;) {
        const size_t n = std::min(kChunk, pages - i);
        const off_t at = static_cast<off_t>((a / kMemoryPageBytes + i) * sizeof(uint64_t));
        const ssize_t got = pread(fd, entries, n * sizeof(uint64_t), at);
        if (got <= 0 || static_cast<size_t>(got) % sizeof(uint64_t) != 0) {
            flags_.clear();
            return;  // every page counts as painted
        }
        const size_t m = static_cast<size_t>(got) / sizeof(uint64_t);
        for (size_t k = 0; k < m; ++k) {
            flags_[i + k] = (entries[k] >> 62) != 0;
            anyEmpty |= !flags_[i + k];
        }
        i += m;
    }
    if (!anyEmpty) {
        flags_.clear();
        return;
    }
    first_ = a;
    all_ = false;
}

namespace {

// Walks [0, bytes) in pieces ending at the memory page boundaries of `at`, joining
// neighbouring pieces of the same kind (kindOf(offset, length)), and hands each run to
// run(kind, offset, length).
template <class Kind, class Run>
void forEachRun(const void* at, size_t bytes, Kind&& kindOf, Run&& run) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(at);
    size_t o = 0, runStart = 0;
    int runKind = -1;
    while (o < bytes) {
        const size_t piece = std::min(bytes - o, kMemoryPageBytes - (base + o) % kMemoryPageBytes);
        const int k = kindOf(o, piece);
        if (k != runKind) {
            if (runKind >= 0) run(runKind, runStart, o - runStart);
            runKind = k, runStart = o;
        }
        o += piece;
    }
    if (runKind >= 0) run(runKind, runStart, bytes - runStart);
}

enum : int { kCopy = 0, kZero = 1, kLeave = 2 };

bool allZero(const unsigned char* p, size_t n) noexcept {
    uint64_t acc = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v;
        std::memcpy(&v, p + i, 8);
        acc |= v;
    }
    for (; i < n; ++i) acc |= p[i];
    return acc == 0;
}

}  // namespace

void copySparse(void* dst, const PaintedPages& dstPainted, const void* src, const PaintedPages& srcPainted, size_t bytes) noexcept {
    if (srcPainted.dense()) {
        std::memcpy(dst, src, bytes);
        return;
    }
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    forEachRun(
        src, bytes,
        [&](size_t o, size_t n) { return srcPainted.mayHold(s + o, n) ? kCopy : dstPainted.mayHold(d + o, n) ? kZero : kLeave; },
        [&](int kind, size_t o, size_t n) {
            if (kind == kCopy) std::memcpy(d + o, s + o, n);
            else if (kind == kZero) zeroBufferBytes(d + o, n);
        });
}

void storeSparse(void* dst, const PaintedPages& dstPainted, const void* src, size_t bytes) noexcept {
    if (!sparseMemoryUsed()) {
        std::memcpy(dst, src, bytes);
        return;
    }
    auto* d = static_cast<unsigned char*>(dst);
    const auto* s = static_cast<const unsigned char*>(src);
    // In pieces of huge-page size (aligned in the destination): a piece with no zero page
    // is dense, and is offered for a huge page before it is written.
    const uintptr_t base = reinterpret_cast<uintptr_t>(dst);
    for (size_t o = 0; o < bytes;) {
        const size_t n = std::min(bytes - o, kLargeBufferBytes - (base + o) % kLargeBufferBytes);
        bool dense = n == kLargeBufferBytes && hugePagesUsed();
        for (size_t po = 0; dense && po < n; po += kMemoryPageBytes) dense = !allZero(s + o + po, kMemoryPageBytes);
        if (dense) adviseDense(d + o, n, true);
        forEachRun(
            d + o, n,
            [&](size_t po, size_t pn) { return !allZero(s + o + po, pn) ? kCopy : dstPainted.mayHold(d + o + po, pn) ? kZero : kLeave; },
            [&](int kind, size_t po, size_t pn) {
                if (kind == kCopy) std::memcpy(d + o + po, s + o + po, pn);
                else if (kind == kZero) zeroBufferBytes(d + o + po, pn);
            });
        o += n;
    }
}

}  // namespace orv
