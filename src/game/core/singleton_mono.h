// SingletonMono<T>: the root of the studio's singleton components.
//
// A service class names itself as T (`class Ads : public SingletonBindAlive<Ads>`)
// and does its set-up in OnAwake, calling the base's OnAwake first. The first T
// to be created becomes `instance`; any later T writes a warning and destroys
// its own object at once, without running OnAwake, so a scene that brings a
// second copy of a service never starts it twice.
//
// `instance` is a weak reference: it reads empty once its object is destroyed,
// and the lookups of the derived bases then find (or make) the next one.
#pragma once

#include <type_traits>

#include <fmt/format.h>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/core/type_name.h"

namespace VariRivove {

template <class T>
class SingletonMono : public engine::Behaviour {
  public:
    // For services that want work done ahead of their first use; nothing in the
    // game calls it.
    virtual void PreLoad() {}

  protected:
    void OnCreate() override {
        static_assert(std::is_base_of_v<SingletonMono<T>, T>,
                      "T must derive from SingletonMono<T>");
        T* self = static_cast<T*>(this);
        if (!instance) {
            instance = self;
            OnAwake();
        } else if (instance.Get() == self) {
            OnAwake();
        } else {
            engine::Log::Warning(
                fmt::format("[MonoSingleton] Class {0} is initialized multiple times",
                            TypeName::Full<T>()),
                &gameObject());
            world().DestroyImmediate(gameObject());
        }
    }
    // The service's own creation work.
    virtual void OnAwake() = 0;
    void OnDestroy() override {
        // Only the service in service gives up the slot: a duplicate that
        // destroys itself must not leave the survivor unregistered, or the next
        // copy to arrive would be taken for the first.
        if (instance.Get() == static_cast<T*>(this)) instance.Reset();
    }

    static inline engine::Ref<T> instance;
};

}  // namespace VariRivove
