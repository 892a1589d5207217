// PoolManager: the studio's keeper of reusable copies of templates.
//
// A template becomes pooled when CreatePool registers it. Spawning a pooled
// template hands out an idle copy (or a new one when none is left) and records
// it; Recycle takes a recorded copy back, deactivated, under the manager.
// Copies of templates that were never pooled are plain objects: Spawn makes
// them and Recycle destroys them.
//
// The manager is itself a singleton that makes itself on first use and
// survives scene changes, so idle copies (which live under it) survive too,
// while handed-out copies live under the parent given to Spawn and end with its
// scene. Copies destroyed that way count as absent everywhere: the counts and
// lists below only ever report live objects, and stale entries are dropped when
// met.
//
// This is the game-side pool of the studio framework, used by the popups; the
// track and scenery use the engine's own scene-object pool.
#pragma once

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"
#include "game/core/singleton_free_alive.h"
#include "game/core/startup_pool.h"
#include "game/core/startup_pool_mode.h"

namespace VariRivove {

class PoolManager : public SingletonFreeAlive<PoolManager> {
  public:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    StartupPoolMode startupPoolMode = StartupPoolMode::OnCreate;
    std::vector<StartupPool> startupPools;

    // Makes the startup pools once per `manager` (from the startup list of the
    // manager in service).
    static void CreateStartupPools(PoolManager& manager);
    // Registers `recipe` and fills its pool with `initialPoolSize` inactive
    // copies under the manager. Nothing happens for an empty or already pooled
    // template.
    static void CreatePool(const engine::TemplatePtr& recipe, int initialPoolSize);

    // A copy of `recipe` under `parent` (nullptr: a root of the active scene) at
    // a local position and rotation. Null, with an error, for an empty template.
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent, engine::Vec3 position,
                                      engine::Quat rotation);
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position,
                                      engine::Quat rotation);
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent, engine::Vec3 position);
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position);
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe,
                                      engine::SceneObject* parent);
    static engine::SceneObject* Spawn(const engine::TemplatePtr& recipe);

    // Typed forms: the T on the copy's root (null when it has none).
    template <class T, class... Rest>
    static T* Spawn(const engine::TemplatePtr& recipe, Rest&&... rest) {
        engine::SceneObject* copy = Spawn(recipe, std::forward<Rest>(rest)...);
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // Gives a handed-out copy back to its pool; destroys (at the end of the
    // frame) an object the manager did not hand out; reports an empty one.
    static void Recycle(engine::SceneObject* object);
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static void Recycle(T* component) {
        Recycle(component ? &component->gameObject() : static_cast<engine::SceneObject*>(nullptr));
    }
    static void RecycleAll(const engine::TemplatePtr& recipe);
    static void RecycleAll();

    static bool IsSpawned(const engine::SceneObject* object);
    template <class T>
    requires std::is_base_of_v<engine::Component, T>
    static bool IsSpawned(const T* component) {
        return component &&
               IsSpawned(static_cast<const engine::SceneObject*>(&component->gameObject()));
    }
    // Live idle copies of `recipe` (0 when it is not pooled).
    static int CountPooled(const engine::TemplatePtr& recipe);
    // Live handed-out copies of `recipe`.
    static int CountSpawned(const engine::TemplatePtr& recipe);
    static int CountAllPooled();

    // Fills `list` (emptied first unless `appendList`) with the live idle, or
    // handed-out, copies of `recipe` and returns it.
    static ObjectList& GetPooled(const engine::TemplatePtr& recipe, ObjectList& list,
                                 bool appendList);
    static ObjectList GetPooled(const engine::TemplatePtr& recipe);
    static ObjectList& GetSpawned(const engine::TemplatePtr& recipe, ObjectList& list,
                                  bool appendList);
    static ObjectList GetSpawned(const engine::TemplatePtr& recipe);
    // Typed lists: the T on each copy's root.
    template <class T>
    static std::vector<engine::Ref<T>>& GetPooled(const engine::TemplatePtr& recipe,
                                                  std::vector<engine::Ref<T>>& list,
                                                  bool appendList) {
        return Typed(GetPooled(recipe), list, appendList);
    }
    template <class T>
    static std::vector<engine::Ref<T>>& GetSpawned(const engine::TemplatePtr& recipe,
                                                   std::vector<engine::Ref<T>>& list,
                                                   bool appendList) {
        return Typed(GetSpawned(recipe), list, appendList);
    }

    // Destroys (at the end of the frame) every idle copy; the template stays
    // pooled.
    static void DestroyPooled(const engine::TemplatePtr& recipe);
    static void DestroyAll(const engine::TemplatePtr& recipe);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    template <class T>
    static std::vector<engine::Ref<T>>& Typed(const ObjectList& objects,
                                              std::vector<engine::Ref<T>>& list, bool appendList) {
        if (!appendList) list.clear();
        for (const auto& o : objects)
            if (T* t = o->GetComponent<T>()) list.emplace_back(t);
        return list;
    }
    void DropDeadSpawned();
    void Collect(const engine::TemplatePtr* recipe, ObjectList& out);

    static inline ObjectList tempList;
    // Idle copies of each pooled template, in the order they came back.
    std::unordered_map<engine::TemplatePtr, ObjectList> pooledObjects;
    // Every handed-out copy with its template.
    std::unordered_map<engine::Ref<engine::SceneObject>, engine::TemplatePtr> spawnedObjects;
    bool startupPoolsCreated = false;
};

}  // namespace VariRivove
