// TrackWorld: what the spawn-point and scenery fixtures share. A world, bodies
// that stand in for the ball or the spawn trigger (a rigid body with a small
// sphere, parked far from everything until a test moves it), spawn points
// (a 2-unit box trigger), and moving a body onto a point for the one physics
// step that sees it arrive.
#pragma once

#include <cmath>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"

namespace track_world {

inline constexpr engine::Vec3 kFarAway{0.f, 0.f, -500.f};

struct TrackWorld {
    explicit TrackWorld(engine::WorldOptions options) : world(std::move(options)) {}

    // A moving body with a small trigger volume, parked far from everything.
    engine::SceneObject* Mover(const char* name, const char* tag) {
        engine::SceneObject& o = world.CreateObject(name);
        o.tag = tag;
        o.transform().SetPosition(kFarAway);
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return &o;
    }

    engine::SceneObject& Point(engine::Vec3 at) {
        engine::SceneObject& o = world.CreateObject("SpawnPoint");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({2.f, 2.f, 2.f});
        return o;
    }

    // Puts `who` on `where` for the physics step that sees it arrive, then
    // takes it away again.
    void Visit(engine::SceneObject& where, engine::SceneObject* who) {
        who->transform().SetPosition(where.transform().position());
        world.Step();
        who->transform().SetPosition(kFarAway);
        world.Step();
    }

    // Whole frames of 0.02 s (the frame clock's own sum of 0.02f drifts).
    void Advance(float seconds) { world.RunFrames(int(std::lround(seconds / 0.02f))); }

    engine::ObjectPool& pool() { return world.Service<engine::ObjectPool>(); }

    engine::World world;
};

}  // namespace track_world
