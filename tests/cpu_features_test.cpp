/*
 * Checks that setCpuPath never goes above cpuBestPath, that onEveryCpuPath visits each path and
 * then restores the previous one, and that threadLimit stays between 1 and 2.
 */
#include "core/cpu_features.h"

#include <gtest/gtest.h>

#include "cpu_paths.h"

namespace orv {

TEST(CpuFeatures, PathIsNeverRaisedPastTheProcessor) {
    const CpuPath was = cpuPath();
    EXPECT_LE(was, cpuBestPath());
    EXPECT_EQ(setCpuPath(CpuPath::avx2), cpuBestPath());
    EXPECT_EQ(setCpuPath(CpuPath::scalar), CpuPath::scalar);
    EXPECT_EQ(cpuPath(), CpuPath::scalar);
    setCpuPath(was);
    int seen = 0;
    testing::onEveryCpuPath([&](CpuPath p) {
        EXPECT_EQ(cpuPath(), p);
        ++seen;
    });
    // Paths are counted from scalar upward, so the best path's value plus one is the number
    // visited.
    EXPECT_EQ(seen, static_cast<int>(cpuBestPath()) + 1);
    EXPECT_EQ(cpuPath(), was);
    EXPECT_GE(threadLimit(), 1);
    EXPECT_LE(threadLimit(), 2);
}

}  // namespace orv
