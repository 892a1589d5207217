// StartupPool: one pool a PoolManager fills when it starts (see pool_manager.h).
#pragma once

#include "engine/core/template.h"

namespace VariRivove {

// A pool a PoolManager makes at start-up: `size` idle copies of `recipe`.
struct StartupPool {
    int size = 0;
    engine::TemplatePtr recipe;
};

}  // namespace VariRivove
