/*
 * Finds the network service in the current world and starts it on the worker, setting the
 * initialized flag before the callback runs so that the callback already sees it.
 */
#include "plugins/ads/ad_network_sdk.h"

#include "engine/core/world.h"

namespace plugins {

AdNetworkSdk& AdNetworkSdk::Current() {
    return engine::World::Current().Service<AdNetworkSdk>();
}

void AdNetworkSdk::Initialize(std::function<void()> onComplete) {
    const float delay = (initializing_ || isInitialized()) ? 0.f : config().initializeSeconds;
    initializing_ = true;
    ScheduleOnWorker(delay, [this, done = std::move(onComplete)] {
        initialized_.store(true);
        if (done) done();
    });
}

}  // namespace plugins
