// SingletonBindAlive<T>: SingletonBind that survives scene changes.
#pragma once

#include "game/core/singleton_bind.h"

namespace VariRivove {

template <class T>
class SingletonBindAlive : public SingletonBind<T> {
  protected:
    void OnCreate() override {
        this->world().KeepAcrossScenes(this->gameObject());
        SingletonBind<T>::OnCreate();
    }
};

}  // namespace VariRivove
