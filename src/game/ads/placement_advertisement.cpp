// The placement network's adapter at work: a show is asked for only when the
// placement is ready (otherwise the caller hears nothing, as the facade then
// tries the other network), and its result comes back through the relay on
// the main thread. Only a finished rewarded video counts towards the day's
// videos and runs the caller's reward; a full-screen ad's callback runs
// unless the ad failed.
#include "game/ads/placement_advertisement.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/ads/check_day.h"
#include "game/core/game_data.h"
#include "plugins/ads/ad_placement_sdk.h"

namespace VariRivove::Ads {

using engine::Log;
using plugins::AdShowResult;

void PlacementAdvertisement::OnAwake() {
    SingletonBindAlive::OnAwake();
    relay_ = MainThreadRelay<PlacementAdvertisement>::Make(*this);
    adsData = engine::Resources::Load<PlacementAdsData>("PlacementAdsData");
    if (!adsData) adsData = std::make_shared<PlacementAdsData>();
    id = adsData->idAndroid;
    plugins::AdPlacementSdk::Current().Initialize(id);
    Log::Info("[Game: Ads Placement] id " + id);
}

void PlacementAdvertisement::OnDestroy() {
    if (relay_) relay_->Detach();
    SingletonBindAlive::OnDestroy();
}

bool PlacementAdvertisement::CheckReady(const std::string& placement) {
    plugins::AdPlacementSdk& sdk = plugins::AdPlacementSdk::Current();
    if (!sdk.IsInitialized()) sdk.Initialize(id);
    return sdk.IsReady(placement);
}

bool PlacementAdvertisement::CheckHasVideoReward() {
    return CheckReady(adsData->placementVideoReward);
}

bool PlacementAdvertisement::CheckHasInterstitial() {
    return CheckReady(adsData->placementVideo);
}

bool PlacementAdvertisement::ReadyToShow(const std::string& placement) {
    if (plugins::AdPlacementSdk::Current().IsReady(placement)) return true;
    Log::Info(fmt::format("Ads not ready for placement '{0}'", placement));
    return false;
}

void PlacementAdvertisement::ShowVideoReward(std::function<void()> completeAction) {
    rewardCompleteAction = std::move(completeAction);
    const std::string& placement = adsData->placementVideoReward;
    if (!relay_ || !ReadyToShow(placement)) return;
    plugins::AdShowOptions options;
    options.resultCallback = relay_->Wrap<AdShowResult>(
        [](PlacementAdvertisement& a, AdShowResult r) { a.HandleRewardedResult(r); });
    plugins::AdPlacementSdk::Current().Show(placement, std::move(options));
}

void PlacementAdvertisement::ShowInterstitial(std::function<void()> completeAction) {
    callBackInterstitial = std::move(completeAction);
    const std::string& placement = adsData->placementVideo;
    if (!relay_ || !ReadyToShow(placement)) return;
    plugins::AdShowOptions options;
    options.resultCallback = relay_->Wrap<AdShowResult>(
        [](PlacementAdvertisement& a, AdShowResult r) { a.HandleInterstitialResult(r); });
    plugins::AdPlacementSdk::Current().Show(placement, std::move(options));
}

void PlacementAdvertisement::HandleRewardedResult(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            return;
        case AdShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            return;
        case AdShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            CheckDay::NumInDay = SaturatingAdd(CheckDay::NumInDay, 1);
            // A copy: the callback may start the next video, which replaces the field.
            if (auto complete = rewardCompleteAction) complete();
            return;
    }
}

void PlacementAdvertisement::HandleInterstitialResult(AdShowResult result) {
    switch (result) {
        case AdShowResult::Failed:
            Log::Error("The ad failed to be shown.");
            return;
        case AdShowResult::Skipped:
            Log::Info("The ad was skipped before reaching the end.");
            break;
        case AdShowResult::Finished:
            Log::Info("The ad was successfully shown.");
            break;
    }
    if (auto done = callBackInterstitial) done();
}

}  // namespace VariRivove::Ads
