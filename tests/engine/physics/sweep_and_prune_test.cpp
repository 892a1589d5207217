// The sort-and-sweep on bare intervals, against checking every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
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

// Told which entries changed, the sort checks only around those. It must leave
// the list exactly as a sort that checks everything does (same order, ties
// included) and find the same pairs, whatever the marked entries did: small
// moves, jumps across the list, removals of other entries, additions at the
// end, a NaN key written and later removed.
TEST(PhysicsSweepAndPrune, MarkedChangesSortLikeAFullCheck) {
    struct Case {
        const char* name;
        float jump;       // how far a marked entry may move
        int removeEvery;  // a removal every that many rounds (0: none)
        bool add;         // an entry added at the end each round
        bool nan;         // one round writes a NaN key, a later one removes it
    };
    const Case cases[] = {
        {"small moves", 1.f, 0, false, false},
        {"jumps across the list", 300.f, 0, false, false},
        {"with removals and additions", 2.f, 2, true, false},
        {"a NaN key comes and goes", 2.f, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource random(11);
        SweepAndPrune marked;
        SweepAndPrune checked;
        uint32_t next = 0;
        auto make = [&] {
            const float min = float(random.Range(0, 200));
            const float length = next % 53 == 0 ? 60.f : random.Range(0.f, 3.f);
            return SweepAndPrune::Entry{min, min + length, next++,
                                        random.Range(0, 8) == 0 ? 1u : 0u};
        };
        for (int i = 0; i < 300; ++i) marked.entries().push_back(make());
        marked.Sort(1u, true);
        checked.entries() = marked.entries();
        checked.Sort(1u, true);
        for (int round = 0; round < 40; ++round) {
            SCOPED_TRACE(round);
            auto& m = marked.entries();
            auto& k = checked.entries();
            if (c.removeEvery && round % c.removeEvery == 0) {
                const size_t at = size_t(random.Range(0, int(m.size())));
                m.erase(m.begin() + long(at));
                k.erase(k.begin() + long(at));
            }
            if (c.nan && round == 31) {
                // Drop the NaN entry written at round 10, wherever it went.
                auto isNan = [](const SweepAndPrune::Entry& e) { return e.min != e.min; };
                std::erase_if(m, isNan);
                std::erase_if(k, isNan);
            }
            marked.SetChangesMarked();
            if (c.add) {
                m.push_back(make());
                k.push_back(m.back());
                marked.MarkChanged(m.size() - 1);
            }
            const int changes = random.Range(0, 6);
            for (int n = 0; n < changes; ++n) {
                const size_t at = size_t(random.Range(0, int(m.size())));
                if (m[at].min != m[at].min) continue;
                const float length = m[at].max - m[at].min;
                m[at].min += random.Range(-c.jump, c.jump);
                if (c.nan && round == 10 && n == 0)
                    m[at].min = std::numeric_limits<float>::quiet_NaN();
                m[at].max = m[at].min + length;
                m[at].flags = random.Range(0, 8) == 0 ? 1u : 0u;
                k[at] = m[at];
                marked.MarkChanged(at);
            }
            marked.Sort(1u);
            checked.Sort(1u);
            ASSERT_EQ(m.size(), k.size());
            for (size_t i = 0; i < m.size(); ++i) ASSERT_EQ(m[i].proxy, k[i].proxy) << "at " << i;
            if (!c.nan || round < 10 || round > 31) {
                ASSERT_TRUE(std::is_sorted(m.begin(), m.end(), [](const auto& a, const auto& b) {
                    return a.min < b.min;
                }));
                std::vector<Pair> found;
                marked.ForEachPair(
                    [&](uint32_t a, uint32_t b) { found.push_back(std::minmax(a, b)); });
                std::sort(found.begin(), found.end());
                EXPECT_EQ(found, EveryPair(m, 1u));
            }
        }
    }
}

// Entries rewritten while nobody sorted (the broadphase switched off for a
// while) are all checked again on the next sort, whatever was marked.
TEST(PhysicsSweepAndPrune, MarkAllChangedChecksEverything) {
    SweepAndPrune sap;
    auto& e = sap.entries();
    for (uint32_t i = 0; i < 5; ++i) e.push_back({float(i), float(i) + 0.5f, i, 0u});
    sap.Sort(1u);
    e[0].min = 9.f;  // rewritten, never marked
    e[0].max = 9.5f;
    sap.MarkAllChanged();
    sap.SetChangesMarked();
    e[3].min = 3.25f;  // one marked change, still in place
    e[3].max = 3.75f;
    sap.MarkChanged(3);
    sap.Sort(1u);
    std::vector<uint32_t> order;
    for (const auto& x : e) order.push_back(x.proxy);
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 2, 3, 4, 0}));
}

// A NaN key compares with nothing, so the entries on its two sides can stay out
// of order around it; once it is removed they meet, and the next sort must
// still put them right even though nothing else was marked.
TEST(PhysicsSweepAndPrune, PutsRightWhatANaNKeyLeftOutOfOrder) {
    SweepAndPrune sap;
    auto& e = sap.entries();
    for (uint32_t i = 0; i < 3; ++i) e.push_back({float(i + 1), float(i + 1) + 0.1f, i, 0u});
    sap.Sort(1u);
    sap.SetChangesMarked();
    e[1].min = std::numeric_limits<float>::quiet_NaN();
    sap.MarkChanged(1);
    sap.Sort(1u);
    sap.SetChangesMarked();
    e[2].min = 0.5f;  // before entry 0 now, but it sits after the NaN
    e[2].max = 0.6f;
    sap.MarkChanged(2);
    sap.Sort(1u);
    e.erase(e.begin() + 1);
    sap.SetChangesMarked();
    sap.Sort(1u);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].proxy, 2u);
    EXPECT_EQ(e[1].proxy, 0u);
}

}  // namespace
}  // namespace engine
