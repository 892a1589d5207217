// The bus's copy-on-write chains (see event_dispatcher.h).
//
// Each event's listeners are a shared vector. A post holds its own reference
// while it calls them; Writable copies the vector only when a post is
// walking it (use_count above 1), so a change made inside a callback builds
// the chain the next post sees, and a plain post allocates nothing. Removal
// takes the last registration of an equal callback, so a callback added twice
// and removed once still hears the event once.
#include "game/core/event_dispatcher.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Observer {

EventDispatcher& EventDispatcher::Instance() {
    if (EventDispatcher* current = s_instance.Get()) return *current;
    engine::SceneObject& holder =
        engine::World::Current().CreateObject("Singleton - EventDispatcher");
    EventDispatcher& made = holder.AddComponent<EventDispatcher>();
    // Inside a scene build the creation hook waits for the build to end; the
    // bus is needed now.
    s_instance = &made;
    return made;
}

bool EventDispatcher::HasInstance() {
    return s_instance.Get() != nullptr;
}

void EventDispatcher::OnCreate() {
    if (EventDispatcher* current = s_instance.Get(); current && current != this) {
        // The scene already has its bus: this one would split the listeners.
        world().Destroy(gameObject());
        return;
    }
    s_instance = this;
}

void EventDispatcher::OnDestroy() {
    if (s_instance.Get() != this) return;
    ClearAllListener();
    s_instance.Reset();
}

EventDispatcher::Chain& EventDispatcher::Writable(ChainPtr& entry) {
    if (!entry)
        entry = std::make_shared<Chain>();
    else if (entry.use_count() > 1)
        entry = std::make_shared<Chain>(*entry);  // a post is walking the old one
    return *entry;
}

void EventDispatcher::RegisterListener(EventID id, const Callback& callback) {
    ChainPtr& entry = _listeners[id];
    if (callback.IsNull()) return;
    Writable(entry).push_back(callback);
}

void EventDispatcher::PostEvent(EventID id, Payload payload) {
    auto it = _listeners.find(id);
    if (it == _listeners.end()) return;
    if (!it->second) {
        _listeners.erase(it);
        return;
    }
    // Holding the chain keeps it whole while callbacks change the map, post
    // further events or destroy this dispatcher.
    const ChainPtr chain = it->second;
    for (const Callback& callback : *chain) callback.Invoke(payload);
}

void EventDispatcher::RemoveListener(EventID id, const Callback& callback) {
    auto it = _listeners.find(id);
    if (it == _listeners.end() || !it->second) return;
    const Chain& current = *it->second;
    auto last = std::find(current.rbegin(), current.rend(), callback);
    if (last == current.rend()) return;
    const auto index = std::distance(current.begin(), last.base()) - 1;
    Chain& chain = Writable(it->second);
    chain.erase(chain.begin() + index);
    if (chain.empty()) it->second.reset();
}

void EventDispatcher::ClearAllListener() {
    _listeners.clear();
}

int EventDispatcher::CountListeners(EventID id) const {
    auto it = _listeners.find(id);
    return (it == _listeners.end() || !it->second) ? 0 : int(it->second->size());
}

}  // namespace Observer
