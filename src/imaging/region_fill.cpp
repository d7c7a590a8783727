#include "imaging/region_fill.h"

#include "core/cpu_features.h"
#include "imaging/scratch_plane.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace orv {

// imaging/region_fill_avx2.cpp: markMatches<4> for one row.
void markMatches4Avx2(const uint8_t* p, uint8_t* m, int32_t w, int32_t r, int32_t g, int32_t b, uint32_t tol) noexcept;

namespace {

// Pending seeds kept by row, handed out lowest row first: the walk then sweeps the map
// row by row and reuses the cache lines of neighbouring spans instead of running down one
// narrow strip of the page after another.
class SeedRows {
public:
    explicit SeedRows(int32_t height) : rows_(static_cast<size_t>(height)) {}
    void push(int32_t x, int32_t y) {
        rows_[static_cast<size_t>(y)].push_back(x);
        if (y < low_) low_ = y;
        ++pending_;
    }
    bool pop(int32_t& x, int32_t& y) noexcept {
        if (pending_ == 0) return false;
        while (rows_[static_cast<size_t>(low_)].empty()) ++low_;
        auto& r = rows_[static_cast<size_t>(low_)];
        x = r.back();
        y = low_;
        r.pop_back();
        --pending_;
        return true;
    }

private:
    std::vector<std::vector<int32_t>> rows_;
    int32_t low_ = 0;  // no pending seed lies above this row
    size_t pending_ = 0;
};

// Map states while the region grows: a pixel outside the tolerance, a matching pixel not
// reached yet, a pixel of the region.
constexpr uint8_t kNoMatch = 0, kOpen = 1, kInRegion = 2;

constexpr uint64_t kOpenWord = 0x0101010101010101ull;

uint64_t load8(const uint8_t* p) noexcept {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The first x in [x, end) whose byte is not kOpen (end when there is none); eight bytes
// at a time.
int32_t openRunEnd(const uint8_t* row, int32_t x, int32_t end) noexcept {
    while (x + 8 <= end && load8(row + x) == kOpenWord) x += 8;
    while (x < end && row[x] == kOpen) ++x;
    return x;
}

// The first x in [x, end) whose byte is kOpen (end when there is none). A word holds a
// kOpen byte exactly when some byte has bit 0 set, as kNoMatch and kInRegion do not.
int32_t nextOpen(const uint8_t* row, int32_t x, int32_t end) noexcept {
    while (x + 8 <= end && (load8(row + x) & kOpenWord) == 0) x += 8;
    while (x < end && row[x] != kOpen) ++x;
    return x;
}

// The first x at or below `from` (and above -1) such that every byte in [x, from] is kOpen.
int32_t openRunStart(const uint8_t* row, int32_t from) noexcept {
    int32_t x = from + 1;
    while (x >= 8 && load8(row + x - 8) == kOpenWord) x -= 8;
    while (x > 0 && row[x - 1] == kOpen) --x;
    return x;
}

// Grows the region over a map holding kOpen at every matching pixel; returns its size.
size_t growRegion(ByteMap map, int32_t width, int32_t height, int32_t sx, int32_t sy) {
    SeedRows work(height);
    work.push(sx, sy);
    size_t marked = 0;
    int32_t seedX, seedY;
    while (work.pop(seedX, seedY)) {
        uint8_t* row = map.row(seedY);
        if (row[seedX] != kOpen) continue;
        // Grow the span left and right from the seed.
        const int32_t left = openRunStart(row, seedX);
        const int32_t right = openRunEnd(row, seedX, width) - 1;
        std::memset(row + left, kInRegion, static_cast<size_t>(right - left + 1));
        marked += static_cast<size_t>(right - left + 1);
        // Diagonal neighbours count: the rows above and below are scanned one column beyond
        // each end of the span, with one seed per run of open pixels.
        const int32_t from = left > 0 ? left - 1 : 0;
        const int32_t end = right + 1 < width ? right + 2 : right + 1;
        for (int32_t ny : {seedY - 1, seedY + 1}) {
            if (ny < 0 || ny >= height) continue;
            const uint8_t* nrow = map.row(ny);
            for (int32_t x = nextOpen(nrow, from, end); x < end; x = nextOpen(nrow, openRunEnd(nrow, x, end), end))
                work.push(x, ny);
        }
    }
    return marked;
}

// Marks kOpen / kNoMatch for every pixel by its distance to ref: one loop per pixel form
// with everything it reads in locals (its byte stores could alias them otherwise); 4-byte
// pixels on the AVX2 path eight at a time.
template <int BPP>
void markMatches(const View8& img, const Color8& ref, uint32_t maxDistanceSq, ByteMap map) noexcept {
    const int32_t w = img.width, h = img.height;
    const Color8 c = ref;
    const uint32_t tol = maxDistanceSq;
    const bool avx2 = cpuPath() >= CpuPath::avx2;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = img.row(y);
        uint8_t* m = map.row(y);
        if (BPP == 4 && avx2) {
            markMatches4Avx2(p, m, w, c.r, c.g, c.b, tol);
            continue;
        }
        for (int32_t x = 0; x < w; ++x)
            m[x] = colorDistanceSq(p + static_cast<size_t>(x) * BPP, BPP, c) <= tol ? kOpen : kNoMatch;
    }
}

// The region around the seed as kInRegion bytes of the map (other bytes kOpen or
// kNoMatch); its size. The caller has checked the view, the map and the seed.
size_t findRegion(const View8& img, int32_t seedX, int32_t seedY, uint32_t maxDistanceSq, ByteMap map) {
    const Color8 ref = colorAt(img, seedX, seedY);
    switch (img.bytesPerPixel) {
        case 1: markMatches<1>(img, ref, maxDistanceSq, map); break;
        case 3: markMatches<3>(img, ref, maxDistanceSq, map); break;
        default: markMatches<4>(img, ref, maxDistanceSq, map); break;
    }
    return growRegion(map, img.width, img.height, seedX, seedY);
}

// Writes fill into every pixel marked kInRegion.
template <int BPP>
void paintRegion(const View8& img, ByteMap map, const Color8& fill) noexcept {
    const int32_t w = img.width, h = img.height;
    if constexpr (BPP == 4) {
        uint32_t word;
        const uint8_t bytes[4] = {fill.r, fill.g, fill.b, fill.a};
        std::memcpy(&word, bytes, 4);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* m = map.row(y);
            uint8_t* p = img.row(y);
            // Whole words, the unmarked ones written back as they were (a select the
            // compiler vectorises).
            for (int32_t x = 0; x < w; ++x) {
                uint32_t v;
                std::memcpy(&v, p + size_t(x) * 4, 4);
                v = m[x] == kInRegion ? word : v;
                std::memcpy(p + size_t(x) * 4, &v, 4);
            }
        }
    } else {
        const Color8 c = fill;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* m = map.row(y);
            uint8_t* p = img.row(y);
            for (int32_t x = 0; x < w; ++x)
                if (m[x] == kInRegion) putColor(p + size_t(x) * BPP, BPP, c);
        }
    }
}

}  // namespace

