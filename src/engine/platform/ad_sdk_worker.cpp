/*
 * Runs batches of jobs on one dedicated thread while the caller blocks until its batch is done.
 * RunAndWait publishes a pointer to the caller's own vector under the mutex; Loop runs the jobs
 * with the mutex released, then clears the pointer, which is what lets the caller return.
 */
#include "engine/platform/ad_sdk_worker.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

AdSdkWorker::AdSdkWorker() : thread_([this] { Loop(); }) { threadId_ = thread_.get_id(); }

AdSdkWorker::~AdSdkWorker() { Stop(); }

bool AdSdkWorker::RunAndWait(std::vector<std::function<void()>>& jobs) {
    std::unique_lock lock(mutex_);
    if (stopping_) return false;
    if (jobs.empty()) return true;
    batch_ = &jobs;
    wake_.notify_one();
    done_.wait(lock, [this] { return batch_ == nullptr; });
    return true;
}

void AdSdkWorker::Stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        stopping_ = true;
        stopped_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void AdSdkWorker::Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return batch_ != nullptr || stopping_; });
        // The pointer is tested rather than the stop flag, so a batch handed over before Stop
        // still runs before the thread ends.
        if (batch_ == nullptr) return;  // stopping, nothing handed over
        auto* jobs = batch_;
        lock.unlock();
        for (auto& job : *jobs) {
            try {
                if (job) job();
            } catch (const std::exception& e) {
                Log::Error(std::string("An ad network event handler threw: ") + e.what());
            } catch (...) {
                Log::Error("An ad network event handler threw");
            }
        }
        lock.lock();
        batch_ = nullptr;
        done_.notify_one();
    }
}

}  // namespace engine
