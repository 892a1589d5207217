// Where a store's values live between runs. One small back end per platform sits
// behind this interface (the SQLite file on desktop); a memory store has none.
// The store owns its back end; the back end keeps no copy of the values.
#pragma once

#include <span>

#include "engine/store/store_value.h"

namespace engine {

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;

    // Writes one frame's changes atomically: all of them or none. With `clearAll`,
    // every stored row is removed first (the changes then hold the keys set since).
    // Returns false when nothing was written; the back end has logged why, and the
    // caller keeps the changes to offer them again.
    virtual bool Commit(bool clearAll, std::span<const StoreChange> changes) = 0;

    // Makes every committed change durable against power loss, not just against a
    // crash of the game. Slower than Commit; for moments the player would hate to lose.
    virtual void Flush() = 0;
};

}  // namespace engine
