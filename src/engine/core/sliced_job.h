// Work that runs in short slices, so that a platform without threads (the
// browser) can do it between frames and keep the page responsive, while a
// platform with threads runs the same job on a worker.
//
//     auto job = std::make_shared<JobList>(std::vector<std::function<void()>>{...});
//     RunInBackground(job);          // a worker thread, or slices between frames
//     ... loading screen: job->Progress() ...
//
// SliceRunner keeps jobs in the order they came and, on each RunFor, steps
// the oldest until the budget is spent (at least one step per call, so work
// always moves). The browser's app steps SliceRunner::BetweenFrames() once a
// frame; RunInBackground puts jobs there when the build has no threads
// (CHROMA_SINGLE_THREAD), else starts a thread that steps the job to its end.
//
// A job's Progress may be read from another thread than the one stepping it:
// keep it in an atomic.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SlicedJob {
  public:
    using Duration = std::chrono::steady_clock::duration;
    virtual ~SlicedJob() = default;
    // Does a piece of the work; true once all of it is done. Returns soon
    // after `budget` has passed (one unit of work may overrun it).
    virtual bool Step(Duration budget) = 0;
    // 0 .. 1.
    virtual float Progress() const = 0;
};

// Units of work run one after another, as many per step as fit the budget.
class JobList final : public SlicedJob {
  public:
    explicit JobList(std::vector<std::function<void()>> units);
    bool Step(Duration budget) override;
    float Progress() const override;

  private:
    std::vector<std::function<void()>> units_;
    std::atomic<size_t> done_{0};
};

class SliceRunner {
  public:
    void Add(std::shared_ptr<SlicedJob> job);
    // Steps the jobs, oldest first, until `budget` is spent or none is left.
    // True while jobs remain.
    bool RunFor(SlicedJob::Duration budget);
    size_t pending() const { return jobs_.size(); }

    // The process's runner that a threadless app steps between frames.
    static SliceRunner& BetweenFrames();

  private:
    std::deque<std::shared_ptr<SlicedJob>> jobs_;
};

// Runs `job` to its end away from the frame: on a thread of its own, or in a
// build without threads in SliceRunner::BetweenFrames().
void RunInBackground(std::shared_ptr<SlicedJob> job);

}  // namespace engine
