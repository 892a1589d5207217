// AdRewardedVideo: one rewarded video of the first ad network.
//
// Made for an ad unit, loaded once, shown once: after a show (or a failed
// show) the object is spent and the app makes a new one for the next video.
// Every event is raised on the network's worker thread (see AdSdkEvent):
//   load   -> OnAdLoaded, or OnAdFailedToLoad(message) when no ad was found
//   Show() -> OnAdOpening, then when the video ends
//               watched to the end: OnUserEarnedReward, then OnAdClosed
//               closed before the end: OnAdClosed
//             or OnAdFailedToShow(message) when it cannot be played.
// The object must be made and used on the main thread while its world lives.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "plugins/ads/ad_request.h"
#include "plugins/ads/ad_sdk_event.h"

namespace plugins {

class AdNetworkSdk;

class AdRewardedVideo final : public std::enable_shared_from_this<AdRewardedVideo> {
  public:
    // Reaches the current world's network.
    static std::shared_ptr<AdRewardedVideo> Create(std::string adUnitId);

    // Asks the network for a video. A second load of the same object is ignored.
    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_.load(); }
    // Puts the loaded video on screen.
    void Show();

    const std::string& adUnitId() const { return adUnitId_; }

    AdSdkEvent<> OnAdLoaded;
    AdSdkEvent<std::string> OnAdFailedToLoad;
    AdSdkEvent<> OnAdOpening;
    AdSdkEvent<std::string> OnAdFailedToShow;
    AdSdkEvent<> OnUserEarnedReward;
    AdSdkEvent<> OnAdClosed;

    AdRewardedVideo(AdNetworkSdk& sdk, std::string adUnitId);

  private:
    AdNetworkSdk* sdk_;
    std::string adUnitId_;
    std::atomic<bool> loaded_{false};
    bool requested_ = false;
};

}  // namespace plugins
