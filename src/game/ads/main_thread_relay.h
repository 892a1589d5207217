// MainThreadRelay<T>: how an ad adapter hears its network.
//
// Ad networks call back on threads of their own, while the adapters change
// scene objects and saved data, which belong to the main thread. A relay is
// made by its adapter on the main thread; Wrap turns one of the adapter's
// handlers into a callable that the network may call from any thread: the
// call is posted to the world's main-thread queue and runs at the start of
// the next frame, with the adapter, unless the adapter has been destroyed by
// then (the relay holds it by Ref; Detach empties that Ref from the adapter's
// OnDestroy). Arguments are copied into the post.
//
// The Ref is only ever read or changed on the main thread; the worker only
// copies the relay's shared_ptr, whose count is atomic.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace VariRivove::Ads {

template <class T>
class MainThreadRelay : public std::enable_shared_from_this<MainThreadRelay<T>> {
  public:
    // Main thread.
    static std::shared_ptr<MainThreadRelay> Make(T& target) {
        return std::shared_ptr<MainThreadRelay>(
            new MainThreadRelay(target.world().mainThread(), target));
    }

    // `handler(T&, Args...)` runs on the main thread for every call of the result.
    template <class... Args, class F>
    std::function<void(Args...)> Wrap(F handler) {
        return [relay = this->shared_from_this(), handler](Args... args) {
            relay->queue_->Post([relay, handler, args...] {
                if (T* target = relay->target_.Get()) handler(*target, args...);
            });
        };
    }

    // Main thread: calls posted from now on find no adapter and do nothing.
    void Detach() { target_.Reset(); }

  private:
    MainThreadRelay(engine::MainThreadQueue& queue, T& target) : queue_(&queue), target_(&target) {}

    engine::MainThreadQueue* queue_;
    engine::Ref<T> target_;
};

}  // namespace VariRivove::Ads
