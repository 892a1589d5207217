/*
 * Both triggers end in Spawn, and `initialization` picks which of them is live, so one point never
 * spawns through both; a missing prefab logs an error on each attempt, and copies are not given
 * back here.
 */
#include "game/run/spawn_snow.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"

void SpawnSnow::OnFirstFrame() {
    if (initialization) Spawn();
}

void SpawnSnow::OnContact(engine::Collider& other) {
    if (initialization || !other.gameObject().CompareTag("Spawn")) return;
    Spawn();
}

void SpawnSnow::Spawn() {
    if (!SnowPrefab) {
        engine::Log::Error("SpawnSnow: field 'SnowPrefab' is not set", &gameObject());
        return;
    }
    world().Service<engine::ObjectPool>().Take(SnowPrefab, spawnPos1,
                                               engine::Quat(1.f, 0.f, 0.f, 0.f));
}
