// SpawnSpaceShip: two ships from the pool fly their course from two points
// beside the road; a copy given back early may still be flying, so its old
// tween is killed before the new flight starts, and the flight hands the ship
// back when it ends.
#include "game/run/spawn_space_ship.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void SpawnSpaceShip::OnFirstFrame() {
    if (initializationSpaceShip) Spawn();
}

void SpawnSpaceShip::OnContact(engine::Collider& other) {
    if (initializationSpaceShip || !other.gameObject().CompareTag("Spawn")) return;
    Spawn();
}

void SpawnSpaceShip::Spawn() {
    if (!spaceShipPrefab) {
        engine::Log::Error("SpawnSpaceShip: field 'spaceShipPrefab' is not set", &gameObject());
        return;
    }
    Launch(spawnSpaceShipPos1);
    Launch(spawnSpaceShipPos2);
}

void SpawnSpaceShip::Launch(engine::Vec3 from) {
    engine::ObjectPool& pool = world().Service<engine::ObjectPool>();
    engine::SceneObject& ship = pool.Take(spaceShipPrefab, from, engine::Quat(1.f, 0.f, 0.f, 0.f));
    // A copy handed back early by someone else may still be flying its old
    // course; it starts this flight afresh.
    engine::Tweens::Kill(&ship);
    // The tween stops, without completing, if the ship is destroyed, so the
    // raw pointers are only used while the ship lives. Two pointers fit the
    // callback's inline storage: a launch allocates nothing.
    engine::SceneObject* flying = &ship;
    engine::ObjectPool* owner = &pool;
    engine::DoMove(ship.transform(), target, kFlightSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([owner, flying] { owner->GiveBack(*flying); });
}
