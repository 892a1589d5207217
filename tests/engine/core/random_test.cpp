// The world's random source: which range ends can come out, and the same
// sequence for the same seed.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

namespace engine {
namespace {

TEST(Random, IntegerRangesExcludeTheMaximumAndRealRangesIncludeIt) {
    RandomSource r(42);
    std::set<int> ints;
    for (int i = 0; i < 5000; ++i) ints.insert(r.Range(1, 4));
    EXPECT_EQ(ints, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);

    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 200000; ++i) {
        float v = r.Range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.f - 1e-3f);
}

TEST(Random, SameSeedSameSequence) {
    RandomSource a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        differs |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace engine
