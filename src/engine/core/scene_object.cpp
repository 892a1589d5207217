// The hierarchy's edits: components attached, children made, objects moved
// between parents (keeping their world pose when asked), sibling order. Each
// tells the world (activation, build hooks) and the layout version when a
// watched transform is near. Every edit that changes a list a walk may be
// inside first asks the walk marks (see scene_object.h), and throws rather
// than move an entry from under a running ForEachComponentInChildren.
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

// The world hears of the object before CreateChild has set its parent or active state, so at that
// point it is still parentless and inactive.
SceneObject::SceneObject(World& world, Scene& scene, std::string objectName)
    : name(std::move(objectName)), world_(&world), scene_(&scene), transform_(*this) {
    WorldInternal::OnObjectCreated(world, *this);
}

SceneObject::~SceneObject() {
    // Children and components go first, so nothing outlives its parent.
    children_.clear();
    // Cleared in the body, while transform_ and name are still alive, so a component's destructor
    // can still read them from its owner.
    components_.clear();
}

void SceneObject::NoteLayoutChangeIfWatched() {
    if (NearWatched()) world_->NoteLayoutChange();
}

// Sets only the object's own flag and leaves activeInHierarchy_ to PropagateActive, which
// therefore runs after the flag has changed. Setting the value it already has runs no hooks.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    NoteLayoutChangeIfWatched();
    WorldInternal::PropagateActive(*world_, *this);
}

namespace {
constexpr std::string_view kDeferIt =
    "defer it with CallLater or a timed sequence (co_await NextFrame()), or do it after the walk";
}  // namespace

void SceneObject::ThrowChangeInWalk(const SceneObject& walked, std::string_view change,
                                    std::string_view instead) {
    throw Error(std::string(change) + " while a walk of the components and children of '" +
                walked.name + "' (ForEachComponentInChildren) is inside them; " +
                std::string(instead));
}

// Destroying this object takes an entry out of its parent's children_ and frees the lists of its
// whole subtree, so those are the marks that count. A walk on a grandparent alone is no obstacle,
// because that list keeps its entries.
const SceneObject* SceneObject::WalkInTheWayOfDestroy() const {
    if (parent_ && parent_->walks_ > 0) return parent_;
    if (walks_ > 0) return this;
    for (auto& c : children_)
        if (const SceneObject* walked = c->WalkInTheWayOfDestroy()) return walked;
    return nullptr;
}

void SceneObject::AttachComponent(std::unique_ptr<Component> component,
                                  const detail::ComponentType& type) {
    if (walks_ > 0) ThrowChangeInWalk(*this, "Cannot add a component to '" + name + "'", kDeferIt);
    // Owner and type are set before the world is told, since the hooks it may run can already ask
    // the component for its object.
    component->owner_ = this;
    component->type_ = &type;
    NoteLayoutChangeIfWatched();
    Component& c = *component;
    components_.push_back(std::move(component));
    WorldInternal::OnComponentAttached(*world_, c);
}

// Each part of the path is matched against direct children only, and the first live match in
// sibling order is taken without backtracking. With two children named 'arm' of which only the
// second has a 'hand', "arm/hand" gives nullptr. Inactive objects are found too.
SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (!c->IsDestroyed() && c->name == part) {
                next = c.get();
                break;
            }
        at = next;
        // For "arm/hand" the first pass matches 'arm' and leaves "hand"; the second finds no slash
        // and leaves an empty path, which ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object, and that counts as not found.
    return const_cast<SceneObject*>(at == this ? nullptr : at);
}

SceneObject& SceneObject::CreateChild(std::string childName) {
    if (walks_ > 0)
        ThrowChangeInWalk(*this, "Cannot create the child '" + childName + "' of '" + name + "'",
                          kDeferIt);
    auto child = std::make_unique<SceneObject>(*world_, *scene_, std::move(childName));
    child->parent_ = this;
    // A new child is active itself, so its state in the hierarchy equals its parent's. It has no
    // components yet, so no hooks are due.
    child->activeInHierarchy_ = activeInHierarchy_;
    if (transform_.watched()) world_->NoteLayoutChange();
    SceneObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

// True at any depth below `ancestor`, but not for the object itself; SetParent tests that case
// separately.
bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::SiblingList() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

// Counts every entry of the list, including siblings already marked destroyed but not yet removed.
size_t SceneObject::SiblingIndex() const {
    auto& list = const_cast<SceneObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void SceneObject::SetAsLastSibling() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    // Moves one entry and keeps the order of the rest: for B in [A, B, C, D] the result is [A, C,
    // D, B].
    if (it != list.end()) std::rotate(it, it + 1, list.end());
    NoteLayoutChangeIfWatched();
}

void SceneObject::SetAsFirstSibling() {
    auto& list = SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    // For C in [A, B, C, D] the result is [C, A, B, D].
    if (it != list.end()) std::rotate(list.begin(), it, it + 1);
    NoteLayoutChangeIfWatched();
}

void SceneObject::SetSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& c : children_) c->SetSceneRecursive(scene);
}

// Keeping the same parent is a no-op, so it does not change the sibling order either. Otherwise
// the object becomes the last entry of its new list.
void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Each parent owns its children, so a loop would cut the branch off from the scene's roots and
    // leave it owning itself.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log::Error("Cannot place '" + name + "' under its own descendant '" + newParent->name +
                       "'; the hierarchy is unchanged",
                   this);
        return;
    }
    // Both lists are checked before anything is changed, so a throw leaves the hierarchy as it
    // was. A null entry stands for the roots, which carry no walk mark.
    for (const SceneObject* list : {parent_, newParent})
        if (list && list->walks_ > 0)
            ThrowChangeInWalk(*list,
                              "Cannot move '" + name + "' " +
                                  (newParent ? "under '" + newParent->name + "'" : "to the roots"),
                              kDeferIt);
    // The world pose has to be read now, while the old parent still defines it.
    Vec3 worldPos{0.f}, worldScale{1.f};
    Quat worldRot{1.f, 0.f, 0.f, 0.f};
    if (worldPositionStays) {
        worldPos = transform_.position();
        worldRot = transform_.rotation();
        worldScale = transform_.lossyScale();
    }

    // This looks at the old parent, so it must come before parent_ changes; the next line covers
    // the new one.
    NoteLayoutChangeIfWatched();
    if (newParent && newParent->transform_.watched()) world_->NoteLayoutChange();

    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // The local pointer owns the object between the two lists; erasing the entry without it would
    // destroy the object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);

    // Without a new parent the object joins the roots of the scene it is already in; under one it
    // takes that parent's scene, along with its whole subtree.
    Scene& target = newParent ? newParent->scene() : *scene_;
    parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        target.roots_.push_back(std::move(self));
    if (&target != scene_) SetSceneRecursive(target);
    transform_.MarkDirty();

    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.f);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0 no local value can restore it, so the world value is kept rather
        // than dividing by zero.
        auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
        transform_.SetLocalScale({safeDiv(worldScale.x, parentScale.x),
                                  safeDiv(worldScale.y, parentScale.y),
                                  safeDiv(worldScale.z, parentScale.z)});
    }
    // Comes last, so that any hooks it runs see the final parent, scene and pose.
    WorldInternal::PropagateActive(*world_, *this);
}

}  // namespace engine
