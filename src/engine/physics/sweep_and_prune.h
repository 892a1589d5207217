// SweepAndPrune: the broadphase, intervals sorted along one axis.
//
// Each entry is one collider's (swept) extent along the chosen axis. The order
// is kept from step to step: objects move little between steps, so an insertion
// sort brings the list back in order in about linear time; when too much moved
// (a new scene, an axis change) it falls back to a full sort. The sweep then
// reports every pair of intervals that overlap, skipping pairs where neither
// entry carries one of the asked-for flags (two still volumes without a body).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SweepAndPrune {
public:
    struct Entry {
        float min;
        float max;
        uint32_t proxy;
        uint32_t flags;
    };

    // The entries in their last sorted order. The caller rewrites min, max and
    // flags, adds and removes entries, then calls Sort before ForEachPair.
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Sorts by min, and notes for ForEachPair where the entries with a flag in
    // `mask` ended up and how long the longest interval is (one pass for all).
    void Sort(uint32_t mask, bool full = false);

    // f(proxyA, proxyB) for each pair of overlapping intervals where at least
    // one entry has a flag of the last Sort's mask, each pair once.
    //
    // Only flagged entries start a search (in the game: the few bodies among
    // thousands of still volumes): forward while intervals begin before this one
    // ends, and backward as far as the longest interval could reach. A pair of
    // two flagged entries is reported from the earlier one only.
    template <class F>
    void ForEachPair(F&& f) const {
        const Entry* e = entries_.data();
        const size_t n = entries_.size();
        for (uint32_t i : flagged_) {
            const float min = e[i].min;
            const float max = e[i].max;
            for (size_t j = i + 1; j < n && e[j].min <= max; ++j) f(e[i].proxy, e[j].proxy);
            for (size_t k = i; k-- > 0 && e[k].min >= min - longest_;)
                if (e[k].max >= min && !(e[k].flags & mask_)) f(e[k].proxy, e[i].proxy);
        }
    }

    // How many full sorts have run (the benchmark checks the incremental path).
    uint64_t fullSorts() const { return fullSorts_; }

private:
    void LocateFlagged();

    std::vector<Entry> entries_;
    std::vector<Entry> flaggedEntries_;  // copies, found again by min after sorting
    std::vector<uint32_t> flagged_;      // their positions
    float longest_ = 0.f;
    uint32_t mask_ = 0;
    uint64_t fullSorts_ = 0;
};

}  // namespace engine
