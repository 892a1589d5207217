// WorldInternal: the engine's own way into the world's private workings.
//
// The hooks here keep the world's lists true to the hierarchy (an object or a
// component was made, activation changed, a behaviour was enabled), run timed
// sequences and delayed calls for Behaviour, and dispatch contacts for the
// physics service. Called from the wrong place they break the frame's rules
// (a behaviour activated twice, a sequence with no owner), so World keeps them
// private and this class, its friend, forwards to them.
//
// Include this only from engine .cpp files. Game and app code use World's
// public face and Behaviour's own StartSequence / CallLater / CancelCalls.
#pragma once

#include <string>
#include <utility>

#include "engine/core/world.h"

namespace engine {

class Collider;

class WorldInternal {
  public:
    // The hierarchy, for SceneObject and Behaviour.
    static void OnObjectCreated(World& w, SceneObject& object) { w.OnObjectCreated(object); }
    static void OnComponentAttached(World& w, Component& component) {
        w.OnComponentAttached(component);
    }
    static void PropagateActive(World& w, SceneObject& object) { w.PropagateActive(object); }
    static void BehaviourEnabledChanged(World& w, Behaviour& b) { w.BehaviourEnabledChanged(b); }

    // Timed sequences and delayed calls, for Behaviour.
    static uint64_t StartSequence(World& w, Behaviour& owner, Task task) {
        return w.StartSequence(owner, std::move(task));
    }
    static void StopSequence(World& w, Behaviour& owner, uint64_t id) { w.StopSequence(owner, id); }
    static void StopAllSequences(World& w, Behaviour& owner) { w.StopAllSequences(owner); }
    static void ScheduleCall(World& w, Behaviour& owner, const Behaviour::MethodCall& call,
                             float delay, float period) {
        w.ScheduleCall(owner, call, delay, period);
    }
    static void CancelCalls(World& w, Behaviour& owner, const Behaviour::MethodCall* call) {
        w.CancelCalls(owner, call);
    }
    static bool IsCalling(const World& w, const Behaviour& owner,
                          const Behaviour::MethodCall* call) {
        return w.IsCalling(owner, call);
    }

    // Contacts, for the physics service: every behaviour of `object` that is
    // active and enabled, and the call of one's contact hook.
    template <class F>
    static void ForEachActiveBehaviour(World& w, SceneObject& object, F&& f) {
        w.ForEachActiveBehaviour(object, std::forward<F>(f));
    }
    static void CallContact(World& w, Behaviour& b, Collider& other) { w.CallContact(b, other); }

    // For the world's own parts (the sequence scheduler, the scene loader).
    static void FlushDeferredImmediate(World& w) { w.FlushDeferredImmediate(); }
    static Scene& ReplaceActiveScene(World& w, const std::string& name, int buildIndex) {
        return w.ReplaceActiveScene(name, buildIndex);
    }
};

}  // namespace engine
