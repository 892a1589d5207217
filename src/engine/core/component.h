// Component: a piece of behaviour or data attached to one scene object.
// The object owns it; it lives exactly as long as the object (or until it is
// destroyed on its own).
#pragma once

#include "engine/core/object.h"

namespace engine {

class SceneObject;
class Transform;
class World;

namespace detail {
struct ComponentType;
}

class Component : public Object {
  public:
    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    std::string DebugName() const override;

    template <class T>
    T* GetComponent() const;

    // The record of this component's exact class (see component_type.h).
    const detail::ComponentType& componentType() const { return *type_; }

  protected:
    Component() = default;

  private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    const detail::ComponentType* type_ = nullptr;
};

}  // namespace engine
