// Owning, uninitialised pixel buffers for the engine's page, layer and brush memory.
//
// A Buffer is either null (never allocated, released, or its allocation failed) or holds
// exactly size() elements. Every operation tests a buffer before use, so a page whose later
// allocations failed keeps working on the buffers it has.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>
#include <algorithm>

namespace orv {

// Multiplies sizes, throwing std::bad_alloc when the product does not fit in size_t or a
// factor is negative. Every size that reaches an allocation goes through it.
inline size_t checkedSize(long long a, long long b, long long c = 1, long long d = 1) {
    if (a < 0 || b < 0 || c < 0 || d < 0) throw std::bad_alloc();
    unsigned long long r = 1;
    for (unsigned long long f : {static_cast<unsigned long long>(a), static_cast<unsigned long long>(b),
                                 static_cast<unsigned long long>(c), static_cast<unsigned long long>(d)}) {
        if (f != 0 && r > std::numeric_limits<size_t>::max() / f) throw std::bad_alloc();
        r *= f;
    }
    return static_cast<size_t>(r);
}

// The largest single buffer the engine asks for: the machine's physical memory. A larger
// request could only fail or thrash, and is refused up front (std::bad_alloc) so that it
// fails the same way on every allocator.
size_t maxBufferBytes() noexcept;

// Allocations of at least kLargeBufferBytes (page layers and planes) are mappings of their
// own, aligned to it, whose memory the system provides page by page on first touch (reading
// as zero until written). A buffer that will be written whole is offered to the kernel for
// transparent huge pages: a dab touching scattered rows then walks far fewer page-table
// entries. A sparse buffer (allocateZeroed, fillBytes(0)) is not: a 32 KB dab on it must
// not fault in 2 MB. Smaller buffers come from the ordinary heap.
inline constexpr size_t kLargeBufferBytes = size_t{2} << 20;
// The unit in which the system provides and takes back memory.
inline constexpr size_t kMemoryPageBytes = 4096;
// Raw storage of `bytes` bytes by that rule; throws std::bad_alloc on failure (also when
// the system refuses to commit that much). Released with the same size. dense: the caller
// writes it whole (huge-page advice); otherwise it stays zero until written.
void* allocateBufferBytes(size_t bytes, bool dense = true);
void releaseBufferBytes(void* p, size_t bytes) noexcept;
// Sets `bytes` bytes at p to zero. Inside a large buffer the whole memory pages of the range
// go back to the system (they read as zero again) instead of being written.
void zeroBufferBytes(void* p, size_t bytes) noexcept;
// Advice that the large buffer at p (its start and size) is about to be written whole, or
// that it is sparse again; nothing for small buffers or with huge pages off.
void adviseDense(void* p, size_t bytes, bool dense) noexcept;
// Whether large buffers get the huge-page advice (they stay aligned either way): on unless
// the environment sets ORV_HUGEPAGES=0; benchmarks compare both with useHugePages, which
// applies to later allocations.
void useHugePages(bool on) noexcept;
bool hugePagesUsed() noexcept;
// Whether memory that reads as zero is left to the system (cleared by giving pages back,
// and skipped by the loops that consult PaintedPages): on unless the environment sets
// ORV_SPARSE=0. Off, every clear writes its zeros and every page counts as painted, which
// is the plain contiguous behaviour the tests compare against.
void useSparseMemory(bool on) noexcept;
bool sparseMemoryUsed() noexcept;

// Which memory pages of a range of large-buffer memory may hold a non-zero byte. A page
// the system never provided (never written, or given back by zeroBufferBytes) reads as
// zero; the loops over layers skip such pages where a zero pixel changes nothing. The
// answer comes from the system's own page tables, so it holds whatever wrote the memory
// (a dab, a host through a raw pointer): a page is never reported empty when written, and
// may be reported painted when it only holds zeros. Where the system cannot tell, or
// sparse memory is off, every page counts as painted.
class PaintedPages {
public:
    // Every page counts as painted.
    PaintedPages() = default;
    // Reads the state of the pages covering [p, p + bytes) of a large buffer.
    PaintedPages(const void* p, size_t bytes);

