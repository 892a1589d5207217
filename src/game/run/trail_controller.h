// TrailController: keeps a trail object just under and behind the ball.
//
// The trail object is not a child of the ball (the ball spins, the trail must
// not), so it is placed every frame at the followed object's world position,
// lowered by `height` and shifted by `zz` along world Z.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class TrailController : public engine::Behaviour {
  public:
    engine::Ref<engine::SceneObject> playerTrf;
    float height = 0.6f;
    float zz = 0.f;

  protected:
    void OnFrame() override;

  private:
    bool reportedNoTarget_ = false;
};
