// ShowWhileNear: wakes part of a level as the spawn trigger comes, and puts
// it to sleep again once the despawner has passed.
//
// A long level holds thousands of spawn points; every active one costs every
// frame, although only the few ahead of the ball can matter. So the builder
// lays a level out in sections that start hidden, with a wake point (on the
// spawn points' layer) a little before each section, which the spawn trigger
// reaches before any spawn point in it, and a sleep point (on the despawner's
// layer) a little after it. The spawn points inside behave exactly as if they
// had been there all along.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class ShowWhileNear : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::SceneObject>> targets;
    // True: shows the targets when the spawn trigger enters. False: hides
    // them when the despawner enters.
    bool show = true;

  protected:
    void OnContact(engine::Collider& other) override;
};
