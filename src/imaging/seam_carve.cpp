/*
 * Changes an image's width by seam carving. Carver holds a packed working copy that is narrowed in
 * place; each step calls computeEnergy, then findSeam, then removeSeam, in that order, since each
 * reads what the one before wrote over the live width cur. Narrowing repeats the step until the
 * target width and copies out the left part of each row. Widening runs the same steps inside
 * insertSeams to learn, through the column map, which source pixels the first seams pass through,
 * then writes the source with averaged pixels inserted after them.
 */
#include "imaging/seam_carve.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace orv {

namespace {

// The working image: pixels, the original column of each pixel and its guide bias, all
// narrowed together as seams are taken out. Rows keep their full original length.
struct Carver {
    // cur is the live width: only columns 0 .. cur - 1 of each row hold data, and entries past it
    // are stale leftovers of removeSeam's shifts, while rows stay W apart.
    int32_t W = 0, H = 0, bpp = 4, cur = 0;
    std::vector<uint8_t> px;
    // The source column each working pixel came from, shifted along with the pixels so insertSeams
    // can map a seam back onto the source image.
    std::vector<int32_t> column;
    std::vector<int32_t> bias;
    // cost holds only two rows of W running totals, which findSeam swaps row by row; energy and
    // step are full planes.
    std::vector<int32_t> energy, cost;
    // Per pixel, the column offset (-1, 0 or 1) to the cheapest pixel in the row above, read back
    // when the seam is traced.
    std::vector<int8_t> step;
    std::vector<int32_t> seam;

    Carver(const View8& src, const SeamGuide& g)
        : W(src.width), H(src.height), bpp(src.bytesPerPixel), cur(src.width),
          px(static_cast<size_t>(W) * H * bpp), column(static_cast<size_t>(W) * H), bias(static_cast<size_t>(W) * H),
          energy(static_cast<size_t>(W) * H), cost(static_cast<size_t>(W) * 2), step(static_cast<size_t>(W) * H),
          seam(static_cast<size_t>(H)) {
        for (int32_t y = 0; y < H; ++y) {
            std::memcpy(&px[idx(0, y) * bpp], src.row(y), static_cast<size_t>(W) * bpp);
            for (int32_t x = 0; x < W; ++x) {
                column[idx(x, y)] = x;
                // The product is taken in 64 bits before the shift; at the default weight 1000 a
                // value of 65535 adds (65535 x 1000) >> 8 = 255996, far above any gradient of 2 x
                // 255 per channel.
                bias[idx(x, y)] = g.data ? static_cast<int32_t>((int64_t{g.data[y * g.stride + x]} * g.weight) >> 8) : 0;
            }
        }
    }
    size_t idx(int32_t x, int32_t y) const noexcept { return static_cast<size_t>(y) * W + x; }
    const uint8_t* at(int32_t x, int32_t y) const noexcept { return &px[idx(x, y) * bpp]; }

