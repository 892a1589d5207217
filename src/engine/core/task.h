// Timed sequences: C++20 coroutines that the frame loop resumes.
//
//   engine::Task Blink() {
//       co_await engine::Seconds(0.3f);   // scaled game time
//       light.SetActive(false);
//       co_await engine::NextFrame();
//       co_await engine::Until([this] { return ready; });
//       co_await OtherSequence();          // runs another Task to its end
//   }
//   StartSequence(Blink());                // from a Behaviour
//
// A Task is owned by the behaviour that starts it: stopping the behaviour's
// sequences, deactivating its object or destroying it destroys the coroutine
// (its locals are released) and it never resumes. Write sequences as member
// functions; a capturing lambda coroutine would dangle.
//
// A started sequence runs synchronously up to its first wait. Waiting sequences
// are resumed once per frame, after the frame hooks, in the order they were
// started. Coroutine frames come from a small free-list allocator so that
// starting sequences during a run does not touch the heap in steady state.
#pragma once

#include <coroutine>
#include <cstddef>
#include <utility>

namespace engine {

class Task;

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, Until };

void* AllocateFrame(std::size_t size);
void FreeFrame(void* p, std::size_t size);

struct TaskPromise {
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    bool (*check)(const void*) = nullptr;
    const void* checkArg = nullptr;
    std::coroutine_handle<TaskPromise> child;
    std::coroutine_handle<TaskPromise> parent;

    Task get_return_object() noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* p, std::size_t size) { FreeFrame(p, size); }
};

using TaskHandle = std::coroutine_handle<TaskPromise>;

double SequenceClock(bool realtime);

}  // namespace detail

class Task {
  public:
    using promise_type = detail::TaskPromise;

    Task() = default;
    explicit Task(detail::TaskHandle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool Valid() const { return bool(handle_); }
    detail::TaskHandle Release() { return std::exchange(handle_, {}); }

    // Awaiting a Task from another sequence runs it to its end first.
    struct Awaiter {
        detail::TaskHandle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(detail::TaskHandle parent) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{handle_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

  private:
    detail::TaskHandle handle_;
};

inline Task detail::TaskPromise::get_return_object() noexcept {
    return Task(TaskHandle::from_promise(*this));
}

// Waits `seconds` of scaled game time.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::TaskHandle h) const noexcept {
        h.promise().wait = detail::WaitKind::Seconds;
        h.promise().until = detail::SequenceClock(false) + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct SecondsRealtime {
    float seconds;
    explicit SecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::TaskHandle h) const noexcept {
        h.promise().wait = detail::WaitKind::SecondsRealtime;
        h.promise().until = detail::SequenceClock(true) + seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::TaskHandle h) const noexcept {
        h.promise().wait = detail::WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

// Waits until `pred()` is true, testing once per frame (not at once: a
// predicate that is already true resumes on the next frame).
template <class Pred>
struct UntilAwaiter {
    Pred pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::TaskHandle h) const noexcept {
        h.promise().wait = detail::WaitKind::Until;
        h.promise().check = [](const void* p) {
            return static_cast<bool>((*static_cast<const Pred*>(p))());
        };
        h.promise().checkArg = &pred;
    }
    void await_resume() const noexcept {}
};
template <class Pred>
UntilAwaiter<Pred> Until(Pred pred) {
    return UntilAwaiter<Pred>{std::move(pred)};
}

}  // namespace engine
