// World's destruction: Destroy (queued for the end of the frame, or a delay
// later), DestroyImmediate, and what both come down to.
//
// Freeing an object frees its subtree, so nothing may be freed while code
// holds entries of it: inside an activation walk, or while a sequence of the
// object is on the stack, DestroyImmediate marks it doomed (no more hooks) and
// queues it, and the walk's or sequence's end flushes the queue. Inside a
// hierarchy walk (ForEachComponentInChildren) it cannot wait for an end the
// world never hears of, so there it throws and names the end-of-frame Destroy.
//
// Destroying runs every OnDestroy of the subtree first (they still see each
// other), then turns every Ref of the subtree empty, then frees it: a hook of
// another object that runs later never meets a half-freed one.
#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {
using detail::kTimeEpsilon;
constexpr std::string_view kUseDestroy =
    "use the end-of-frame Destroy, or defer it with CallLater or a timed sequence";
}  // namespace

void World::Destroy(SceneObject& object, float delay) {
    destroyQueue_.push_back({Ref<Object>(&object), time_.time + std::max(0.f, delay)});
}

void World::Destroy(Component& component, float delay) {
    destroyQueue_.push_back({Ref<Object>(&component), time_.time + std::max(0.f, delay)});
}

void World::DestroyImmediate(SceneObject& object) {
    if (activationWalks_ > 0) {
        // Freeing objects while an activation walk holds them would leave the
        // walk with dangling entries: finish the walk first.
        object.doomed_ = true;
        deferredImmediate_.emplace_back(&object);
        return;
    }
    if (sequencer_.RunningOn(object)) {
        // A sequence of this object is on the call stack right now; free the
        // object as soon as it yields.
        object.doomed_ = true;
        deferredImmediate_.emplace_back(&object);
        return;
    }
    if (const SceneObject* walked = object.WalkInTheWayOfDestroy())
        SceneObject::ThrowChangeInWalk(*walked, "Cannot destroy '" + object.name + "' at once",
                                       kUseDestroy);
    DestroyObjectNow(object);
}

void World::DestroyImmediate(Component& component) {
    if (activationWalks_ > 0 || sequencer_.RunningOwnedBy(component)) {
        deferredImmediate_.emplace_back(&component);
        return;
    }
    if (const SceneObject* walked = WalkInTheWayOf(component))
        SceneObject::ThrowChangeInWalk(
            *walked, "Cannot destroy a component of '" + walked->name + "' at once", kUseDestroy);
    DestroyComponentNow(component);
}

void World::FlushDeferredImmediate() {
    if (activationWalks_ > 0 || deferredImmediate_.empty()) return;
    if (sequencer_.AnyRunning()) return;
    auto pending = std::move(deferredImmediate_);
    deferredImmediate_.clear();
    for (auto& ref : pending) {
        Object* o = ref.Get();
        if (!o) continue;
        // Left waiting by a hook that ran inside a hierarchy walk: freeing it
        // now would pull entries from under the walk. The next flush takes it,
        // at the latest the end of the frame.
        if (WalkInTheWayOf(*o))
            deferredImmediate_.push_back(std::move(ref));
        else
            DestroyNow(*o);
    }
}

const SceneObject* World::WalkInTheWayOf(Object& target) {
    if (auto* so = dynamic_cast<SceneObject*>(&target)) return so->WalkInTheWayOfDestroy();
    auto* c = dynamic_cast<Component*>(&target);
    return c && c->gameObject().walks_ > 0 ? &c->gameObject() : nullptr;
}

void World::DestroyNow(Object& target) {
    if (auto* so = dynamic_cast<SceneObject*>(&target))
        DestroyObjectNow(*so);
    else if (auto* c = dynamic_cast<Component*>(&target))
        DestroyComponentNow(*c);
}

void World::ForgetBehaviour(Behaviour& b) {
    Deactivate(b);
    StopAllSequences(b);
    CancelCalls(b, nullptr);
}

void World::RunDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = AsBehaviour(object.components_[i].get());
        if (!b || b->destroyedHooksRun_) continue;
        ForgetBehaviour(*b);
        b->destroyedHooksRun_ = true;
        if (b->created_) b->OnDestroy();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
}

void World::DestroyObjectNow(SceneObject& object) {
    if (object.IsDestroyed()) return;
    object.NoteLayoutChangeIfWatched();
    ++activationWalks_;
    RunDestroyHooks(object);
    --activationWalks_;
    // Mark the whole subtree destroyed before freeing, so hooks of other objects
    // that run later see empty Refs.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) c->MarkDestroyed();
        o->MarkDestroyed();
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    auto& list = object.SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) {
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
    FlushDeferredImmediate();
}

void World::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    component.gameObject().NoteLayoutChangeIfWatched();
    if (auto* b = AsBehaviour(&component); b && !b->destroyedHooksRun_) {
        ForgetBehaviour(*b);
        b->destroyedHooksRun_ = true;
        if (b->created_) b->OnDestroy();
    }
    component.MarkDestroyed();
    auto& list = component.gameObject().components_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::RunDestroyQueue() {
    FlushDeferredImmediate();
    // Hooks may queue more destruction; those due now are handled in the same pass.
    for (int guard = 0; guard < 16 && !destroyQueue_.empty(); ++guard) {
        std::vector<Ref<Object>> due;
        bool any = false;
        for (auto& p : destroyQueue_)
            if (p.due <= time_.time + kTimeEpsilon) {
                due.push_back(p.target);
                p.target.Reset();
                any = true;
            }
        std::erase_if(destroyQueue_, [](auto& p) { return !p.target; });
        if (!any) break;
        for (auto& ref : due)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
}

void World::DestroyAllIn(Scene& scene) {
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyObjectNow(*o);
}

}  // namespace engine
