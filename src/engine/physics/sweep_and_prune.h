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
    // Room for `count` entries here and in the per-sort lists, so that a step
    // with that many allocates nothing.
    void Reserve(size_t count) {
        entries_.reserve(count);
        changed_.reserve(count);
        flagged_.reserve(count);
    }

    // Optional: tells Sort that the entry at `index` was rewritten since the
    // last Sort. When every rewritten entry is named this way (and entries were
    // only removed or rewritten otherwise), Sort checks just those entries'
    // neighbours and leaves the untouched sorted stretch before the first one
    // that is out of place alone. Without it Sort checks the whole list.
    void MarkChanged(size_t index) { changed_.push_back(uint32_t(index)); }
    // Says that the caller names every rewritten entry with MarkChanged until
    // the next Sort; otherwise Sort ignores the marks.
    void SetChangesMarked() { changesMarked_ = true; }
    // The next Sort checks the whole list, marks or not (for a caller that
    // rewrites entries without sorting them for a while).
    void MarkAllChanged() {
        changed_.clear();
        changesMarked_ = false;
        ordered_ = false;
    }

    // Sorts by min, and notes for ForEachPair where the entries with a flag in
    // `mask` ended up and how long the longest interval is.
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
    // Where the first entry out of order may be: 0 unless the marks prove the
    // list sorted up to some point (n: sorted throughout).
    size_t FirstUnsorted() const;
    void NoteFlaggedAndLongest(uint32_t mask);

    std::vector<Entry> entries_;
    std::vector<uint32_t> changed_;  // positions named by MarkChanged
    bool changesMarked_ = false;
    bool ordered_ = false;           // the last Sort left every adjacent pair in order
    std::vector<uint32_t> flagged_;  // positions of the entries with a flag of mask_
    float longest_ = 0.f;
    uint32_t mask_ = 0;
    uint64_t fullSorts_ = 0;
};

}  // namespace engine
