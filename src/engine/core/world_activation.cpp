// World's builds and activation: which behaviours are live, and when their
// creation, enable and disable hooks run.
//
// A build (BuildScope: Instantiate, a scene's builder, the pool's copies) only
// notes the objects it makes or adds components to; when the outermost build
// ends, their behaviours are activated in build order, a parent before its
// children. Outside a build a component added to an active object is
// activated at once (CreateNow does the same inside one). Activating creates a
// behaviour first (OnCreate, once), then, when it is enabled and its object is
// active in the hierarchy, puts it in the update list of each hook its type
// has, queues its first-frame hook and runs OnEnable; nothing under an object
// waiting to be destroyed is activated. Deactivating leaves a hole in each
// list it was in (the frame's walks go by index, see world.cpp) and compacts a
// list only when no walk is running and holes fill over half of it.
//
// A change of activeSelf or of parent settles the subtree in pre-order, so a
// parent's state is known before its children read it; a behaviour whose
// object goes inactive loses its sequences too. Inside a build only the states change, and
// the build's end runs the hooks. Every activation walk counts itself in
// activationWalks_: a DestroyImmediate made from a hook inside one waits until
// the outermost walk ends, and FlushDeferredImmediate (world_destruction.cpp)
// then carries it out.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    // Creation hooks of everything built, in build order (a parent before its
    // children, components in the order they were added).
    std::vector<Ref<SceneObject>> built;
    built.swap(world_.built_);
    ++world_.activationWalks_;
    for (auto& ref : built) {
        SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = AsBehaviour(o->components_[i].get())) world_.Activate(*b);
    }
    --world_.activationWalks_;
    world_.FlushDeferredImmediate();
}

void World::OnObjectCreated(SceneObject& object) {
    if (buildDepth_ > 0) built_.emplace_back(object);
}

void World::OnComponentAttached(Component& component) {
    if (buildDepth_ > 0) {
        // An object made before the build may still get components inside it.
        built_.emplace_back(&component.gameObject());
        return;
    }
    auto* b = AsBehaviour(&component);
    if (b && component.gameObject().activeInHierarchy_) {
        ++activationWalks_;
        Activate(*b);
        --activationWalks_;
        FlushDeferredImmediate();
    }
}

void World::CreateNow(Behaviour& b) {
    if (b.created_ || !b.gameObject().activeInHierarchy_) return;
    ++activationWalks_;
    Activate(b);
    --activationWalks_;
    FlushDeferredImmediate();
}

void World::Activate(Behaviour& b) {
    if (b.IsDestroyed()) return;
    for (const SceneObject* o = &b.gameObject(); o; o = o->parent_)
        if (o->doomed_) return;
    if (!b.created_) {
        b.created_ = true;
        b.OnCreate();
    }
    if (b.IsDestroyed() || !b.enabled_ || b.active_ || !b.gameObject().activeInHierarchy_) return;
    b.active_ = true;
    const uint8_t hooks = b.componentType().hooks;
    for (int k = 0; k < kUpdateListCount; ++k) {
        if (!(hooks & (1u << k))) continue;
        b.updateSlot_[k] = int(updateLists_[k].size());
        updateLists_[k].push_back(&b);
    }
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(b);
    }
    b.OnEnable();
}

void World::Deactivate(Behaviour& b) {
    if (!b.active_) return;
    b.active_ = false;
    for (int k = 0; k < kUpdateListCount; ++k) {
        int& slot = b.updateSlot_[k];
        if (slot < 0) continue;
        std::vector<Behaviour*>& entries = updateLists_[k];
        entries[size_t(slot)] = nullptr;
        slot = -1;
        ++updateHoles_[k];
        // Compacting on every removal would make mass deactivation quadratic.
        if (updateWalks_ == 0 && updateHoles_[k] * 2 > entries.size())
            CompactUpdateList(UpdateList(k));
    }
    b.OnDisable();
}

void World::BehaviourEnabledChanged(Behaviour& b) {
    b.gameObject().NoteLayoutChangeIfWatched();
    if (buildDepth_ > 0 || !b.gameObject().activeInHierarchy_) return;
    if (b.enabled_)
        Activate(b);
    else
        Deactivate(b);
}

void World::PropagateActive(SceneObject& root) {
    ++activationWalks_;
    const size_t base = walkScratch_.size();
    walkScratch_.push_back(&root);
    // Pre-order: a parent's state is settled before its children read it.
    for (size_t i = base; i < walkScratch_.size(); ++i) {
        SceneObject* o = walkScratch_[i];
        for (auto& c : o->children_) walkScratch_.push_back(c.get());
    }
    const size_t end = walkScratch_.size();
    for (size_t i = base; i < end; ++i) {
        SceneObject* o = walkScratch_[i];
        if (o->IsDestroyed()) continue;
        bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        if (buildDepth_ > 0) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            auto* b = AsBehaviour(o->components_[k].get());
            if (!b || b->IsDestroyed()) continue;
            if (!o->activeInHierarchy_) {
                Deactivate(*b);
                StopAllSequences(*b);
            } else {
                Activate(*b);
            }
            if (o->activeInHierarchy_ != now) break;  // a hook flipped it back
        }
    }
    walkScratch_.resize(base);
    --activationWalks_;
    FlushDeferredImmediate();
}

SceneObject& World::CreateObject(std::string name) {
    return activeScene_->CreateObject(std::move(name));
}

SceneObject& World::Instantiate(const Template& t, SceneObject* parent, Vec3 localPosition,
                                Quat localRotation) {
    BuildScope scope(*this);
    SceneObject& o = parent ? parent->CreateChild(t.name) : activeScene_->CreateObject(t.name);
    o.transform().SetLocalPosition(localPosition);
    o.transform().SetLocalRotation(localRotation);
    if (t.build) t.build(o);
    if (!t.activeSelf) o.SetActive(false);
    return o;
}

}  // namespace engine
