#include "core/row_bands.h"

#include "core/cpu_features.h"

#include <thread>
#include <vector>

namespace orv {

int bandsFor(int64_t work, int32_t rows) noexcept {
    return (work >= (1 << 18) && rows >= 2) ? threadLimit() : 1;
}

namespace row_bands_detail {

void run(const RowBands& b, BandFn fn, const void* body) {
    const int n = std::max(1, b.count);
    std::vector<std::thread> workers;
    int started = 1;  // bands handed to a thread of their own (band 0 is the caller's)
    try {
        workers.reserve(static_cast<size_t>(n - 1));
        for (; started < n; ++started) {
            const int32_t first = b.begin(started), last = b.begin(started + 1);
            workers.emplace_back([fn, body, started, first, last] { fn(body, started, first, last); });
        }
    } catch (...) {
        // No more threads: the remaining bands run here.
    }
    fn(body, 0, b.begin(0), b.begin(1));
    for (int i = started; i < n; ++i) fn(body, i, b.begin(i), b.begin(i + 1));
    for (auto& w : workers) w.join();
}

}  // namespace row_bands_detail
}  // namespace orv
