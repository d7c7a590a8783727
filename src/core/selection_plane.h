// The selection plane: one 16-bit value per page pixel, 0xFFFF fully selected.
//
// It keeps one fact about its content: whether every value is known to be 0xFFFF. The only
// ways to change the values are the non-const accessors (data(), operator[]) and the
// whole-plane operations below, and each of them keeps that fact true: a non-const access
// forgets it, since the caller may make the plane partial; fillBytes(0xFF) establishes it.
// Readers therefore read through a const plane, so that reading forgets nothing. A dab,
// for one, skips the mask read while the plane is known to be fully selected, since a
// value of 0xFFFF leaves its coverage unchanged.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/buffer.h"

namespace orv {

class SelectionPlane {
public:
    // n uninitialised values; not known to be fully selected.
    void allocate(size_t n) {
        full_ = false;
        b_.allocate(n);
    }
    void fillBytes(unsigned char byte) {
        b_.fillBytes(byte);
        full_ = byte == 0xFF && b_;
    }
    void allocateZeroed(size_t n) {
        full_ = false;
        b_.allocateZeroed(n);
    }
    void release() noexcept {
        b_.release();
        full_ = false;
    }
    // Takes another buffer's content (not known to be fully selected), or gives it away.
    void adopt(Buffer<uint16_t>&& b) noexcept {
        b_ = std::move(b);
        full_ = false;
    }
    Buffer<uint16_t> take() noexcept {
        full_ = false;
        return std::move(b_);
    }

    // The values for writing. Every writer goes through here, so the plane stops being
    // known as fully selected. A pointer taken here is for the writes that follow, not to
    // be kept across a fillBytes().
    uint16_t* data() noexcept {
        full_ = false;
        return b_.data();
    }
    uint16_t& operator[](size_t i) noexcept {
        full_ = false;
        return b_[i];
    }
    const uint16_t* data() const noexcept { return b_.data(); }
    size_t size() const noexcept { return b_.size(); }
    size_t bytes() const noexcept { return b_.bytes(); }
    explicit operator bool() const noexcept { return static_cast<bool>(b_); }
    const uint16_t& operator[](size_t i) const noexcept { return b_[i]; }

    // A read-only view as a plain buffer, for code that reads page planes of any kind.
    operator const Buffer<uint16_t>&() const noexcept { return b_; }

    // Every value is 0xFFFF (false when unknown).
    bool fullySelected() const noexcept { return full_; }

private:
    Buffer<uint16_t> b_;
    bool full_ = false;
};

}  // namespace orv
