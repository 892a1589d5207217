#include "engine/physics/sweep_and_prune.h"

#include <algorithm>

namespace engine {

void SweepAndPrune::Sort(uint32_t mask, bool full) {
    mask_ = mask;
    flaggedEntries_.clear();
    float longest = 0.f;
    const size_t n = entries_.size();
    auto note = [&](const Entry& e) {
        longest = std::max(longest, e.max - e.min);
        if (e.flags & mask) flaggedEntries_.push_back(e);
    };
    if (!full) {
        // Nearly sorted input costs O(n); give up on insertion once it is clearly
        // not (each insertion is finished before checking, so nothing is lost).
        const size_t budget = 8 * n + 64;
        size_t moves = 0;
        for (size_t i = 0; i < n; ++i) {
            const Entry e = entries_[i];
            note(e);
            if (i == 0 || !(e.min < entries_[i - 1].min)) continue;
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
    if (full) {
        ++fullSorts_;
        // Stable, so that equal keys keep their order from step to step.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.min < b.min; });
        flaggedEntries_.clear();
        longest = 0.f;
        for (const Entry& e : entries_) note(e);
    }
    longest_ = longest;
    LocateFlagged();
}

void SweepAndPrune::LocateFlagged() {
    flagged_.clear();
    for (const Entry& f : flaggedEntries_) {
        auto at = std::lower_bound(entries_.begin(), entries_.end(), f.min,
                                   [](const Entry& e, float min) { return e.min < min; });
        while (at != entries_.end() && at->proxy != f.proxy) ++at;  // among equal keys
        if (at != entries_.end()) flagged_.push_back(uint32_t(at - entries_.begin()));
    }
}

}  // namespace engine
