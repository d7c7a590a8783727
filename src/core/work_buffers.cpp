/*
 * Allocates, fills, copies into and frees the page's 8-bit work buffers kept in page.work. Each
 * allocation goes through allocPage, which releases the old buffer first. The source buffers are
 * then filled from the current layer, with rows packed at pageWidth times the bytes per pixel.
 */
#include "core/work_buffers.h"

#include <cstring>

#include "core/page.h"
#include "core/layer_table.h"
#include "core/pixel_transfer.h"

namespace orv {
namespace {

// Replaces the buffer with a zero-filled page of bytesPerPixel bytes per pixel.
uint8_t* allocPage(const PageGeometry& pg, Buffer<uint8_t>& b, int bytesPerPixel) {
    // Releasing first means that if the allocation below fails, the buffer is left null rather
    // than holding the previous page.
    b.release();
    b.allocateZeroed(checkedSize(pg.pageWidth, pg.pageHeight, bytesPerPixel));
    return b.data();
}

void fillSrc32(Page& page) noexcept {
    // Fills through page.work.src32 rather than a returned pointer, so this also serves
    // updateSrcBuffer32, which has no fresh allocation; the row stride is pageWidth * 4.
    getRGBA32(page, page.currentLayerIfPresent(), page.work.src32.data(), page.pageWidth * 4);
}

void copyInto(Buffer<uint8_t>& b, const PageGeometry& pg, const void* pixels) noexcept {
    if (!b || !pixels) return;
    // The copy is capped at the buffer's size, so a buffer smaller than a full page is filled only
    // up to its end.
    const size_t n = pg.pixelCount() * 4;
    std::memcpy(b.data(), pixels, n < b.size() ? n : b.size());
}

}  // namespace

uint8_t* allocSrcBuffer32(Page& page) {
    uint8_t* p = allocPage(page, page.work.src32, 4);
    fillSrc32(page);
    return p;
}

void freeSrcBuffer32(Page& page) noexcept { page.work.src32.release(); }

uint8_t* allocDstBuffer32(Page& page) { return allocPage(page, page.work.dst32, 4); }

void freeDstBuffer32(Page& page) noexcept { page.work.dst32.release(); }

uint8_t* updateSrcBuffer32(Page& page) noexcept {
    // There is nothing to refill until allocSrcBuffer32 has run; callers rely on the null return.
    if (!page.work.src32) return nullptr;
    fillSrc32(page);
    return page.work.src32.data();
}

void setSrcBuffer32(Page& page, const void* pixels) noexcept { copyInto(page.work.src32, page, pixels); }

void setDstBuffer32(Page& page, const void* pixels) noexcept { copyInto(page.work.dst32, page, pixels); }

uint8_t* allocSrcBuffer24(Page& page) {
    uint8_t* p = allocPage(page, page.work.src24, 3);
    getRGB24(page, page.currentLayerIfPresent(), p, page.pageWidth * 3);
    return p;
}

void freeSrcBuffer24(Page& page) noexcept { page.work.src24.release(); }

uint8_t* allocDstBuffer24(Page& page) { return allocPage(page, page.work.dst24, 3); }

void freeDstBuffer24(Page& page) noexcept { page.work.dst24.release(); }

}  // namespace orv
