// One process-wide table, key -> shared_future of the clip, behind one mutex.
// A key's entry goes in before its render begins (in Start, or in Get for a
// key never started), so a second caller of the key finds the future and
// waits on it instead of rendering again; a render that throws leaves its
// exception in the future for every waiter. Renders always run outside the
// lock. Each batch gets one detached thread of its own. Forget and Put touch
// only the table: a forgotten render finishes on its thread and is thrown
// away. The table is never destroyed, so a call made late in the process's
// exit still finds it. The browser build has no threads: Start does nothing
// there, and a clip is made by Get or handed in by Put.
#include "engine/audio/clip_prerender.h"

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Renders {
    std::mutex mutex;
    std::map<std::string, std::shared_future<AudioClipPtr>, std::less<>> byKey;
};

Renders& All() {
    // Never destroyed: a render still running when the process ends must not
    // find its table gone.
    static Renders* renders = new Renders;
    return *renders;
}

}  // namespace

void ClipPrerender::Start(const std::string& key, Maker make) {
    std::vector<Job> batch;
    batch.push_back({key, std::move(make)});
    Start(std::move(batch));
}

void ClipPrerender::Start(std::vector<Job> batch) {
#if CHROMA_SINGLE_THREAD
    // No worker to render on (the browser build): each clip is made where it
    // is first asked for, and the app spreads those between frames itself.
    (void)batch;
    return;
#endif
    struct Pending {
        std::promise<AudioClipPtr> promise;
        Maker make;
    };
    auto pending = std::make_shared<std::vector<Pending>>();
    {
        Renders& r = All();
        std::lock_guard lock(r.mutex);
        for (Job& job : batch) {
            if (r.byKey.contains(job.key)) continue;
            Pending& p = pending->emplace_back();
            p.make = std::move(job.make);
            r.byKey.emplace(std::move(job.key), p.promise.get_future().share());
        }
    }
    if (pending->empty()) return;
    std::thread([pending] {
        for (Pending& p : *pending) {
            try {
                p.promise.set_value(p.make());
            } catch (...) {
                p.promise.set_exception(std::current_exception());
            }
        }
    }).detach();
}

AudioClipPtr ClipPrerender::Get(const std::string& key, const Maker& make) {
    Renders& r = All();
    std::unique_lock lock(r.mutex);
    if (auto it = r.byKey.find(key); it != r.byKey.end()) {
        std::shared_future<AudioClipPtr> render = it->second;
        lock.unlock();
        return render.get();
    }
    // Rendered here, outside the lock so that other keys are not held up; a
    // second caller of this key meanwhile waits on the promise.
    std::promise<AudioClipPtr> promise;
    r.byKey.emplace(key, promise.get_future().share());
    lock.unlock();
    AudioClipPtr clip;
    try {
        clip = make();
    } catch (...) {
        promise.set_exception(std::current_exception());
        throw;
    }
    promise.set_value(clip);
    return clip;
}

bool ClipPrerender::Put(const std::string& key, AudioClipPtr clip) {
    Renders& r = All();
    std::lock_guard lock(r.mutex);
    if (r.byKey.contains(key)) return false;
    std::promise<AudioClipPtr> made;
    made.set_value(std::move(clip));
    r.byKey.emplace(key, made.get_future().share());
    return true;
}

bool ClipPrerender::Ready(const std::string& key) {
    Renders& r = All();
    std::lock_guard lock(r.mutex);
    auto it = r.byKey.find(key);
    return it != r.byKey.end() &&
           it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

AudioClipPtr ClipPrerender::Peek(const std::string& key) {
    std::shared_future<AudioClipPtr> render;
    {
        Renders& r = All();
        std::lock_guard lock(r.mutex);
        auto it = r.byKey.find(key);
        if (it == r.byKey.end() ||
            it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return nullptr;
        render = it->second;
    }
    try {
        return render.get();
    } catch (...) {
        return nullptr;  // a failed render has no clip
    }
}

bool ClipPrerender::Forget(const std::string& key) {
    std::shared_future<AudioClipPtr> dropped;
    Renders& r = All();
    {
        std::lock_guard lock(r.mutex);
        auto it = r.byKey.find(key);
        if (it == r.byKey.end()) return false;
        dropped = std::move(it->second);
        r.byKey.erase(it);
    }
    // The last reference to a finished clip may go here: freed outside the lock.
    return true;
}

void ClipPrerender::WaitForAll() {
    std::vector<std::shared_future<AudioClipPtr>> renders;
    {
        Renders& r = All();
        std::lock_guard lock(r.mutex);
        for (auto& [key, render] : r.byKey) renders.push_back(render);
    }
    for (auto& render : renders) render.wait();
}

}  // namespace engine
