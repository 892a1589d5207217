// ShowRenderersOnEnable: switches every renderer of a pooled copy back on
// each time the copy is taken again.
//
// The ball's contact rules switch off the renderer of what it collects, and
// the lone coin's spawner sets nothing on the copy it takes: without this a
// coin collected in an earlier life would come back invisible, and still pay.
#pragma once

#include "engine/core/behaviour.h"

class ShowRenderersOnEnable : public engine::Behaviour {
  protected:
    void OnEnable() override;
};
