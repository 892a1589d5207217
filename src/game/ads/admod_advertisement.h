// AdmodAdvertisement: the adapter of the first ad network (banners,
// full-screen ads, rewarded videos).
//
// It reads "AdmodData", starts the network, keeps one full-screen ad and one
// rewarded video loaded ahead of need, shows them on request, passes the
// outcome back through one callback of each kind and asks for the next ad
// after every use. It also owns the daily video count: loaded at start-up,
// saved at quit.
//
// The network reports on its own thread; every report reaches the handlers
// below on the main thread, in the frame after it was made (MainThreadRelay),
// and not at all once the adapter has been destroyed.
//
// The designer places one in a scene loaded before the first ad request; it
// survives scene loads, and a copy a later scene brings destroys itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/ads/ads_data.h"
#include "game/ads/main_thread_relay.h"
#include "game/core/singleton_bind_alive.h"
#include "plugins/ads/ad_banner_view.h"
#include "plugins/ads/ad_interstitial.h"
#include "plugins/ads/ad_rewarded_video.h"

namespace VariRivove::Ads {

class AdmodAdvertisement : public SingletonBindAlive<AdmodAdvertisement> {
  public:
    // The identifiers in use, set when the adapter starts.
    static inline std::string admob_app_id;
    static inline std::string admob_Banner_id;
    static inline std::string admob_Interstitial_id;
    static inline std::string admob_Reward_id;

    // The current ads; each request replaces its object.
    std::shared_ptr<plugins::AdInterstitial> interstitial;
    std::shared_ptr<plugins::AdRewardedVideo> rewardedAd;
    std::shared_ptr<plugins::AdBannerView> bannerView;
    // Run when the user earns the reward of the video on screen / when a
    // full-screen ad has been closed. Each show stores its own first.
    std::function<void()> completeVideoReward;
    std::function<void()> closeInterstial;
    // The settings asset; a new asset's values when "AdmodData" is missing or broken.
    std::shared_ptr<const AdsData> adsData;

    // Shows the loaded rewarded video (nothing when none is loaded).
    void ShowVideoReward(std::function<void()> complete);
    // Shows the loaded full-screen ad (nothing when none is loaded).
    void ShowInterstitial(std::function<void()> closeAction);
    // Whether a rewarded video / full-screen ad is loaded. When none is, a new
    // request starts first, unless the last rewarded-video request is still
    // on its way.
    bool checkHasVideo();
    bool checkHasInterstitial();
    // The daily limit: fewer completed videos today than limitVideoReward.
    bool CheckLimitVideo();
    void ShowBanner(plugins::AdPosition position);
    void RemoveBanner();
    // Reads the identifiers, starts the network, asks for the first ads and
    // loads the daily count. Runs once, from the adapter's creation.
    void ActivateAdmob();

    // The network's events, on the main thread.
    void HandleOnAdLoaded();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();

  protected:
    void OnAwake() override;
    void OnQuit() override;
    void OnDestroy() override;

  private:
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    // A rewarded video is loaded, or its request has not been answered yet.
    bool RewardedVideoLoadedOrLoading() const;

    std::shared_ptr<MainThreadRelay<AdmodAdvertisement>> relay_;
    // The rewarded video whose load has not been answered yet (identity only).
    const void* rewardedLoading_ = nullptr;
    bool activated_ = false;
};

}  // namespace VariRivove::Ads
