// AdInterstitial: one full-screen ad of the first ad network.
//
// Made for an ad unit, loaded once, shown once. Its one event, OnAdClosed, is
// raised on the network's worker thread when the ad leaves the screen, whether
// it was watched to the end or closed early. A load that finds no ad, or a
// show that cannot play, raises nothing: the ad just never becomes loaded, or
// never appears (the network logs a warning for the latter).
// The object must be made and used on the main thread while its world lives.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "plugins/ads/ad_request.h"
#include "plugins/ads/ad_sdk_event.h"

namespace plugins {

class AdNetworkSdk;

class AdInterstitial final : public std::enable_shared_from_this<AdInterstitial> {
  public:
    // Reaches the current world's network.
    static std::shared_ptr<AdInterstitial> Create(std::string adUnitId);

    // Asks the network for an ad. A second load of the same object is ignored.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(); }
    void Show();

    const std::string& adUnitId() const { return adUnitId_; }

    AdSdkEvent<> OnAdClosed;

    AdInterstitial(AdNetworkSdk& sdk, std::string adUnitId);

  private:
    AdNetworkSdk* sdk_;
    std::string adUnitId_;
    std::atomic<bool> loaded_{false};
    bool requested_ = false;
};

}  // namespace plugins
