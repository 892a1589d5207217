// Short calls a component makes on itself to use its scene's bus:
//     EventDispatcherExtension::PostEvent(*this, EventID::UpdateCoin);
// The component argument only mirrors how the calls read at the call site; the
// bus is always the scene's dispatcher, made on first use.
#pragma once

#include "game/core/callback.h"
#include "game/core/event_id.h"

namespace engine {
class Component;
}

namespace Observer {

class EventDispatcherExtension {
  public:
    EventDispatcherExtension() = delete;

    static void RegisterListener(const engine::Component& self, EventID id,
                                 const Callback& callback);
    static void PostEvent(const engine::Component& self, EventID id, Payload payload);
    static void PostEvent(const engine::Component& self, EventID id);
};

}  // namespace Observer
