// Runs a check once on every instruction-set path this machine has, restoring the path in
// use afterwards; each failure names the path it came from.
#pragma once
#include <gtest/gtest.h>

#include "core/cpu_features.h"

namespace orv::testing {

template <class Body>
void onEveryCpuPath(const Body& body) {
    const CpuPath was = cpuPath();
    for (CpuPath p : {CpuPath::scalar, CpuPath::sse41, CpuPath::avx2}) {
        if (p > cpuBestPath()) break;
        setCpuPath(p);
        SCOPED_TRACE(cpuPathName(p));
        body(p);
    }
    setCpuPath(was);
}

}  // namespace orv::testing
