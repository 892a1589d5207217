// The first network's adapter at work. Every network event arrives on the
// network's worker thread and is wrapped by the MainThreadRelay, so the
// handlers below run in the frame loop and never after the adapter is gone.
// A rewarded video is tracked by the ad object it was asked for: a late
// answer to an older request cannot mark the newer one answered, and a video
// is asked for again when the last one failed, was used or is missing.
#include "game/ads/admod_advertisement.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/ads/check_day.h"
#include "game/core/game_data.h"
#include "plugins/ads/ad_network_sdk.h"

namespace VariRivove::Ads {

using engine::Log;

void AdmodAdvertisement::OnAwake() {
    SingletonBindAlive::OnAwake();
    relay_ = MainThreadRelay<AdmodAdvertisement>::Make(*this);
    adsData = engine::Resources::Load<AdsData>("AdmodData");
    if (!adsData) adsData = std::make_shared<AdsData>();
    ActivateAdmob();
}

void AdmodAdvertisement::OnQuit() {
    CheckDay::SaveData();
}

void AdmodAdvertisement::OnDestroy() {
    if (relay_) relay_->Detach();
    SingletonBindAlive::OnDestroy();
}

void AdmodAdvertisement::ActivateAdmob() {
    // A second start would reload the daily count over the unsaved one.
    if (activated_ || !relay_) return;
    activated_ = true;
    plugins::AdNetworkSdk& sdk = plugins::AdNetworkSdk::Current();
    if (adsData->isTest) {
        const auto& test = sdk.testIdentifiers();
        admob_app_id = test.app;
        admob_Banner_id = test.banner;
        admob_Interstitial_id = test.interstitial;
        admob_Reward_id = test.rewarded;
        Log::Info("[Game: Ads Adsmob] Key Test");
    } else {
        admob_app_id = adsData->idAndroid;
        admob_Banner_id = adsData->banner.idAndroid;
        admob_Interstitial_id = adsData->interstitial.idAndroid;
        admob_Reward_id = adsData->videoReward.idAndroid;
        Log::Info("[Game: Ads Adsmob] admob_app_id" + admob_app_id);
        Log::Info("[Game: Ads Adsmob] admob_Banner_id" + admob_Banner_id);
        Log::Info("[Game: Ads Adsmob] admob_Interstitial_id" + admob_Interstitial_id);
        Log::Info("[Game: Ads Adsmob] admob_Reward_id" + admob_Reward_id);
    }
    sdk.Initialize(relay_->Wrap([](AdmodAdvertisement&) {}));
    if (adsData->interstitial.enble) RequestInterstitial();
    if (adsData->videoReward.enble) RequestRewardBasedVideo();
    CheckDay::LoadData();
}

void AdmodAdvertisement::RequestInterstitial() {
    interstitial = plugins::AdInterstitial::Create(admob_Interstitial_id);
    interstitial->LoadAd(plugins::AdRequest{});
    interstitial->OnAdClosed.Add(relay_->Wrap([](AdmodAdvertisement& a) { a.HandleOnAdLoaded(); }));
}

void AdmodAdvertisement::RequestRewardBasedVideo() {
    rewardedAd = plugins::AdRewardedVideo::Create(admob_Reward_id);
    const void* ad = rewardedAd.get();
    rewardedLoading_ = ad;
    rewardedAd->LoadAd(plugins::AdRequest{});
    // A late answer to an older request must not mark the current one answered.
    auto answered = [ad](AdmodAdvertisement& a) {
        if (a.rewardedLoading_ == ad) a.rewardedLoading_ = nullptr;
    };
    rewardedAd->OnAdLoaded.Add(relay_->Wrap([answered](AdmodAdvertisement& a) {
        answered(a);
        a.HandleRewardedAdLoaded();
    }));
    rewardedAd->OnAdFailedToLoad.Add(
        relay_->Wrap<std::string>([answered](AdmodAdvertisement& a, const std::string& message) {
            answered(a);
            a.HandleRewardedAdFailedToLoad(message);
        }));
    rewardedAd->OnAdOpening.Add(
        relay_->Wrap([](AdmodAdvertisement& a) { a.HandleRewardedAdOpening(); }));
    rewardedAd->OnAdFailedToShow.Add(
        relay_->Wrap<std::string>([](AdmodAdvertisement& a, const std::string& message) {
            a.HandleRewardedAdFailedToShow(message);
        }));
    rewardedAd->OnUserEarnedReward.Add(
        relay_->Wrap([](AdmodAdvertisement& a) { a.HandleUserEarnedReward(); }));
    rewardedAd->OnAdClosed.Add(
        relay_->Wrap([](AdmodAdvertisement& a) { a.HandleRewardedAdClosed(); }));
}

bool AdmodAdvertisement::RewardedVideoLoadedOrLoading() const {
    return rewardedAd && (rewardedAd->IsLoaded() || rewardedLoading_ == rewardedAd.get());
}

void AdmodAdvertisement::ShowBanner(plugins::AdPosition position) {
    if (bannerView) bannerView->Destroy();
    bannerView = plugins::AdBannerView::Create(admob_Banner_id, plugins::AdSize::Banner, position);
    bannerView->LoadAd(plugins::AdRequest{});
}

void AdmodAdvertisement::RemoveBanner() {
    if (bannerView) bannerView->Destroy();
}

bool AdmodAdvertisement::checkHasVideo() {
    // Asking again while the last request is on its way would throw that load
    // away: a player tapping "watch" twice would never get a video.
    if (!RewardedVideoLoadedOrLoading()) RequestRewardBasedVideo();
    return rewardedAd->IsLoaded();
}

bool AdmodAdvertisement::checkHasInterstitial() {
    if (!interstitial || !interstitial->IsLoaded()) RequestInterstitial();
    return interstitial->IsLoaded();
}

bool AdmodAdvertisement::CheckLimitVideo() {
    Log::Info(fmt::format("video in day = {}    limitvideo = {}", CheckDay::NumInDay,
                          adsData->limitVideoReward));
    return CheckDay::NumInDay < adsData->limitVideoReward;
}

void AdmodAdvertisement::ShowVideoReward(std::function<void()> complete) {
    if (!rewardedAd || !rewardedAd->IsLoaded()) return;
    completeVideoReward = std::move(complete);
    rewardedAd->Show();
}

void AdmodAdvertisement::ShowInterstitial(std::function<void()> closeAction) {
    if (!interstitial || !interstitial->IsLoaded()) return;
    closeInterstial = std::move(closeAction);
    interstitial->Show();
}

void AdmodAdvertisement::HandleOnAdLoaded() {
    Log::Info("HandleAdLoaded event received");
    RequestInterstitial();
    // A copy: the callback may start the next ad, which replaces the field.
    if (auto done = closeInterstial) done();
}

void AdmodAdvertisement::HandleRewardedAdLoaded() {
    Log::Info("HandleRewardedAdLoaded event received");
}

void AdmodAdvertisement::HandleRewardedAdFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdmodAdvertisement::HandleRewardedAdOpening() {
    Log::Info("HandleRewardedAdOpening event received");
}

void AdmodAdvertisement::HandleRewardedAdFailedToShow(const std::string& message) {
    Log::Info("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdmodAdvertisement::HandleRewardedAdClosed() {
    Log::Info("HandleRewardedAdClosed event received");
    // A video loaded (or asked for) while this one played is kept.
    if (!RewardedVideoLoadedOrLoading()) RequestRewardBasedVideo();
}

void AdmodAdvertisement::HandleUserEarnedReward() {
    CheckDay::NumInDay = SaturatingAdd(CheckDay::NumInDay, 1);
    if (auto complete = completeVideoReward) complete();
}

}  // namespace VariRivove::Ads
