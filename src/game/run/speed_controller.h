// SpeedController: a speed marker on something the ball can hit (a ball of a
// group, a coin). It holds no behaviour of its own: the player's contact rules
// read it on a hit, and the spawners write it on every spawn, because a pooled
// ball keeps whatever marker its previous spawn point gave it.
#pragma once

#include "engine/core/behaviour.h"

class SpeedController : public engine::Behaviour {
  public:
    // Meeting this object sets the run speed to `speed`.
    bool changeSpeed = false;
    // In the run manager's speed units.
    int speed = 0;
};
