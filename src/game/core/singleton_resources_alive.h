// SingletonResourcesAlive<T>: SingletonResources that survives scene changes.
#pragma once

#include "game/core/singleton_resources.h"

namespace VariRivove {

template <class T>
class SingletonResourcesAlive : public SingletonResources<T> {
  protected:
    void OnCreate() override {
        this->world().KeepAcrossScenes(this->gameObject());
        SingletonResources<T>::OnCreate();
    }
};

}  // namespace VariRivove
