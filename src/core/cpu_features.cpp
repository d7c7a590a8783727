/*
 * Picks the instruction-set path once per process. detect() asks the processor through the GCC
 * builtins, and cpuBestPath caches that answer in a function-local static. On its first call
 * cpuPath applies the ORV_CPU lowering and stores the result in the atomic chosen, which
 * setCpuPath may later overwrite. threadLimit caches its own count the same way.
 */
#include "core/cpu_features.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace orv {
namespace {

CpuPath detect() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return CpuPath::avx2;
    if (__builtin_cpu_supports("sse4.1")) return CpuPath::sse41;
#endif
    return CpuPath::scalar;
}

CpuPath fromEnvironment(CpuPath best) noexcept {
    const char* want = std::getenv("ORV_CPU");
    if (!want) return best;
    CpuPath asked = best;
    if (!std::strcmp(want, "scalar")) asked = CpuPath::scalar;
    else if (!std::strcmp(want, "sse41")) asked = CpuPath::sse41;
    else if (!std::strcmp(want, "avx2")) asked = CpuPath::avx2;
    // The enum values grow with capability, so min keeps the lower of the request and the
    // processor's best; an unknown name leaves asked at best.
    return std::min(asked, best);
}

std::atomic<int> chosen{-1};

}  // namespace

CpuPath cpuBestPath() noexcept {
    static const CpuPath best = detect();
    return best;
}

CpuPath cpuPath() noexcept {
    int p = chosen.load(std::memory_order_relaxed);
    if (p < 0) {
        p = static_cast<int>(fromEnvironment(cpuBestPath()));
        chosen.store(p, std::memory_order_relaxed);
    }
    return static_cast<CpuPath>(p);
}

CpuPath setCpuPath(CpuPath path) noexcept {
    const CpuPath p = std::min(path, cpuBestPath());
    chosen.store(static_cast<int>(p), std::memory_order_relaxed);
    return p;
}

const char* cpuPathName(CpuPath path) noexcept {
    switch (path) {
        case CpuPath::avx2: return "avx2";
        case CpuPath::sse41: return "sse41";
        default: return "scalar";
    }
}

int threadLimit() noexcept {
    static const int limit = [] {
        // hardware_concurrency may report 0, which max lifts to 1 before the cap of 2;
        // ORV_THREADS=1 on eight cores gives 1, while atoi's 0 for a non-number is ignored.
        int n = static_cast<int>(std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
        if (const char* t = std::getenv("ORV_THREADS")) {
            const int asked = std::atoi(t);
            if (asked >= 1) n = std::min(n, asked);
        }
        return n;
    }();
    return limit;
}

}  // namespace orv
