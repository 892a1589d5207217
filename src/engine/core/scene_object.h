// SceneObject: a named node of a scene with a transform, components and child
// objects. It owns its components and its children; destroying it destroys
// them. It holds nothing else (no renderer, no physics state of its own):
// everything it does comes from its components.
//
// Activation: an object is active in the hierarchy when it and all its
// ancestors are active. Becoming active runs the creation hook (the first time)
// and the enable hook of its behaviours; becoming inactive runs their disable
// hook and stops their timed sequences.
//
// Walks: a walk that runs caller code per component (ForEachComponentInChildren)
// marks each object whose lists it is inside. Changing a marked object's lists
// (a child made, a component added, an object moved or destroyed at once) would
// leave the walk on moved or freed entries, so those changes throw instead and
// say what to do; the end-of-frame Destroy never touches the lists mid-walk.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class SceneObject final : public Object {
  public:
    // Objects are made by Scene::CreateObject, SceneObject::CreateChild or
    // World::Instantiate, never directly.
    SceneObject(World& world, Scene& scene, std::string name);
    ~SceneObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Components --------------------------------------------------------------
    // Adds a component. Outside a scene build its creation and enable hooks run
    // before this returns (when the object is active); inside a build they run
    // when the build ends, after the builder has set its fields.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AttachComponent(std::move(component), detail::ComponentTypeOf<T>::value);
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    // Searches this object, then its children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Calls f(T&) for each of them in the same order, collecting nothing (so it
    // never allocates). f must not change the lists it walks: CreateChild,
    // AddComponent, SetParent or DestroyImmediate on an object whose components
    // or children are being walked throws engine::Error; the end-of-frame
    // Destroy, and anything deferred (CallLater, a timed sequence), is fine.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        const WalkMark mark(*this);
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyed()) f(*t);
        for (auto& child : children_) child->ForEachComponentInChildren<T>(f, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy ---------------------------------------------------------------
    SceneObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    SceneObject& child(size_t index) const { return *children_.at(index); }
    // A descendant by name, or by a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    SceneObject& CreateChild(std::string childName);
    // Moves the object under `newParent` (nullptr: a root of its scene).
    void SetParent(SceneObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const SceneObject& ancestor) const;
    // Index among its siblings (or among the scene's roots).
    size_t SiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Room for `count` more children, so that parenting them later (a pool
    // placing copies under this object mid-run) does not grow the list.
    void ReserveChildren(size_t count) { children_.reserve(children_.size() + count); }

    std::string DebugName() const override { return name; }

  private:
    friend class Scene;
    friend class World;
    friend class Transform;

    void AttachComponent(std::unique_ptr<Component> component, const detail::ComponentType& type);
    // A change to this object may move a laid-out neighbour: it or its parent is watched.
    bool NearWatched() const {
        return transform_.watched() || (parent_ && parent_->transform_.watched());
    }
    void NoteLayoutChangeIfWatched();
    // The object whose walked list destroying this one now would change (its
    // parent, or itself or a descendant, while a walk is on them), or nullptr.
    const SceneObject* WalkInTheWayOfDestroy() const;
    // Throws the engine::Error that says a change must wait for `walked`'s walk.
    [[noreturn]] static void ThrowChangeInWalk(const SceneObject& walked, std::string_view change,
                                               std::string_view instead);
    // Counts the walks (ForEachComponentInChildren) inside this object's lists.
    struct WalkMark {
        explicit WalkMark(const SceneObject& o) : object(o) { ++object.walks_; }
        ~WalkMark() { --object.walks_; }
        WalkMark(const WalkMark&) = delete;
        WalkMark& operator=(const WalkMark&) = delete;
        const SceneObject& object;
    };
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
    }
    std::vector<std::unique_ptr<SceneObject>>& SiblingList();
    void SetSceneRecursive(Scene& scene);

    World* world_;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // Set when a DestroyImmediate of this object had to wait for a walk to end:
    // its remaining behaviours get no more hooks.
    bool doomed_ = false;
    // Walks running inside components_ or children_ right now: while any is,
    // those lists must not grow, shrink or lose an entry.
    mutable int walks_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
