// SingletonFree<T>: a singleton that makes itself when no scene holds one.
// Instance finds the active T of the loaded scenes, or else warns and creates a
// fresh object named after T's short name with a T on it.
#pragma once

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/singleton_mono.h"
#include "game/core/type_name.h"

namespace VariRivove {

template <class T>
class SingletonFree : public SingletonMono<T> {
  public:
    // Never null.
    static T* Instance() {
        if (!SingletonMono<T>::instance) Initialize();
        return SingletonMono<T>::instance.Get();
    }
    static void Initialize() {
        if (SingletonMono<T>::instance) return;
        engine::World& world = engine::World::Current();
        if (T* found = world.template FindObjectOfType<T>()) {
            SingletonMono<T>::instance = found;
            return;
        }
        engine::Log::Warning(fmt::format("[Singleton] Class {0} not found! Create empty instance",
                                         TypeName::Full<T>()));
        engine::SceneObject& holder = world.CreateObject(TypeName::Short<T>());
        // Outside a scene build the creation hook has run by now and claimed the
        // slot. Inside one the engine would hold it until the build ends, and the
        // caller would be handed a service that has not set itself up: it has no
        // builder's fields to wait for, so it is created at once.
        T& made = holder.template AddComponent<T>();
        if (world.building()) world.CreateNow(made);
        SingletonMono<T>::instance = &made;
    }

  protected:
    void OnAwake() override {}
};

}  // namespace VariRivove
