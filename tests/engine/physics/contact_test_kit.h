// Shared pieces of the physics tests: objects with colliders, a behaviour that
// writes down the contacts it receives, and a way to run whole physics steps
// through the world's frame loop.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine::testkit {

using Journal = std::vector<std::string>;

// Writes "<label><<other object's name>" for each contact it gets.
class ContactLog : public Behaviour {
  public:
    std::string label;
    Journal* journal = nullptr;
    std::function<void(Collider&)> then;

  protected:
    void OnContact(Collider& other) override {
        if (journal)
            journal->push_back((label.empty() ? gameObject().name : label) + "<" +
                               other.gameObject().name);
        if (then) then(other);
    }
};

// Moves its object by `velocity` every physics step, as the game's roller does.
class Mover : public Behaviour {
  public:
    Vec3 velocity{0.f};

  protected:
    void OnPhysicsStep() override {
        transform().Translate(velocity * world().time().deltaTime, Space::World);
    }
};

inline SceneObject& MakeBall(World& w, Journal& journal, std::string name, Vec3 position,
                             float radius, bool body = false) {
    SceneObject& o = w.CreateObject(std::move(name));
    o.transform().SetPosition(position);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    if (body) o.AddComponent<Rigidbody>();
    o.AddComponent<ContactLog>().journal = &journal;
    return o;
}

inline SceneObject& MakeBox(World& w, Journal& journal, std::string name, Vec3 position, Vec3 size,
                            Vec3 eulerDegrees = Vec3(0.f), bool body = false) {
    SceneObject& o = w.CreateObject(std::move(name));
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(eulerDegrees);
    o.AddComponent<BoxCollider>().SetSize(size);
    if (body) o.AddComponent<Rigidbody>();
    o.AddComponent<ContactLog>().journal = &journal;
    return o;
}

inline int64_t PhysicsStepsSoFar(const World& w) {
    return std::llround(w.time().fixedTime / double(w.time().fixedDeltaTime));
}

// Frames of the world's own length until `steps` more physics steps have run.
inline void RunPhysicsSteps(World& w, int steps) {
    const int64_t target = PhysicsStepsSoFar(w) + steps;
    while (PhysicsStepsSoFar(w) < target) w.Step();
}

// A world with a journal of contacts, for a fixture or one case of a table.
class ContactScene {
  public:
    World world;
    Journal journal;

    SceneObject& Ball(std::string name, Vec3 position, float radius, bool body = false) {
        return MakeBall(world, journal, std::move(name), position, radius, body);
    }
    SceneObject& Box(std::string name, Vec3 position, Vec3 size, Vec3 eulerDegrees = Vec3(0.f),
                     bool body = false) {
        return MakeBox(world, journal, std::move(name), position, size, eulerDegrees, body);
    }
    void Steps(int steps) { RunPhysicsSteps(world, steps); }
    Journal Take() { return std::exchange(journal, {}); }
    PhysicsWorld& physics() { return world.Service<PhysicsWorld>(); }
};

}  // namespace engine::testkit
