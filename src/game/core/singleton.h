// Singleton<T>: a plain (non-scene) object made once, on first use, with T's
// parameterless constructor. It lives until the program ends, independent of
// any world.
#pragma once

#include <memory>

namespace VariRivove {

template <class T>
class Singleton {
  public:
    virtual ~Singleton() = default;

    static T& Instance() {
        if (!instance) {
            instance = std::make_unique<T>();
            instance->Initialize();
        }
        return *instance;
    }

    // Sets `initialized` once; services extend it, calling the base first.
    virtual void Initialize() {
        if (initialized) return;
        initialized = true;
    }
    bool IsInitialized() const { return initialized; }

  protected:
    Singleton() = default;
    bool initialized = false;

  private:
    static inline std::unique_ptr<T> instance;
};

}  // namespace VariRivove
