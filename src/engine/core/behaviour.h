// Behaviour: a component with lifecycle hooks, timed sequences and delayed calls.
//
// Hooks, in the order the engine calls them:
//   OnCreate      once, when the component is created (for an object that starts
//                 inactive: at its first activation). Inside a scene build, after
//                 the builder has finished, in build order.
//   OnEnable      each time it becomes active and enabled.
//   OnFirstFrame  once, before its first OnFrame (after every OnCreate of the
//                 scene it was loaded with).
//   OnPhysicsStep every fixed step (0.02 s by default).
//   OnContact     when one of its object's colliders starts touching another.
//   OnFrame       every frame.
//   OnLateFrame   every frame, after all OnFrame hooks, sequences and delayed calls.
//   OnDisable     each time it stops being active and enabled.
//   OnDestroy     once, when it (or its object) is destroyed.
//   OnQuit        once, when the application quits (before OnDestroy).
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/component.h"
#include "engine/core/task.h"

namespace engine {

class Collider;

namespace detail {
template <class T>
struct ComponentTypeOf;
}

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return active_; }

    // Timed sequences --------------------------------------------------------
    // Starts a sequence owned by this behaviour; it runs at once up to its first
    // wait. Returns an id for StopSequence (0 when it finished at once).
    uint64_t StartSequence(Task task);
    void StopSequence(uint64_t id);
    void StopAllSequences();

    // Delayed calls of a member function -------------------------------------
    // `CallLater(&T::Fire, 0.5f)` calls Fire once, 0.5 s (scaled) from now.
    // `CallEvery(&T::Tick, 1.f, 60.f)` calls Tick after 1 s, then every 60 s.
    // They go on while the object is inactive; they end with the behaviour or on
    // CancelCalls.
    template <class T>
    void CallLater(void (T::*method)(), float delay) {
        ScheduleCall(MakeCall(method), delay, -1.f);
    }
    template <class T>
    void CallEvery(void (T::*method)(), float delay, float period) {
        ScheduleCall(MakeCall(method), delay, period);
    }
    void CancelCalls();
    template <class T>
    void CancelCalls(void (T::*method)()) {
        CancelCallsMatching(MakeCall(method));
    }
    template <class T>
    bool IsCalling(void (T::*method)()) const {
        return IsCallingMatching(MakeCall(method));
    }
    bool IsCalling() const;

    // The per-frame hooks a class overrides, as ComponentType records them.
    static constexpr uint8_t kHookPhysicsStep = 1;
    static constexpr uint8_t kHookFrame = 2;
    static constexpr uint8_t kHookLateFrame = 4;

    struct MethodCall {
        void (*thunk)(Behaviour*, const unsigned char*) = nullptr;
        alignas(8) unsigned char method[16] = {};
        bool operator==(const MethodCall& o) const {
            return thunk == o.thunk && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };

  protected:
    Behaviour() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContact(Collider& /*other*/) {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}

  private:
    friend class World;
    friend class SceneObject;
    friend class PhysicsWorld;
    template <class T>
    friend struct detail::ComponentTypeOf;

    template <class T>
    static MethodCall MakeCall(void (T::*method)()) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        static_assert(sizeof(method) <= sizeof(MethodCall::method));
        MethodCall call;
        std::memcpy(call.method, &method, sizeof(method));
        call.thunk = [](Behaviour* self, const unsigned char* bytes) {
            void (T::*m)();
            std::memcpy(&m, bytes, sizeof(m));
            (static_cast<T*>(self)->*m)();
        };
        return call;
    }
    void ScheduleCall(const MethodCall& call, float delay, float period);
    void CancelCallsMatching(const MethodCall& call);
    bool IsCallingMatching(const MethodCall& call) const;

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;
    bool startQueued_ = false;
    bool destroyedHooksRun_ = false;
    // Where it stands in the world's list of each per-frame hook (-1: not there).
    int updateSlot_[3] = {-1, -1, -1};
};

}  // namespace engine
