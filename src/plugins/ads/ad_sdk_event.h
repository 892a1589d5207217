// AdSdkEvent: an event of a simulated ad network's object ("loaded", "closed"...).
//
// Handlers are added on the main thread and raised by the network on its
// worker thread, as a real network SDK does; so a handler must not touch
// scene objects or saved data itself, only hand the work to the main thread
// (engine::MainThreadQueue). The list is guarded, and a raise works on a
// snapshot, so adding a handler while an event is being raised is safe.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace plugins {

template <class... Args>
class AdSdkEvent {
  public:
    using Handler = std::function<void(Args...)>;

    AdSdkEvent() = default;
    AdSdkEvent(const AdSdkEvent&) = delete;
    AdSdkEvent& operator=(const AdSdkEvent&) = delete;

    // An empty handler is ignored.
    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(handler));
    }

    // The network's side: calls every handler, in the order they were added.
    void Raise(Args... args) const {
        std::vector<Handler> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = handlers_;
        }
        for (const auto& h : snapshot) h(args...);
    }

    size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace plugins
