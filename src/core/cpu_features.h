// Which instruction-set path the pixel loops take. The scalar loops are the reference; a
// vector path must give the same bytes. The path is chosen once, from the processor's
// features, and may be lowered (never raised past what the processor has) by the
// environment variable ORV_CPU=scalar|sse41|avx2, so tests and benchmarks can run every
// path the machine has. Files named *_sse41.cpp and *_avx2.cpp are compiled for that
// instruction set alone; nothing in them may run before the path check.
#pragma once

namespace orv {

enum class CpuPath { scalar = 0, sse41 = 1, avx2 = 2 };

// The best path this processor runs (x86-64 only; other processors get scalar).
CpuPath cpuBestPath() noexcept;

// The path in use: the best one, lowered by ORV_CPU when it is set to a known name.
CpuPath cpuPath() noexcept;

// Chooses the path for the rest of the process (tests run the oracles on each one).
// A path the processor lacks is lowered to the best one it has. Returns the path set.
CpuPath setCpuPath(CpuPath path) noexcept;

// "scalar", "sse41" or "avx2".
const char* cpuPathName(CpuPath path) noexcept;

// How many threads the row-band runner may use: the processor count, at most 2, lowered
// by ORV_THREADS=1 (benchmarks compare one thread with two).
int threadLimit() noexcept;

}  // namespace orv
