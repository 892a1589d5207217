// AdPlacementSdk: the simulated placement-based ad network.
//
// The game identifies itself once (Initialize with its game identifier);
// afterwards it asks, per named placement, whether an ad is ready and shows
// it. There are no ad objects: the network keeps every placement of its
// dashboard (data/ads/AdPlacementSdk.json, "placements") loaded by itself,
// loads the next ad after each show, and asks again `retrySeconds` after a
// load that found nothing.
//
// Initialization and every answer land on the network's worker thread; a show
// reports its result there too (AdShowOptions::resultCallback).
#pragma once

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "plugins/ads/ad_sdk_service.h"
#include "plugins/ads/ad_show_options.h"

namespace plugins {

class AdPlacementSdk final : public AdSdkService {
  public:
    static constexpr const char* kConfigName = "AdPlacementSdk";

    explicit AdPlacementSdk(engine::World& world) : AdSdkService(world, kConfigName) {}

    // The current world's network (made on first use).
    static AdPlacementSdk& Current();

    // Starts the network for the game `gameId` and begins loading every
    // placement. While it is starting, or once it has, further calls do
    // nothing. An empty identifier is refused with an error.
    void Initialize(std::string_view gameId);
    bool IsInitialized() const { return initialized_.load(); }
    // A placement is ready when the network is initialized and holds an ad for it.
    bool IsReady(std::string_view placement) const;
    // Plays the placement's ad. Failed (and nothing on screen) when the
    // network is not initialized, the placement is not ready, another ad is on
    // screen, or the failure-to-show mode is on.
    void Show(std::string_view placement, AdShowOptions options = {});

  private:
    void RequestPlacement(const AdSdkPlacement& placement, float delaySeconds);
    void Report(const AdShowOptions& options, AdShowResult result);

    std::atomic<bool> initialized_{false};
    bool initializing_ = false;
    mutable std::mutex mutex_;
    std::set<std::string, std::less<>> ready_;
};

}  // namespace plugins
