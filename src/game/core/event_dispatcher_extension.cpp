/*
 * Forwards to EventDispatcher::Instance() and ignores the component, so even a post nobody listens
 * to creates the dispatcher when there is none.
 */
#include "game/core/event_dispatcher_extension.h"

#include "game/core/event_dispatcher.h"

namespace Observer {

void EventDispatcherExtension::RegisterListener(const engine::Component&, EventID id,
                                                const Callback& callback) {
    // The target is the object bound in `callback`, whichever component is passed.
    EventDispatcher::Instance().RegisterListener(id, callback);
}

void EventDispatcherExtension::PostEvent(const engine::Component&, EventID id, Payload payload) {
    EventDispatcher::Instance().PostEvent(id, payload);
}

void EventDispatcherExtension::PostEvent(const engine::Component&, EventID id) {
    EventDispatcher::Instance().PostEvent(id, nullptr);
}

}  // namespace Observer
