// Scratch planes for the kernels: n values left uninitialised, from the page-buffer
// allocator (core/buffer.h), which backs large blocks with 2 MB pages where the system
// allows. A kernel's page-sized working copy is fresh memory on every call; in 4 KB pages
// its first touch costs one fault per page, which on some systems outweighs the kernel's
// arithmetic. Throws std::bad_alloc when memory runs out or the size is absurd.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>

#include "core/buffer.h"

namespace orv {

template <class T>
class ScratchPlane {
    static_assert(std::is_trivial_v<T>, "scratch planes hold plain values, never constructed");

public:
    explicit ScratchPlane(size_t n) {
        if (n > maxBufferBytes() / sizeof(T)) throw std::bad_alloc();
        bytes_ = n ? n * sizeof(T) : 1;
        data_ = static_cast<T*>(allocateBufferBytes(bytes_));
    }
    ScratchPlane(const ScratchPlane&) = delete;
    ScratchPlane& operator=(const ScratchPlane&) = delete;
    ~ScratchPlane() { releaseBufferBytes(data_, bytes_); }

    T* get() const noexcept { return data_; }
    T& operator[](size_t i) const noexcept { return data_[i]; }

private:
    T* data_ = nullptr;
    size_t bytes_ = 0;
};

}  // namespace orv
