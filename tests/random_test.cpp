// The engine's random formula, checked against a literal copy of it, and the two sequences
// built on it drawing the same numbers.
#include <gtest/gtest.h>

#include "brush/random.h"
#include "core/random.h"
#include "imaging/generators.h"

namespace orv {

TEST(RandomSequence, FollowsTheFormulaAndItsHelpers) {
    for (uint32_t seed : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
        RandomSequence r(seed);
        uint32_t s = seed;
        for (int i = 0; i < 1000; ++i) {
            s = s * 214013u + 2531011u;
            ASSERT_EQ(r.next(), static_cast<int32_t>((s >> 16) & 32767u)) << seed << " draw " << i;
        }
    }
    EXPECT_EQ(RandomSequence(0).next(), 38);  // 2531011 >> 16
    RandomSequence r(7), copy(7);
    EXPECT_EQ(r.unit(), copy.next() / 32768.0);
    EXPECT_EQ(r.below(10), static_cast<int32_t>(copy.next() / 32768.0 * 10));
    const uint32_t before = r.state;
    EXPECT_EQ(r.below(0), 0);
    EXPECT_EQ(r.state, before);  // no draw for an empty range
}

TEST(RandomSequence, BrushAndGeneratorSequencesDrawAlike) {
    EngineRandom brush;
    brush.seed(99);
    SeededRandom generator(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(brush.next(), generator.next()) << i;
}

}  // namespace orv