    // Whether a byte of [p, p + bytes) may be non-zero (any part outside the range read
    // counts as painted).
    bool mayHold(const void* p, size_t bytes) const noexcept {
        if (all_) return true;
        if (bytes == 0) return false;
        const uintptr_t a = reinterpret_cast<uintptr_t>(p), b = a + bytes - 1;
        if (a < first_ || b >= first_ + flags_.size() * kMemoryPageBytes) return true;
        for (size_t i = (a - first_) / kMemoryPageBytes, e = (b - first_) / kMemoryPageBytes; i <= e; ++i)
            if (flags_[i]) return true;
        return false;
    }
    // Whether every page of the range read may be non-zero (nothing to skip).
    bool dense() const noexcept { return all_; }
    // Calls f(begin, end) for the maximal runs [begin, end) of the n items of `itemBytes`
    // bytes at p that may hold a non-zero byte, in order. An item never straddles a memory
    // page boundary when its size divides the page and p is aligned to it.
    template <class F>
    void forEachPainted(const void* p, int n, size_t itemBytes, F&& f) const {
        if (all_) {
            if (n > 0) f(0, n);
            return;
        }
        const uintptr_t base = reinterpret_cast<uintptr_t>(p);
        int i = 0;
        while (i < n) {
            const uintptr_t at = base + static_cast<size_t>(i) * itemBytes;
            // Items up to the end of the page that holds item i.
            const size_t left = kMemoryPageBytes - at % kMemoryPageBytes;
            const int run = std::max<int>(1, static_cast<int>(std::min<size_t>(left / itemBytes, static_cast<size_t>(n - i))));
            if (!mayHold(reinterpret_cast<const void*>(at), static_cast<size_t>(run) * itemBytes)) {
                i += run;
                continue;
            }
            int j = i + run;
            while (j < n) {
                const uintptr_t at2 = base + static_cast<size_t>(j) * itemBytes;
                const size_t left2 = kMemoryPageBytes - at2 % kMemoryPageBytes;
                const int run2 = std::max<int>(1, static_cast<int>(std::min<size_t>(left2 / itemBytes, static_cast<size_t>(n - j))));
                if (!mayHold(reinterpret_cast<const void*>(at2), static_cast<size_t>(run2) * itemBytes)) break;
                j += run2;
            }
            f(i, j);
            i = j;
        }
    }

private:
    bool all_ = true;
    uintptr_t first_ = 0;          // address of the first page read
    std::vector<uint8_t> flags_;   // per page: 1 may hold a non-zero byte
};

// Copies `bytes` bytes from src to dst (not overlapping) as memcpy does, reading neither
// side where both are known to read as zero (src and dst inside large buffers, their
// painted pages given). Where only the source reads as zero, the destination is zeroed.
void copySparse(void* dst, const PaintedPages& dstPainted, const void* src, const PaintedPages& srcPainted, size_t bytes) noexcept;
// A rectangle of `rows` rows of rowElems elements copied between buffers addressed by their
// own row lengths, each row by copySparse.
template <class T>
void copyRectSparse(T* dst, size_t dstRowElems, const PaintedPages& dstPainted, const T* src, size_t srcRowElems,
                    const PaintedPages& srcPainted, size_t rowElems, size_t rows) noexcept {
    for (size_t y = 0; y < rows; ++y)
        copySparse(dst + y * dstRowElems, dstPainted, src + y * srcRowElems, srcPainted, rowElems * sizeof(T));
}
// Copies `bytes` bytes of caller memory into a large buffer as memcpy does, leaving the
// destination's memory pages whose new bytes are all zero to the system. Each 2 MiB piece
// of the destination without such a page is offered for a huge page first.
void storeSparse(void* dst, const PaintedPages& dstPainted, const void* src, size_t bytes) noexcept;

template <class T>
class Buffer {
    static_assert(std::is_trivial_v<T>, "buffers hold plain pixel values, never constructed");

public:
    Buffer() = default;
    Buffer(Buffer&&) noexcept = default;
    Buffer& operator=(Buffer&&) noexcept = default;

    // Replaces the content with n uninitialised elements; throws std::bad_alloc on failure,
    // leaving the buffer null. A zero-length allocation yields a non-null empty buffer.
    void allocate(size_t n) {
        release();
        if (n > maxBufferBytes() / sizeof(T)) throw std::bad_alloc();
        p_.reset(static_cast<T*>(allocateBufferBytes(n * sizeof(T))));
        p_.get_deleter().bytes = n * sizeof(T);
        n_ = n;
    }
    // n zero elements. A large buffer costs no memory until written (see PaintedPages).
    void allocateZeroed(size_t n) {
        release();
        if (n > maxBufferBytes() / sizeof(T)) throw std::bad_alloc();
        p_.reset(static_cast<T*>(allocateBufferBytes(n * sizeof(T), false)));
        p_.get_deleter().bytes = n * sizeof(T);
        n_ = n;
        if (!isLargeBuffer() || !sparseMemoryUsed()) std::memset(static_cast<void*>(p_.get()), 0, n * sizeof(T));
    }
    // Every byte set to `byte`. Zero gives a large buffer's memory back to the system.
    void fillBytes(unsigned char byte) {
        if (!p_) return;
        if (byte == 0) {
            adviseDense(p_.get(), bytes(), false);
            zeroBufferBytes(p_.get(), bytes());
            return;
        }
        adviseDense(p_.get(), bytes(), true);
        std::memset(static_cast<void*>(p_.get()), byte, n_ * sizeof(T));
    }
    // The pages of elements [first, first + count) that may hold a non-zero value.
    PaintedPages painted(size_t first, size_t count) const {
        if (!p_ || !isLargeBuffer() || first > n_) return {};
        return PaintedPages(p_.get() + first, std::min(count, n_ - first) * sizeof(T));
    }
    PaintedPages painted() const { return painted(0, n_); }
    bool isLargeBuffer() const noexcept { return bytes() >= kLargeBufferBytes; }
    void release() noexcept {
        p_.reset();
        n_ = 0;
    }

    T* data() noexcept { return p_.get(); }
    const T* data() const noexcept { return p_.get(); }
    size_t size() const noexcept { return p_ ? n_ : 0; }
    size_t bytes() const noexcept { return size() * sizeof(T); }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    T& operator[](size_t i) noexcept { return p_.get()[i]; }
    const T& operator[](size_t i) const noexcept { return p_.get()[i]; }

private:
    struct Release {
        size_t bytes = 0;
        void operator()(T* p) const noexcept { releaseBufferBytes(p, bytes); }
    };
    std::unique_ptr<T, Release> p_;
    size_t n_ = 0;
};

}  // namespace orv
