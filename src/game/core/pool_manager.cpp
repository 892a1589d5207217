// PoolManager's pools (see pool_manager.h).
//
// Idle copies wait, deactivated, under the manager's object (kept across
// scenes); a handed-out copy is moved to the parent it was asked for, or to
// the active scene's root. Every list is walked with its stale entries (copies
// destroyed with their scene) dropped as they are met, so counts never
// include the dead.
#include "game/core/pool_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace VariRivove {
namespace {

constexpr engine::Quat kIdentity(1.f, 0.f, 0.f, 0.f);

// A root of the active scene. Unparenting alone would leave an idle copy in the
// kept-across-scenes scene it shared with the manager, so a copy handed out with
// no parent would outlive the scene it was meant for.
void MakeRootOfActiveScene(engine::SceneObject& object) {
    engine::World& world = object.world();
    engine::Scene& active = world.activeScene();
    if (&object.scene() == &active) {
        object.SetParent(nullptr, false);
        return;
    }
    engine::SceneObject& bridge = active.CreateObject("PoolManager bridge");
    object.SetParent(&bridge, false);
    object.SetParent(nullptr, false);
    world.DestroyImmediate(bridge);
}

void Place(engine::SceneObject& object, engine::SceneObject* parent, engine::Vec3 position,
           engine::Quat rotation) {
    if (parent)
        object.SetParent(parent, false);
    else
        MakeRootOfActiveScene(object);
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------

void PoolManager::OnCreate() {
    if (PoolManager* current = instance.Get(); current && current != this) {
        if (!startupPools.empty()) {
            if (startupPoolMode == StartupPoolMode::CallManually ||
                startupPoolMode == StartupPoolMode::OnFirstFrame) {
                current->startupPools.insert(current->startupPools.end(), startupPools.begin(),
                                             startupPools.end());
            } else {
                // A scene's own manager asked for its pools as it is created: make
                // them now, in the manager that will keep them.
                for (const StartupPool& pool : startupPools) CreatePool(pool.recipe, pool.size);
            }
        }
        world().DestroyImmediate(gameObject());
        return;
    }
    SingletonFreeAlive<PoolManager>::OnCreate();
    if (startupPoolMode == StartupPoolMode::OnCreate) CreateStartupPools(*this);
}

void PoolManager::OnFirstFrame() {
    if (startupPoolMode == StartupPoolMode::OnFirstFrame) CreateStartupPools(*this);
}

void PoolManager::CreateStartupPools(PoolManager& manager) {
    if (manager.startupPoolsCreated) return;
    manager.startupPoolsCreated = true;
    // A copy: filling a pool runs template builders, which may reach the manager.
    const std::vector<StartupPool> pools = Instance()->startupPools;
    for (const StartupPool& pool : pools) CreatePool(pool.recipe, pool.size);
}

// --- pools -----------------------------------------------------------------------

void PoolManager::CreatePool(const engine::TemplatePtr& recipe, int initialPoolSize) {
    if (!recipe) return;
    PoolManager& self = *Instance();
    if (self.pooledObjects.contains(recipe)) return;
    ObjectList& idle = self.pooledObjects[recipe];
    if (initialPoolSize < 1) return;

    // Copies are made inactive, so none of their hooks run until they are
    // handed out.
    struct RestoreActive {
        engine::Template& target;
        bool wasActive;
        ~RestoreActive() { target.activeSelf = wasActive; }
    } restore{*recipe, recipe->activeSelf};
    recipe->activeSelf = false;
    engine::World& world = self.world();
    while (int(idle.size()) < initialPoolSize) {
        engine::SceneObject& copy = world.Instantiate(*recipe, &self.gameObject());
        idle.emplace_back(&copy);
    }
}

engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe,
                                        engine::SceneObject* parent, engine::Vec3 position,
                                        engine::Quat rotation) {
    if (!recipe) {
        engine::Log::Error("PoolManager.Spawn was given an empty template; nothing was spawned");
        return nullptr;
    }
    PoolManager& self = *Instance();
    auto pool = self.pooledObjects.find(recipe);
    if (pool == self.pooledObjects.end())
        return &engine::World::Current().Instantiate(*recipe, parent, position, rotation);

    ObjectList& idle = pool->second;
    engine::SceneObject* found = nullptr;
    while (!found && !idle.empty()) {
        found = idle.front().Get();  // destroyed copies are dropped on the way
        idle.erase(idle.begin());
    }
    if (found) {
        Place(*found, parent, position, rotation);
        found->SetActive(true);
    } else {
        found = &self.world().Instantiate(*recipe, parent, position, rotation);
    }
    self.spawnedObjects[engine::Ref<engine::SceneObject>(found)] = recipe;
    return found;
}

engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position,
                                        engine::Quat rotation) {
    return Spawn(recipe, nullptr, position, rotation);
}
engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe,
                                        engine::SceneObject* parent, engine::Vec3 position) {
    return Spawn(recipe, parent, position, kIdentity);
}
engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe, engine::Vec3 position) {
    return Spawn(recipe, nullptr, position, kIdentity);
}
engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe,
                                        engine::SceneObject* parent) {
    return Spawn(recipe, parent, engine::Vec3(0.f), kIdentity);
}
engine::SceneObject* PoolManager::Spawn(const engine::TemplatePtr& recipe) {
    return Spawn(recipe, nullptr, engine::Vec3(0.f), kIdentity);
}

