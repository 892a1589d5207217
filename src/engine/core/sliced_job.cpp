// JobList steps its units in order until the slice's budget is spent (a unit
// is never cut short: the budget is checked between units) and drops each
// unit's captures as soon as it ran. RunInBackground gives a job a detached
// thread, or queues it on the between-frames runner where there are no threads.
#include "engine/core/sliced_job.h"

#if !CHROMA_SINGLE_THREAD
#include <thread>
#endif

namespace engine {

JobList::JobList(std::vector<std::function<void()>> units) : units_(std::move(units)) {}

bool JobList::Step(Duration budget) {
    const auto end = std::chrono::steady_clock::now() + budget;
    size_t done = done_.load();
    while (done < units_.size()) {
        if (units_[done]) units_[done]();
        // The unit's captures go now, not when the whole list does.
        units_[done] = nullptr;
        done_.store(++done);
        if (std::chrono::steady_clock::now() >= end) break;
    }
    return done >= units_.size();
}

float JobList::Progress() const {
    return units_.empty() ? 1.f : float(done_.load()) / float(units_.size());
}

void SliceRunner::Add(std::shared_ptr<SlicedJob> job) {
    if (job) jobs_.push_back(std::move(job));
}

bool SliceRunner::RunFor(SlicedJob::Duration budget) {
    const auto start = std::chrono::steady_clock::now();
    do {
        if (jobs_.empty()) break;
        const auto spent = std::chrono::steady_clock::now() - start;
        // Held here, so that a job may add others while it runs.
        std::shared_ptr<SlicedJob> job = jobs_.front();
        if (job->Step(spent < budget ? budget - spent : SlicedJob::Duration::zero()))
            jobs_.pop_front();
    } while (std::chrono::steady_clock::now() - start < budget);
    return !jobs_.empty();
}

SliceRunner& SliceRunner::BetweenFrames() {
    static SliceRunner runner;
    return runner;
}

void RunInBackground(std::shared_ptr<SlicedJob> job) {
    if (!job) return;
#if CHROMA_SINGLE_THREAD
    SliceRunner::BetweenFrames().Add(std::move(job));
#else
    std::thread([job = std::move(job)] {
        while (!job->Step(std::chrono::milliseconds(50))) {
        }
    }).detach();
#endif
}

}  // namespace engine
