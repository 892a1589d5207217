/*
 * Forwards a component's lookups to its owner, which must be set first; DebugName alone copes
 * without one.
 */
#include "engine/core/component.h"

#include "engine/core/scene_object.h"

#include <atomic>

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}
std::string Component::DebugName() const {
    return owner_ ? owner_->name : Object::DebugName();
}

int detail::NextComponentQueryId() {
    // Relaxed order is enough: the counter guards no other data, and each caller still gets a
    // distinct number.
    static std::atomic<int> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
