// MainThreadQueue: work handed to the main thread from any thread (for
// example an ad network reporting from its worker). The frame loop runs what
// was posted at the start of the next frame, in posting order.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}
    void Post(std::function<void()> work);
    // Runs everything posted before this call; work posted meanwhile waits for
    // the next drain. Returns how many callbacks ran.
    size_t Drain();
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }
    std::thread::id mainThreadId() const { return mainThread_.load(); }
    // The main thread is the one that made the queue until another takes it
    // over: an app may make its world on a worker while its window opens,
    // then run the frames on the thread that owns the window.
    void TakeOverOnThisThread() { mainThread_.store(std::this_thread::get_id()); }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
    std::atomic<std::thread::id> mainThread_;
};

}  // namespace engine
