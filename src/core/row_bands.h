// Row bands: a fixed split of the rows [0, rows) into bands, each band run on a thread of
// its own. The split is a pure function of (rows, unit, count), so the same call always
// cuts the same rows; a body must give the same result whatever the split (each row
// independent of the others), so the output never depends on the thread count.
#pragma once
#include <algorithm>
#include <cstdint>

namespace orv {

struct RowBands {
    int32_t rows = 0;  // the rows [0, rows) to cover
    int32_t unit = 1;  // band bounds fall on multiples of unit (the last band ends at rows)
    int count = 1;     // bands (below 1 counts as 1)

    // Band i is [begin(i), begin(i + 1)): begin(i) = min(ceil(rows / unit) x i / count x unit,
    // rows). Bands may be empty when count exceeds the units.
    int32_t begin(int i) const noexcept {
        const int64_t u = std::max(unit, 1), n = std::max(count, 1);
        const int64_t units = (int64_t{rows} + u - 1) / u;
        return static_cast<int32_t>(std::min<int64_t>(units * i / n * u, rows));
    }
};

// How many bands a piece of work is worth: threadLimit() bands (see core/cpu_features) once the
// work (pixels x layers, say) reaches 1 << 18 and there are 2 rows to split; else 1.
int bandsFor(int64_t work, int32_t rows) noexcept;

namespace row_bands_detail {
using BandFn = void (*)(const void* body, int band, int32_t first, int32_t last);
void run(const RowBands& b, BandFn fn, const void* body);
}  // namespace row_bands_detail

// Runs body(band, first, last) for each band [first, last): band 0 on the calling thread,
// the others on threads of their own; a band whose thread cannot be started runs on the
// calling thread after band 0. Returns when every band is done. The body must not throw.
template <class Body>
void runRowBands(const RowBands& b, const Body& body) {
    row_bands_detail::run(
        b,
        [](const void* f, int band, int32_t first, int32_t last) { (*static_cast<const Body*>(f))(band, first, last); },
        &body);
}

}  // namespace orv
