// EventDispatcher: the per-scene event bus.
//
// One dispatcher serves the active scene. It is made on first use (a
// registration or a post through Instance), lives on its own scene object in
// the scene it was made in, and dies with that scene, dropping every
// registration; the next scene's components register again when they are
// created. Nothing keeps it across scene changes.
//
// Chains are copy-on-write: a post holds the chain it started with, so
// registrations and removals made by a callback (or a nested post) build a new
// chain that takes effect from the next post, and a post allocates nothing.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "game/core/callback.h"
#include "game/core/event_id.h"

namespace Observer {

class EventDispatcher : public engine::Behaviour {
  public:
    // The dispatcher in service; when there is none, a new one on a fresh object
    // "Singleton - EventDispatcher" in the current scene.
    static EventDispatcher& Instance();
    // Whether a dispatcher is in service; never makes one.
    static bool HasInstance();

    // Appends `callback` to the chain of `id`. Duplicates are kept: a callback
    // registered twice runs twice per post. A null callback adds nothing, but the
    // event still gets its (empty) entry.
    void RegisterListener(EventID id, const Callback& callback);
    // Runs the chain of `id`, in registration order, before returning. An entry
    // whose chain was emptied is dropped here. A callback that throws stops the
    // rest of the chain for this post.
    void PostEvent(EventID id, Payload payload = nullptr);
    // Takes out the last registration equal to `callback`; an emptied chain
    // becomes no chain, and its entry stays until the next post of that event.
    void RemoveListener(EventID id, const Callback& callback);
    void ClearAllListener();

    // Diagnostics for tools and tests: whether the map holds an entry for the
    // event, and how many registrations its chain has.
    bool HasEntry(EventID id) const { return _listeners.contains(id); }
    int CountListeners(EventID id) const;

  protected:
    void OnCreate() override;
    void OnDestroy() override;

  private:
    using Chain = std::vector<Callback>;
    // Null means "no chain". Shared with the posts in progress.
    using ChainPtr = std::shared_ptr<Chain>;

    // The chain of `entry`, unshared, so that it may be changed in place.
    static Chain& Writable(ChainPtr& entry);

    static inline engine::Ref<EventDispatcher> s_instance;
    std::map<EventID, ChainPtr> _listeners;
};

}  // namespace Observer
