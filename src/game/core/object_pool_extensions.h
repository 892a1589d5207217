// ObjectPoolExtensions: the pool manager's operations as short calls on a
// template or a copy, for call sites that read better that way:
//     ObjectPoolExtensions::Spawn<PanelConfirm>(panelTemplate, canvas, Vec3(0.f));
//     ObjectPoolExtensions::Recycle(panel);
// All of them go to the manager in service (made on first use).
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/pool_manager.h"

namespace VariRivove {

// Forwards to PoolManager's static functions and keeps no state of its own, so calls made here and
// calls made there work on the same pools. A template has to go through CreatePool before Spawn
// records its copies, and only recorded copies return to a pool through Recycle. The counts, lists
// and destroy calls work on those same idle and handed-out records.
class ObjectPoolExtensions {
  public:
    ObjectPoolExtensions() = delete;
    using ObjectList = PoolManager::ObjectList;

    // Size 0 registers the template without making copies; the pool then fills as spawned copies
    // are recycled.
    static void CreatePool(const engine::TemplatePtr& recipe) {
        PoolManager::CreatePool(recipe, 0);
    }
    // The first registration wins: after CreatePool(recipe), a call with size 5 returns early and
    // the pool still holds 0 copies.
    static void CreatePool(const engine::TemplatePtr& recipe, int initialPoolSize) {
        PoolManager::CreatePool(recipe, initialPoolSize);
    }

    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent, engine::Vec3 position,
                                      engine::Quat rotation) {
        return PoolManager::Spawn(recipe, parent, position, rotation);
    }
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position,
                                      engine::Quat rotation) {
        return PoolManager::Spawn(recipe, position, rotation);
    }
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent, engine::Vec3 position) {
        return PoolManager::Spawn(recipe, parent, position);
    }
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position) {
        return PoolManager::Spawn(recipe, position);
    }
    // A reused copy is put at local position zero with identity rotation; its scale is not reset.
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent) {
        return PoolManager::Spawn(recipe, parent);
    }
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe) {
        return PoolManager::Spawn(recipe);
    }
    // Null can also mean that the root lacks T: the copy still exists then and, for a pooled
    // template, stays recorded as handed out.
    template <class T, class... Rest>
    static T* Spawn(const engine::TemplatePtr& recipe, Rest&&... rest) {
        return PoolManager::Spawn<T>(recipe, std::forward<Rest>(rest)...);
    }

    // Recycle a copy once per Spawn: the first call erases its record, so a second finds none and
    // destroys the object.
    static void Recycle(engine::SceneObject* object) { PoolManager::Recycle(object); }
    // The component must sit on the copy's root; a child object has no record, so only that child
    // would be destroyed.
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void Recycle(T* component) { PoolManager::Recycle(component); }
    static void RecycleAll(const engine::TemplatePtr& recipe) { PoolManager::RecycleAll(recipe); }

    static int CountPooled(const engine::TemplatePtr& recipe) {
        return PoolManager::CountPooled(recipe);
    }
    // Stays 0 for a template that was never registered, because Spawn returns such copies
    // unrecorded.
    static int CountSpawned(const engine::TemplatePtr& recipe) {
        return PoolManager::CountSpawned(recipe);
    }

    // The first entry is the copy the next Spawn takes.
    static ObjectList GetPooled(const engine::TemplatePtr& recipe) {
        return PoolManager::GetPooled(recipe);
    }
    static ObjectList& GetPooled(const engine::TemplatePtr& recipe, ObjectList& list,
                                 bool appendList = false) {
        return PoolManager::GetPooled(recipe, list, appendList);
    }
    template <class T>
    static std::vector<engine::Ref<T>>& GetPooled(const engine::TemplatePtr& recipe,
                                                  std::vector<engine::Ref<T>>& list,
                                                  bool appendList = false) {
        return PoolManager::GetPooled<T>(recipe, list, appendList);
    }
    static ObjectList GetSpawned(const engine::TemplatePtr& recipe) {
        return PoolManager::GetSpawned(recipe);
    }
    static ObjectList& GetSpawned(const engine::TemplatePtr& recipe, ObjectList& list,
                                  bool appendList = false) {
        return PoolManager::GetSpawned(recipe, list, appendList);
    }
    template <class T>
    static std::vector<engine::Ref<T>>& GetSpawned(const engine::TemplatePtr& recipe,
                                                   std::vector<engine::Ref<T>>& list,
                                                   bool appendList = false) {
        return PoolManager::GetSpawned<T>(recipe, list, appendList);
    }

    static void DestroyPooled(const engine::TemplatePtr& recipe) {
        PoolManager::DestroyPooled(recipe);
    }
    // Recycling comes first so that handed-out copies join the idle list, which is then destroyed.
    static void DestroyAll(const engine::TemplatePtr& recipe) { PoolManager::DestroyAll(recipe); }
};

}  // namespace VariRivove
