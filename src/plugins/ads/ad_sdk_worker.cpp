// The worker thread waits on a condition variable for a batch, runs it and
// wakes the frame that handed it over; a handler that throws is logged, never
// let through to the thread. In a single-threaded build (the page) the batch
// runs on the calling thread instead, in the same order.
#include "plugins/ads/ad_sdk_worker.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace plugins {

#if CHROMA_SINGLE_THREAD
// A build without threads (the browser) raises the networks' events on the
// calling thread, inside the frame that hands them over: still through the
// main-thread queue, so the adapters' hand-over is the same code.
AdSdkWorker::AdSdkWorker() : threadId_(std::this_thread::get_id()) {}

AdSdkWorker::~AdSdkWorker() {
    Stop();
}

bool AdSdkWorker::RunAndWait(std::vector<std::function<void()>>& jobs) {
    if (stopping_) return false;
    for (auto& job : jobs) {
        try {
            if (job) job();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("An ad network event handler threw: ") + e.what());
        } catch (...) {
            engine::Log::Error("An ad network event handler threw");
        }
    }
    return true;
}

void AdSdkWorker::Stop() {
    stopping_ = true;
    stopped_ = true;
}

void AdSdkWorker::Loop() {
    (void)batch_;
}
#else
AdSdkWorker::AdSdkWorker() : thread_([this] { Loop(); }) {
    threadId_ = thread_.get_id();
}

AdSdkWorker::~AdSdkWorker() {
    Stop();
}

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
        if (batch_ == nullptr) return;  // stopping, nothing handed over
        auto* jobs = batch_;
        lock.unlock();
        for (auto& job : *jobs) {
            try {
                if (job) job();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("An ad network event handler threw: ") + e.what());
            } catch (...) {
                engine::Log::Error("An ad network event handler threw");
            }
        }
        lock.lock();
        batch_ = nullptr;
        done_.notify_one();
    }
}
#endif

}  // namespace plugins
