// Coroutine frames are recycled through per-size free lists (rounded to 64
// bytes) so that starting a sequence in steady state does not allocate. Frames
// are only made and freed on the main thread.
#include "engine/core/task.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine::detail {
namespace {
constexpr std::size_t kQuantum = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are recycled
constexpr std::size_t kStockBytes = 16 * 1024;

struct FreeNode {
    FreeNode* next;
};
struct FrameLists {
    FreeNode* heads[kBuckets] = {};
    bool stocked[kBuckets] = {};
    ~FrameLists() {
        for (auto*& h : heads)
            while (h) {
                FreeNode* n = h->next;
                ::operator delete(h);
                h = n;
            }
    }
};
FrameLists& Lists() {
    static FrameLists lists;
    return lists;
}
}  // namespace

void* AllocateFrame(std::size_t size) {
    std::size_t bucket = (size + kQuantum - 1) / kQuantum;
    if (bucket >= kBuckets) return ::operator new(size);
    FrameLists& lists = Lists();
    FreeNode*& head = lists.heads[bucket];
    if (!head && !lists.stocked[bucket]) {
        // The first frame of a size stocks its list: how many sequences of
        // one kind run at once climbs all run long (a spawn point's switch-off
        // per ball group), and each new high would otherwise allocate mid-run.
        lists.stocked[bucket] = true;
        // Up to 32 frames, at most 16 KiB of them (a 2 KiB frame stocks 8).
        const std::size_t stock = std::clamp<std::size_t>(kStockBytes / (bucket * kQuantum), 8, 32);
        for (std::size_t i = 0; i < stock; ++i) {
            auto* n = static_cast<FreeNode*>(::operator new(bucket* kQuantum));
            n->next = head;
            head = n;
        }
    }
    if (head) {
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    return ::operator new(bucket* kQuantum);
}

void FreeFrame(void* p, std::size_t size) {
    std::size_t bucket = (size + kQuantum - 1) / kQuantum;
    if (bucket >= kBuckets) {
        ::operator delete(p);
        return;
    }
    auto* n = static_cast<FreeNode*>(p);
    n->next = Lists().heads[bucket];
    Lists().heads[bucket] = n;
}

void TaskPromise::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed sequence stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A timed sequence stopped on an unknown exception");
    }
}

double SequenceClock(bool realtime) {
    const auto& t = World::Current().time();
    return realtime ? t.unscaledTime : t.time;
}

}  // namespace engine::detail

namespace engine {

bool Task::Awaiter::await_suspend(detail::TaskHandle parent) noexcept {
    parent.promise().child = child;
    child.promise().parent = parent;
    child.resume();
    if (child.done()) {
        parent.promise().child = {};
        child.promise().parent = {};
        return false;
    }
    return true;
}

}  // namespace engine
