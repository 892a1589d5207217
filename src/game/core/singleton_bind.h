// SingletonBind<T>: a singleton that must already be in a scene. Instance finds
// the active T of the loaded scenes; when there is none it writes an error and
// stays empty (nothing is made on the fly: such services need their designer
// set-up).
#pragma once

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/singleton_mono.h"
#include "game/core/type_name.h"

namespace VariRivove {

template <class T>
class SingletonBind : public SingletonMono<T> {
  public:
    // The live T, or nullptr (after the error line) when no scene holds one.
    static T* Instance() {
        if (!SingletonMono<T>::instance) Initialize();
        return SingletonMono<T>::instance.Get();
    }
    static void Initialize() {
        if (SingletonMono<T>::instance) return;
        if (T* found = engine::World::Current().template FindObjectOfType<T>()) {
            SingletonMono<T>::instance = found;
            return;
        }
        engine::Log::Error(fmt::format("[Singleton] Class {0} must be added to scene before run!",
                                       TypeName::Full<T>()));
    }

  protected:
    void OnAwake() override {}
};

}  // namespace VariRivove
