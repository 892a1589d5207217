// AdSdkWorker: the thread a simulated ad network reports from.
//
// Real ad networks answer on threads of their own, and the game must be
// written for that. The stand-in networks therefore raise every event on this
// thread. The frame hands over the events that fell due and waits until they
// have been raised (a few microseconds), so that with a seeded world the same
// event reaches the main-thread queue on the same frame of every run.
//
// The thread starts with the worker and is joined by Stop() or the destructor;
// it never outlives its network.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace plugins {

class AdSdkWorker {
  public:
    AdSdkWorker();
    ~AdSdkWorker();
    AdSdkWorker(const AdSdkWorker&) = delete;
    AdSdkWorker& operator=(const AdSdkWorker&) = delete;

    // Runs the jobs in order on the worker thread and returns once every one of
    // them has run. The jobs stay in the vector: their captures are released by
    // the caller, on its own thread. A job that throws is logged and skipped.
    // After Stop nothing runs and false is returned.
    bool RunAndWait(std::vector<std::function<void()>>& jobs);
    // Joins the thread. Idempotent.
    void Stop();

    std::thread::id threadId() const { return threadId_; }

  private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::function<void()>>* batch_ = nullptr;
    bool stopping_ = false;
    bool stopped_ = false;
    std::thread thread_;
    std::thread::id threadId_;
};

}  // namespace plugins
