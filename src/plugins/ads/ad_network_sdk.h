// AdNetworkSdk: the simulated first ad network (banners, full-screen ads and
// rewarded videos, each an object made from an ad unit identifier).
//
// Configuration: data/ads/AdNetworkSdk.json (see AdSdkConfig), including the
// network's published test identifiers. The ad objects (AdInterstitial,
// AdRewardedVideo, AdBannerView) are made on the main thread while the world
// lives and raise their events on the network's worker thread.
//
// Loads do not wait for Initialize: as with the real service, an app may ask
// for ads at once and they arrive when they arrive.
#pragma once

#include <atomic>
#include <functional>

#include "plugins/ads/ad_sdk_service.h"

namespace plugins {

class AdNetworkSdk final : public AdSdkService {
  public:
    static constexpr const char* kConfigName = "AdNetworkSdk";

    explicit AdNetworkSdk(engine::World& world) : AdSdkService(world, kConfigName) {}

    // The current world's network (made on first use).
    static AdNetworkSdk& Current();

    // Starts the network; `onComplete` runs on the worker thread once it is up.
    // Later calls only add their callback's report.
    void Initialize(std::function<void()> onComplete);
    bool isInitialized() const { return initialized_.load(); }

    const AdSdkTestIdentifiers& testIdentifiers() const { return config().testIdentifiers; }

  private:
    std::atomic<bool> initialized_{false};
    bool initializing_ = false;
};

}  // namespace plugins