size_t colorMatchMap(const View8& img, int32_t seedX, int32_t seedY, uint32_t maxDistanceSq, ByteMap map,
                     uint8_t value) {
    if (!img.valid() || !map.data || map.stride < img.width || !img.contains(seedX, seedY)) return 0;
    if (value == 0) value = 1;  // 0 marks "outside"; a zero mark could not be told apart
    const size_t n = findRegion(img, seedX, seedY, maxDistanceSq, map);
    for (int32_t y = 0; y < img.height; ++y) {
        uint8_t* m = map.row(y);
        for (int32_t x = 0; x < img.width; ++x) m[x] = m[x] == kInRegion ? value : 0;
    }
    return n;
}

size_t floodFill(const View8& img, int32_t seedX, int32_t seedY, const Color8& fill, uint32_t maxDistanceSq) {
    if (!img.valid() || !img.contains(seedX, seedY)) return 0;
    std::unique_ptr<ScratchPlane<uint8_t>> region;
    try {
        // Every byte is written by the match pass.
        region = std::make_unique<ScratchPlane<uint8_t>>(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const ByteMap map{region->get(), img.width};
    const size_t n = findRegion(img, seedX, seedY, maxDistanceSq, map);
    switch (img.bytesPerPixel) {
        case 1: paintRegion<1>(img, map, fill); break;
        case 3: paintRegion<3>(img, map, fill); break;
        default: paintRegion<4>(img, map, fill); break;
    }
    return n;
}

size_t replaceColor(const View8& img, const Color8& from, const Color8& to, uint32_t maxDistanceSq,
                    bool writeAlpha) {
    if (!img.valid()) return 0;
    size_t n = 0;
    for (int32_t y = 0; y < img.height; ++y) {
        uint8_t* p = img.row(y);
        for (int32_t x = 0; x < img.width; ++x, p += img.bytesPerPixel) {
            if (colorDistanceSq(p, img.bytesPerPixel, from) > maxDistanceSq) continue;
            putColor(p, img.bytesPerPixel, to, writeAlpha);
            ++n;
        }
    }
    return n;
}

}  // namespace orv
