// SceneryScene: the fixture of the track's scenery tests. The map parent
// (one unit below the world's origin), two road skins in the resources, the
// spawn trigger and the player's ball as small moving trigger volumes parked
// far away, and pooled templates for every kind of scenery (road piece, snow,
// ship, firework, swooper, portal), each with a trigger volume so that the
// despawner can meet it. Visit() puts a mover on an object for the one
// physics step that sees it arrive; frames are one physics step (0.02 s).
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "track_world.h"

namespace track_scenery_fixture {

using track_world::kFarAway;

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

inline bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

// A pooled template: a root named and tagged as given, with a trigger volume
// so that the despawner can meet it, and whatever `extra` adds.
inline engine::TemplatePtr Prefab(std::string name, std::string tag,
                                  std::function<void(SceneObject&)> extra = nullptr) {
    auto t = std::make_shared<engine::Template>();
    t->name = name;
    t->build = [tag, extra](SceneObject& root) {
        root.tag = tag;
        root.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        if (extra) extra(root);
    };
    return t;
}

// A portal whose renderer draws two slots, both opaque as the template made them.
inline void PortalLook(SceneObject& root) {
    auto& rend = root.AddComponent<engine::MeshRenderer>();
    rend.SetSharedMaterials({engine::Material::Create("Unlit", Color::White()),
                             engine::Material::Create("Additive", Color::Blue())});
}

struct SceneryScene : track_world::TrackWorld {
    SceneryScene() : TrackWorld(Frames()) {
        engine::Resources::Add<engine::Material>("RoadMat/Road0", road0);
        engine::Resources::Add<engine::Material>("RoadMat/Road3", road3);
        map = &world.CreateObject("Map");
        map->transform().SetPosition({0.f, -1.f, 0.f});
        trigger = Mover("SpawnTrigger", "Spawn");
        player = Mover("Ball", "MainPlayer");
    }
    static engine::WorldOptions Frames() {
        engine::WorldOptions o;
        o.frameSeconds = 0.02f;
        o.fixedStep = 0.02f;
        return o;
    }

    void Enter(const engine::Component& point) { Visit(point.gameObject(), trigger); }
    SceneObject* Root(const std::string& name) {
        for (size_t i = 0; i < world.activeScene().rootCount(); ++i)
            if (world.activeScene().root(i).name == name) return &world.activeScene().root(i);
        return nullptr;
    }
    engine::MaterialPtr road0 = engine::Material::Create("Lit", Color::Gray());
    engine::MaterialPtr road3 = engine::Material::Create("Lit", Color::Black());
    SceneObject* map;
    SceneObject* trigger;
    SceneObject* player;
    engine::TemplatePtr road = Prefab("Road", "DisSpawnable", [](SceneObject& root) {
        root.CreateChild("Surface").AddComponent<engine::MeshRenderer>();
    });
    engine::TemplatePtr snow = Prefab("Snow", "DisSpawnable", [](SceneObject& root) {
        root.AddComponent<engine::ParticleSystem>();
    });
    engine::TemplatePtr ship = Prefab("Ship", "Untagged");
    engine::TemplatePtr firework = Prefab("Firework", "Untagged");
    engine::TemplatePtr swooper = Prefab("Swooper", "DisSpawnable");
    engine::TemplatePtr portal = Prefab("Portal", "DispawnPortal", PortalLook);
};

}  // namespace track_scenery_fixture
