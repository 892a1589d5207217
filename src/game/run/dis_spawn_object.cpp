// DisSpawnObject: the despawner behind the ball. What it passes goes back to
// the pool a moment later: the pooled copy the touched object belongs to (the
// object itself or an ancestor), so a ball hands back its whole group. A
// portal is first cleared to transparent, its fade-in tween killed.
#include "game/run/dis_spawn_object.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"

engine::SceneObject* DisSpawnObject::PooledSelfOrAncestor(engine::SceneObject& object) const {
    const engine::ObjectPool& pool = world().Service<engine::ObjectPool>();
    for (engine::SceneObject* o = &object; o; o = o->parent())
        if (pool.Owns(*o)) return o;
    return nullptr;
}

void DisSpawnObject::OnContact(engine::Collider& other) {
    engine::SceneObject& passed = other.gameObject();
    const bool portal = passed.CompareTag(kDispawnPortalTag);
    if (!portal && !passed.CompareTag(kDisSpawnableTag)) return;

    if (portal) {
        if (auto* rend = passed.GetComponent<engine::MeshRenderer>()) {
            // A fade-in still running would paint over the clear.
            engine::Tweens::Kill(rend);
            for (int i = 0; i < rend->materialCount(); ++i) {
                engine::Material& m = rend->material(i);
                m.SetColor(engine::WithAlpha(m.color(), 0.f));
            }
        } else {
            engine::Log::Warning(
                "DisSpawnObject: the portal '" + passed.name + "' has no MeshRenderer to clear",
                &passed);
        }
    }

    engine::SceneObject* pooled = PooledSelfOrAncestor(passed);
    if (!pooled) {
        // Giving back what the pool did not make would destroy it.
        engine::Log::Warning("DisSpawnObject: '" + passed.name + "' is tagged " + passed.tag +
                                 " but did not come from the pool; it is left where it is",
                             &passed);
        return;
    }
    world().Service<engine::ObjectPool>().GiveBack(*pooled, kReturnDelay);
}
