#include "engine/core/component.h"

#include "engine/core/scene_object.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
std::string Component::DebugName() const { return owner_ ? owner_->name : Object::DebugName(); }

}  // namespace engine
