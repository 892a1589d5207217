// PlacementAdvertisement: the adapter of the placement-based ad network.
//
// The network needs no ad objects: the adapter identifies the game once and
// then asks, per named placement (one for full-screen ads, one for rewarded
// videos, both from "PlacementAdsData"), whether an ad is ready and shows it.
// The show's result (failed, skipped, finished) becomes the caller's callback;
// it is reported on the network's thread and handled here on the main thread
// (MainThreadRelay), and not at all once the adapter has been destroyed.
//
// The designer places one in a scene loaded before the first ad request; it
// survives scene loads, and a copy a later scene brings destroys itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/main_thread_relay.h"
#include "game/ads/placement_ads_data.h"
#include "game/core/singleton_bind_alive.h"
#include "plugins/ads/ad_show_options.h"

namespace VariRivove::Ads {

class PlacementAdvertisement : public SingletonBindAlive<PlacementAdvertisement> {
  public:
    // The game identifier in use; empty until the adapter starts.
    std::string id;
    // Run when a rewarded video has been watched to the end / when a
    // full-screen ad has ended (finished or skipped). Each show stores its own first.
    std::function<void()> rewardCompleteAction;
    std::function<void()> callBackInterstitial;
    // The settings asset; a new asset's values when "PlacementAdsData" is missing or broken.
    std::shared_ptr<const PlacementAdsData> adsData;

    void ShowVideoReward(std::function<void()> completeAction);
    void ShowInterstitial(std::function<void()> completeAction);
    // Whether the placement of that kind is ready (starting the network again
    // first when it says it is not initialized).
    bool CheckHasVideoReward();
    bool CheckHasInterstitial();

  protected:
    void OnAwake() override;
    void OnDestroy() override;

  private:
    bool CheckReady(const std::string& placement);
    // False (after the log line) when the placement is not ready.
    bool ReadyToShow(const std::string& placement);
    void HandleRewardedResult(plugins::AdShowResult result);
    void HandleInterstitialResult(plugins::AdShowResult result);

    std::shared_ptr<MainThreadRelay<PlacementAdvertisement>> relay_;
};

}  // namespace VariRivove::Ads
