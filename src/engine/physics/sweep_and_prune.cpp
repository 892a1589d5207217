// The sort and the sweep. Sort is an insertion sort from the first entry out
// of place (found from the marked entries when the caller names them), which
// gives up for a full sort when too much moved. The sweep starts only at
// flagged entries and looks back as far as the longest interval reaches.
// Every list here keeps its capacity from step to step.
#include "engine/physics/sweep_and_prune.h"

#include <algorithm>

namespace engine {

size_t SweepAndPrune::FirstUnsorted() const {
    if (!changesMarked_ || !ordered_) return 0;
    // Only marked entries changed (removals keep the order of the rest), so
    // the list is sorted wherever no marked entry sits out of place between
    // its neighbours: the earliest such place is where sorting must begin.
    const size_t n = entries_.size();
    size_t first = n;
    for (uint32_t at : changed_) {
        if (at >= n) return 0;  // a stale mark: trust nothing
        if (at > 0 && entries_[at].min < entries_[at - 1].min) first = std::min<size_t>(first, at);
        if (at + 1 < n && entries_[at + 1].min < entries_[at].min)
            first = std::min<size_t>(first, at + 1);
    }
    return first;
}

void SweepAndPrune::Sort(uint32_t mask, bool full) {
    mask_ = mask;
    const size_t n = entries_.size();
    if (!full) {
        // Nearly sorted input costs O(n); give up on insertion once it is clearly
        // not (each insertion is finished before checking, so nothing is lost).
        // Entries before `from` are in order already, so insertion over them
        // would move nothing.
        const size_t budget = 8 * n + 64;
        size_t moves = 0;
        for (size_t i = std::max<size_t>(FirstUnsorted(), 1); i < n; ++i) {
            if (!(entries_[i].min < entries_[i - 1].min)) continue;
            const Entry e = entries_[i];
            size_t j = i;
            while (j > 0 && e.min < entries_[j - 1].min) {
                entries_[j] = entries_[j - 1];
                --j;
            }
            entries_[j] = e;
            moves += i - j;
            if (moves > budget) {
                full = true;
                break;
            }
        }
    }
    changed_.clear();
    changesMarked_ = false;
    if (full) {
        ++fullSorts_;
        // Stable, so that equal keys keep their order from step to step.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.min < b.min; });
    }
    NoteFlaggedAndLongest(mask);
}

void SweepAndPrune::NoteFlaggedAndLongest(uint32_t mask) {
    flagged_.clear();
    float longest = 0.f;
    bool nan = false;
    const Entry* e = entries_.data();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        longest = std::max(longest, e[i].max - e[i].min);
        nan |= e[i].min != e[i].min;
        if (e[i].flags & mask) flagged_.push_back(uint32_t(i));
    }
    longest_ = longest;
    // A NaN key compares with nothing, so entries on either side of it may stay
    // out of order, and dropping it later would leave them side by side.
    ordered_ = !nan;
}

}  // namespace engine
