/*
 * Carries callbacks between threads through two vectors: posting appends to one under the lock,
 * and draining swaps it out and runs the batch unlocked, so a callback may itself post.
 */
#include "engine/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        running_.swap(pending_);
    }
    size_t n = running_.size();
    for (auto& work : running_)
        if (work) work();
    running_.clear();
    return n;
}

}  // namespace engine
