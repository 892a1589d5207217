// Callback: a handler bound to the object that registered it, as the event bus
// stores it.
//
// Two callbacks are equal when they bind the same member function to the same
// object, which is what lets a component take out exactly the registration it
// made (`RemoveListener(id, Callback::Bind(this, &Hud::OnWin))`) without keeping
// a handle. The target is held by weak reference: the bus never keeps a
// component alive, and a callback whose component has been destroyed is skipped
// instead of calling into freed memory.
//
// The payload is an untyped pointer that may be null; every post in the game
// sends null, so handlers may also be written without the parameter.
#pragma once

#include <cstring>
#include <type_traits>

#include "engine/core/object.h"

namespace Observer {

using Payload = const void*;

class Callback {
  public:
    // The null callback: registering it adds nothing to a chain.
    Callback() = default;

    template <class T>
    static Callback Bind(T* target, void (T::*method)(Payload)) {
        return Make<T>(target, method, &Thunk<T, void (T::*)(Payload)>);
    }
    template <class T>
    static Callback Bind(T* target, void (T::*method)()) {
        return Make<T>(target, method, &Thunk<T, void (T::*)()>);
    }

    bool IsNull() const { return thunk_ == nullptr; }
    // False once the target object has been destroyed.
    bool IsAlive() const { return thunk_ != nullptr && target_.Get() != nullptr; }
    // Calls the handler; does nothing for a null callback or a destroyed target.
    void Invoke(Payload payload) const {
        if (engine::Object* target = target_.Get(); target && thunk_)
            thunk_(target, method_, payload);
    }

    bool operator==(const Callback& other) const {
        return thunk_ == other.thunk_ && target_ == other.target_ &&
               std::memcmp(method_, other.method_, sizeof method_) == 0;
    }

  private:
    using ThunkFn = void (*)(engine::Object*, const unsigned char*, Payload);

    template <class T, class M>
    static Callback Make(T* target, M method, ThunkFn thunk) {
        static_assert(std::is_base_of_v<engine::Object, T>,
                      "a bus callback must be bound to an engine object (a component)");
        static_assert(sizeof(M) <= sizeof(method_));
        Callback c;
        if (!target || !method) return c;
        c.target_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(target));
        c.thunk_ = thunk;
        std::memcpy(c.method_, &method, sizeof(M));
        return c;
    }

    template <class T, class M>
    static void Thunk(engine::Object* target, const unsigned char* bytes, Payload payload) {
        M method;
        std::memcpy(&method, bytes, sizeof(M));
        T* self = static_cast<T*>(target);
        if constexpr (std::is_same_v<M, void (T::*)(Payload)>)
            (self->*method)(payload);
        else
            (self->*method)();
    }

    engine::Ref<engine::Object> target_;
    ThunkFn thunk_ = nullptr;
    alignas(8) unsigned char method_[16] = {};
};

}  // namespace Observer
