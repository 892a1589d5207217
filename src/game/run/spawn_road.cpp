// SpawnRoad: a road piece from the pool at its fixed place under the map,
// with the chosen road skin put on its surface (the first child's renderer)
// every time, since a pooled piece may have worn another.
#include "game/run/spawn_road.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/core/require_field.h"
#include "game/core/stored_keys.h"

void SpawnRoad::OnFirstFrame() {
    if (initializationRoad) Spawn();
}

void SpawnRoad::OnContact(engine::Collider& other) {
    if (initializationRoad || !other.gameObject().CompareTag("Spawn")) return;
    Spawn();
}

void SpawnRoad::Spawn() {
    if (!roadPrefab) {
        ReportMissingField(gameObject(), "SpawnRoad", "roadPrefab", "PlaceScenery");
        return;
    }
    engine::SceneObject* parent = _objMapTrf.Get();
    if (!parent) ReportMissingField(gameObject(), "SpawnRoad", "_objMapTrf", "PlaceScenery");
    engine::SceneObject& road = world().Service<engine::ObjectPool>().Take(
        roadPrefab, spawnRoadPos, engine::Quat(1.f, 0.f, 0.f, 0.f), parent);

    engine::MeshRenderer* surface =
        road.childCount() > 0 ? road.child(0).GetComponent<engine::MeshRenderer>() : nullptr;
    if (!surface) {
        engine::Log::Error("SpawnRoad: the first child of '" + roadPrefab->name +
                               "' must carry the road surface's renderer",
                           &gameObject());
        return;
    }
    const int skinId = world().store().GetInt(stored_keys::kRoadChosen, 0);
    if (engine::MaterialPtr skin =
            engine::Resources::Load<engine::Material>("RoadMat/Road" + std::to_string(skinId)))
        surface->SetSharedMaterial(std::move(skin));
}
