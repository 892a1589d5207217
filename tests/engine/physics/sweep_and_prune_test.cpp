// The sort-and-sweep on bare intervals, against checking every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/sweep_and_prune.h"

namespace engine {
namespace {

using Pair = std::pair<uint32_t, uint32_t>;

std::vector<Pair> EveryPair(const std::vector<SweepAndPrune::Entry>& entries, uint32_t mask) {
    std::vector<Pair> out;
    for (size_t i = 0; i < entries.size(); ++i)
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const auto& a = entries[i];
            const auto& b = entries[j];
            if (((a.flags | b.flags) & mask) && a.min <= b.max && b.min <= a.max)
                out.push_back(std::minmax(a.proxy, b.proxy));
        }
    std::sort(out.begin(), out.end());
    return out;
}

// Rounds of small moves (the incremental sort), big jumps (its fallback), equal
// keys, a few very long intervals and a sprinkling of flagged entries.
TEST(PhysicsSweepAndPrune, ReportsEveryOverlapOnce) {
    RandomSource random(5);
    SweepAndPrune sap;
    auto& entries = sap.entries();
    for (uint32_t i = 0; i < 600; ++i) {
        const float min = float(random.Range(0, 400));  // whole numbers: many ties
        const float length = i % 97 == 0 ? 150.f : random.Range(0.f, 3.f);
        entries.push_back({min, min + length, i, random.Range(0, 10) == 0 ? 1u : 0u});
    }
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        for (auto& e : entries) {
            const float shift =
                round % 10 == 9 ? random.Range(-300.f, 300.f) : random.Range(-1.f, 1.f);
            const float length = e.max - e.min;
            e.min += shift;
            e.max = e.min + length;
        }
        sap.Sort(1u, round == 20);
        ASSERT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                                   [](const auto& a, const auto& b) { return a.min < b.min; }));
        std::vector<Pair> found;
        sap.ForEachPair([&](uint32_t a, uint32_t b) { found.push_back(std::minmax(a, b)); });
        std::sort(found.begin(), found.end());
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "a pair twice";
        EXPECT_EQ(found, EveryPair(entries, 1u));
    }
    EXPECT_GE(sap.fullSorts(), 1u);
}

}  // namespace
}  // namespace engine
