// UiEvent: the listener list behind a button's click, a slider's value change
// and a scroll view's move.
//
// Listeners are owned by the event (copies of the callables); whatever they
// capture is the caller's to keep alive. An invocation works on a snapshot of
// the list: a listener added or removed while the event runs takes effect from
// the next invocation, and a listener that destroys the widget (a popup closing
// itself) does not pull the list out from under the call.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    // Returns an id for RemoveListener; an empty callable is not added (id 0).
    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.emplace_back(nextId_, std::move(listener));
        return nextId_++;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& entry : snapshot) entry.second(args...);
    }

  private:
    std::vector<std::pair<ListenerId, Listener>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
