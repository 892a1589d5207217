// ComponentType: what the engine knows about one concrete component class,
// so that the questions it asks every frame ("is this component a Canvas?",
// "does this behaviour have a frame hook?") cost a compare, not RTTI.
//
// Every component is made by SceneObject::AddComponent<T>, where T is its
// exact type, so the component can carry a pointer to T's record from birth.
//
// Type tests (ComponentAs<Q>):
//   - Q final: the component is a Q exactly when its record is Q's.
//   - otherwise the first test of each (type, Q) pair asks dynamic_cast and the
//     answer is kept in the type's record, indexed by a small number given to
//     Q on first use; from then on the answer is one byte away. The answers
//     are relaxed atomics, so two threads asking at once agree and nothing
//     tears; past kCachedQueries query types, dynamic_cast answers every time.
//
// Hooks: which of OnPhysicsStep / OnFrame / OnLateFrame a behaviour class
// overrides is settled at compile time. `&T::OnFrame` names Behaviour's own
// (empty) hook exactly when no class from T up to Behaviour overrides it; an
// override the checker cannot see (declared private or protected below
// Behaviour) makes the expression ill-formed, which counts as "overrides" -
// never the wrong way round. The world keeps a behaviour out of the per-frame
// list of a hook its class does not override.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include "engine/core/behaviour.h"

namespace engine {

namespace detail {

struct ComponentType {
    static constexpr int kCachedQueries = 128;
    bool behaviour = false;
    uint8_t hooks = 0;  // Behaviour::kHook... bits
    // By query id: 0 not asked yet, 1 is one, 2 is not.
    mutable std::atomic<uint8_t> isA[kCachedQueries] = {};
};

int NextComponentQueryId();

template <class Q>
int ComponentQueryId() {
    static const int id = NextComponentQueryId();
    return id;
}

// Defined out of the class so that its initializer reads Hooks() with the
// class complete, and with the class's access (Behaviour befriends it).
template <class T>
struct ComponentTypeOf {
    static constexpr uint8_t Hooks() {
        if constexpr (!std::is_base_of_v<Behaviour, T>) {
            return 0;
        } else {
            uint8_t hooks = 0;
            if (!requires {
                    requires std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>;
                })
                hooks |= Behaviour::kHookPhysicsStep;
            if (!requires {
                    requires std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>;
                })
                hooks |= Behaviour::kHookFrame;
            if (!requires {
                    requires std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>;
                })
                hooks |= Behaviour::kHookLateFrame;
            return hooks;
        }
    }
    static ComponentType value;
};

template <class T>
constinit ComponentType ComponentTypeOf<T>::value{std::is_base_of_v<Behaviour, T>,
                                                  ComponentTypeOf<T>::Hooks()};

}  // namespace detail

// The component as a Q, or nullptr when it is not one (destroyed or not).
template <class Q>
Q* ComponentAs(Component* c) {
    if constexpr (std::is_same_v<Q, Component>) {
        return c;
    } else if constexpr (std::is_same_v<Q, Behaviour>) {
        return c->componentType().behaviour ? static_cast<Behaviour*>(c) : nullptr;
    } else if constexpr (!std::is_base_of_v<Component, Q> || std::is_const_v<Q>) {
        // An interface beside Component (or a const view): RTTI is the only judge.
        return dynamic_cast<Q*>(c);
    } else if constexpr (std::is_final_v<Q>) {
        return &c->componentType() == &detail::ComponentTypeOf<Q>::value ? static_cast<Q*>(c)
                                                                         : nullptr;
    } else {
        const int id = detail::ComponentQueryId<Q>();
        if (id >= detail::ComponentType::kCachedQueries) return dynamic_cast<Q*>(c);
        std::atomic<uint8_t>& known = c->componentType().isA[id];
        switch (known.load(std::memory_order_relaxed)) {
            case 1:
                return static_cast<Q*>(c);
            case 2:
                return nullptr;
            default:
                break;
        }
        Q* q = dynamic_cast<Q*>(c);
        known.store(q ? 1 : 2, std::memory_order_relaxed);
        return q;
    }
}

inline Behaviour* AsBehaviour(Component* c) {
    return ComponentAs<Behaviour>(c);
}

}  // namespace engine