void PoolManager::Recycle(engine::SceneObject* object) {
    if (!object || object->IsDestroyed()) {
        engine::Log::Error("NullReference key on Recycle");
        return;
    }
    PoolManager& self = *Instance();
    auto entry = self.spawnedObjects.find(engine::Ref<engine::SceneObject>(object));
    if (entry == self.spawnedObjects.end()) {
        object->world().Destroy(*object);
        return;
    }
    engine::Log::Info("Recyvle");
    engine::TemplatePtr recipe = entry->second;
    self.spawnedObjects.erase(entry);
    self.pooledObjects[recipe].emplace_back(object);
    object->SetParent(&self.gameObject(), false);
    object->SetActive(false);
}

void PoolManager::DropDeadSpawned() {
    std::erase_if(spawnedObjects, [](const auto& entry) { return !entry.first; });
}

void PoolManager::Collect(const engine::TemplatePtr* recipe, ObjectList& out) {
    DropDeadSpawned();
    for (const auto& [object, owner] : spawnedObjects)
        if (!recipe || owner == *recipe) out.push_back(object);
}

void PoolManager::RecycleAll(const engine::TemplatePtr& recipe) {
    // Recycling runs disable hooks, which may recycle in turn: work on a list of
    // our own and hand the storage back afterwards.
    ObjectList work = std::exchange(tempList, {});
    work.clear();
    Instance()->Collect(&recipe, work);
    for (const auto& object : work) Recycle(object.Get());
    work.clear();
    tempList = std::move(work);
}

void PoolManager::RecycleAll() {
    ObjectList work = std::exchange(tempList, {});
    work.clear();
    Instance()->Collect(nullptr, work);
    for (const auto& object : work) Recycle(object.Get());
    work.clear();
    tempList = std::move(work);
}

bool PoolManager::IsSpawned(const engine::SceneObject* object) {
    if (!object || object->IsDestroyed()) return false;
    PoolManager& self = *Instance();
    // The map's keys are plain Refs; the lookup only compares identities.
    const engine::Ref<engine::SceneObject> key(const_cast<engine::SceneObject*>(object));
    return self.spawnedObjects.contains(key);
}

int PoolManager::CountPooled(const engine::TemplatePtr& recipe) {
    PoolManager& self = *Instance();
    auto pool = self.pooledObjects.find(recipe);
    if (pool == self.pooledObjects.end()) return 0;
    int live = 0;
    for (const auto& o : pool->second) live += o ? 1 : 0;
    return live;
}

int PoolManager::CountSpawned(const engine::TemplatePtr& recipe) {
    PoolManager& self = *Instance();
    self.DropDeadSpawned();
    int count = 0;
    for (const auto& [object, owner] : self.spawnedObjects) count += owner == recipe ? 1 : 0;
    return count;
}

int PoolManager::CountAllPooled() {
    int live = 0;
    for (const auto& [recipe, idle] : Instance()->pooledObjects)
        for (const auto& o : idle) live += o ? 1 : 0;
    return live;
}

PoolManager::ObjectList& PoolManager::GetPooled(const engine::TemplatePtr& recipe, ObjectList& list,
                                                bool appendList) {
    if (!appendList) list.clear();
    PoolManager& self = *Instance();
    if (auto pool = self.pooledObjects.find(recipe); pool != self.pooledObjects.end())
        for (const auto& o : pool->second)
            if (o) list.push_back(o);
    return list;
}

PoolManager::ObjectList PoolManager::GetPooled(const engine::TemplatePtr& recipe) {
    ObjectList list;
    GetPooled(recipe, list, false);
    return list;
}

PoolManager::ObjectList& PoolManager::GetSpawned(const engine::TemplatePtr& recipe,
                                                 ObjectList& list, bool appendList) {
    if (!appendList) list.clear();
    Instance()->Collect(&recipe, list);
    return list;
}

PoolManager::ObjectList PoolManager::GetSpawned(const engine::TemplatePtr& recipe) {
    ObjectList list;
    GetSpawned(recipe, list, false);
    return list;
}

void PoolManager::DestroyPooled(const engine::TemplatePtr& recipe) {
    PoolManager& self = *Instance();
    auto pool = self.pooledObjects.find(recipe);
    if (pool == self.pooledObjects.end()) return;
    ObjectList idle = std::move(pool->second);
    pool->second.clear();
    for (const auto& o : idle)
        if (engine::SceneObject* object = o.Get()) self.world().Destroy(*object);
}

void PoolManager::DestroyAll(const engine::TemplatePtr& recipe) {
    RecycleAll(recipe);
    DestroyPooled(recipe);
}

}  // namespace VariRivove
