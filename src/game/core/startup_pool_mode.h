// StartupPoolMode: when a PoolManager fills its startup pools.
#pragma once

namespace VariRivove {

// When a PoolManager makes its startup pools.
enum class StartupPoolMode {
    OnCreate = 0,      // as the manager is created (the default)
    OnFirstFrame = 1,  // on the manager's first frame
    CallManually = 2,  // only when CreateStartupPools is called
};

}  // namespace VariRivove
