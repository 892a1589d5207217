// SingletonFreeAlive<T>: SingletonFree that survives scene changes.
#pragma once

#include "game/core/singleton_free.h"

namespace VariRivove {

template <class T>
class SingletonFreeAlive : public SingletonFree<T> {
  protected:
    void OnCreate() override {
        this->world().KeepAcrossScenes(this->gameObject());
        SingletonFree<T>::OnCreate();
    }
};

}  // namespace VariRivove