    int32_t diff(const uint8_t* a, const uint8_t* b) const noexcept {
        int32_t s = 0;
        for (int32_t c = 0; c < bpp; ++c) s += std::abs(int32_t{a[c]} - b[c]);
        return s;
    }
    void computeEnergy() noexcept {
        for (int32_t y = 0; y < H; ++y) {
            // Neighbours are clamped to the image, so an edge pixel compares with itself on the
            // missing side; horizontal neighbours are clamped to cur, not W.
            const int32_t up = std::max(y - 1, 0), down = std::min(y + 1, H - 1);
            for (int32_t x = 0; x < cur; ++x) {
                const int32_t l = std::max(x - 1, 0), r = std::min(x + 1, cur - 1);
                energy[idx(x, y)] = diff(at(l, y), at(r, y)) + diff(at(x, up), at(x, down)) + bias[idx(x, y)];
            }
        }
    }
    // The cheapest seam into `seam` (one column per row).
    void findSeam() noexcept {
        int32_t* prev = cost.data();
        int32_t* next = cost.data() + W;
        for (int32_t x = 0; x < cur; ++x) prev[x] = energy[idx(x, 0)];
        for (int32_t y = 1; y < H; ++y) {
            for (int32_t x = 0; x < cur; ++x) {
                // Ties keep the straight step: a neighbour replaces it only when strictly cheaper.
                // Example: totals 2, 5, 2 above give best -1, since the right 2 does not beat the
                // left one.
                int8_t best = 0;
                int32_t m = prev[x];
                if (x > 0 && prev[x - 1] < m) m = prev[x - 1], best = -1;
                if (x + 1 < cur && prev[x + 1] < m) m = prev[x + 1], best = 1;
                next[x] = m + energy[idx(x, y)];
                step[idx(x, y)] = best;
            }
            std::swap(prev, next);
        }
        // After the last swap prev holds the bottom row's totals; min_element takes the leftmost
        // of equal minima.
        int32_t x = static_cast<int32_t>(std::min_element(prev, prev + cur) - prev);
        for (int32_t y = H - 1; y >= 0; --y) {
            seam[static_cast<size_t>(y)] = x;
            if (y > 0) x += step[idx(x, y)];
        }
    }
    void removeSeam() noexcept {
        for (int32_t y = 0; y < H; ++y) {
            const int32_t x = seam[static_cast<size_t>(y)], tail = cur - x - 1;
            // Each row shifts its tail after the seam one place left, keeping pixels, columns and
            // bias aligned; tail is 0 when the seam sits in the last live column.
            std::memmove(&px[idx(x, y) * bpp], &px[idx(x + 1, y) * bpp], static_cast<size_t>(tail) * bpp);
            std::memmove(&column[idx(x, y)], &column[idx(x + 1, y)], static_cast<size_t>(tail) * sizeof(int32_t));
            std::memmove(&bias[idx(x, y)], &bias[idx(x + 1, y)], static_cast<size_t>(tail) * sizeof(int32_t));
        }
        --cur;
    }
};

// One round of insertion: `count` seams (at most the width, at least 1) into an image
// count columns wider.
void insertSeams(const View8& src, const View8& dst, int32_t count, const SeamGuide& g) {
    Carver c(src, g);
    const int32_t W = src.width, H = src.height, bpp = src.bytesPerPixel;
    std::vector<uint16_t> inserted(static_cast<size_t>(W) * H, 0);  // seams after each original pixel
    // c.cur > 0 ends the loop once every column is taken, which happens only for a one-column
    // source with count 1.
    for (int32_t i = 0; i < count && c.cur > 0; ++i) {
        c.computeEnergy();
        c.findSeam();
        // The seam pixel's source column, not its current one, receives the insertion.
        for (int32_t y = 0; y < H; ++y) ++inserted[c.idx(c.column[c.idx(c.seam[static_cast<size_t>(y)], y)], y)];
        c.removeSeam();
    }
    for (int32_t y = 0; y < H; ++y) {
        const uint8_t* s = src.row(y);
        uint8_t* d = dst.row(y);
        for (int32_t x = 0; x < W; ++x) {
            const uint8_t* p = s + static_cast<size_t>(x) * bpp;
            // The last column's right neighbour is the pixel itself, so insertions there repeat
            // it; (p + q + 1) / 2 rounds halves up.
            const uint8_t* q = s + static_cast<size_t>(std::min(x + 1, W - 1)) * bpp;
            std::memcpy(d, p, static_cast<size_t>(bpp));
            d += bpp;
            for (uint16_t n = inserted[static_cast<size_t>(y) * W + x]; n > 0; --n, d += bpp)
                for (int32_t k = 0; k < bpp; ++k) d[k] = static_cast<uint8_t>((p[k] + q[k] + 1) / 2);
        }
    }
}

}  // namespace

bool seamCarve(const View8& src, const View8& dst, const SeamGuide& guide) {
    if (!src.valid() || !dst.valid() || src.bytesPerPixel != dst.bytesPerPixel || src.height != dst.height) return false;
    try {
        if (dst.width <= src.width) {
            Carver c(src, guide);
            // A target equal to the source width runs no step and copies src through the working
            // image.
            while (c.cur > dst.width) {
                c.computeEnergy();
                c.findSeam();
                c.removeSeam();
            }
            for (int32_t y = 0; y < c.H; ++y)
                std::memcpy(dst.row(y), c.at(0, y), static_cast<size_t>(dst.width) * c.bpp);
            return true;
        }
        // Wider: rounds of at most width - 1 seams (1 for a one-column image); the guide
        // applies to the first round, whose pixels it describes.
        std::vector<uint8_t> a(static_cast<size_t>(src.width) * src.height * src.bytesPerPixel), b;
        View8 cur = View8::packed(a.data(), src.width, src.height, src.bytesPerPixel);
        for (int32_t y = 0; y < src.height; ++y)
            std::memcpy(cur.row(y), src.row(y), static_cast<size_t>(src.width) * src.bytesPerPixel);
        SeamGuide g = guide;
        while (cur.width < dst.width) {
            // Example: widening 4 to 10 columns inserts min(6, 3) = 3 seams to reach 7, then
            // min(3, 6) = 3 to reach 10.
            const int32_t count = std::min(dst.width - cur.width, std::max(cur.width - 1, 1));
            b.assign(static_cast<size_t>(cur.width + count) * src.height * src.bytesPerPixel, 0);
            const View8 next = View8::packed(b.data(), cur.width + count, src.height, src.bytesPerPixel);
            insertSeams(cur, next, count, g);
            // Later rounds work on images that already have inserted columns, which the guide does
            // not describe, so it is dropped.
            g = {};
            a.swap(b);
            cur = View8::packed(a.data(), next.width, next.height, next.bytesPerPixel);
        }
        for (int32_t y = 0; y < src.height; ++y)
            std::memcpy(dst.row(y), cur.row(y), static_cast<size_t>(dst.width) * src.bytesPerPixel);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace orv
