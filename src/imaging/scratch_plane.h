// Scratch planes for the kernels: n values left uninitialised, in memory the kernel may
// back with 2 MB pages. A kernel's page-sized working copy is fresh memory on every call;
// in 4 KB pages its first touch costs one fault per page, which on some systems outweighs
// the kernel's arithmetic. Throws std::bad_alloc when memory runs out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

namespace orv {

template <class T>
class ScratchPlane {
public:
    explicit ScratchPlane(size_t n) {
        constexpr size_t kHuge = size_t{2} << 20;
        if (n > (SIZE_MAX - kHuge) / sizeof(T)) throw std::bad_alloc();
        const size_t bytes = n * sizeof(T);
        if (bytes < kHuge) {
            data_ = static_cast<T*>(std::malloc(bytes ? bytes : 1));
        } else {
            const size_t rounded = (bytes + kHuge - 1) / kHuge * kHuge;
            data_ = static_cast<T*>(std::aligned_alloc(kHuge, rounded));
#ifdef MADV_HUGEPAGE
            if (data_) madvise(data_, rounded, MADV_HUGEPAGE);
#endif
        }
        if (!data_) throw std::bad_alloc();
    }
    ScratchPlane(const ScratchPlane&) = delete;
    ScratchPlane& operator=(const ScratchPlane&) = delete;
    ~ScratchPlane() { std::free(data_); }

    T* get() const noexcept { return data_; }
    T& operator[](size_t i) const noexcept { return data_[i]; }

private:
    T* data_ = nullptr;
};

}  // namespace orv
