// Ad services for a test scene that places the two ad adapters: both simulated
// networks start in 0.1 s and answer a load in 0.2 s, filling `fill` percent
// of them, and a rewarded video lasts 2 s. With them come the popups (the
// no-video notice needs its template) and the adapters' settings assets, so
// the adapters find everything the game's data would hand them.
#pragma once

#include <memory>

#include "engine/core/resources.h"
#include "engine/platform/ad_network_sdk.h"
#include "engine/platform/ad_placement_sdk.h"
#include "engine/platform/ad_sdk_config.h"
#include "game/ads/ads_data.h"
#include "game/ads/check_day.h"
#include "game/ads/placement_ads_data.h"
#include "game/ui/popup_templates.h"

namespace ad_test {

inline engine::AdSdkConfig QuickNetwork(int fill) {
    engine::AdSdkConfig c;
    c.initializeSeconds = 0.1f;
    c.loadSeconds = 0.2f;
    c.fillRatePercent = fill;
    c.retrySeconds = 30.f;
    c.rewardedSeconds = 2.f;
    c.placements = {{"video", 1.f}, {"rewardedVideo", 2.f}};
    return c;
}

// Registers it all in the current world: call once the test's world exists
// and before the adapters are created.
inline void AddQuickAds(int fill) {
    VariRivove::UI::PopupTemplates::Register();
    engine::Resources::Add<engine::AdSdkConfig>(
        engine::AdNetworkSdk::kConfigName,
        std::make_shared<engine::AdSdkConfig>(QuickNetwork(fill)));
    engine::Resources::Add<engine::AdSdkConfig>(
        engine::AdPlacementSdk::kConfigName,
        std::make_shared<engine::AdSdkConfig>(QuickNetwork(fill)));
    VariRivove::Ads::AdsData admob;
    admob.idAndroid = "app-1";
    admob.videoReward = {true, "unit-rewarded", ""};
    engine::Resources::Add<VariRivove::Ads::AdsData>(
        "AdmodData", std::make_shared<VariRivove::Ads::AdsData>(admob));
    VariRivove::Ads::PlacementAdsData placement;
    placement.idAndroid = "game-7";
    engine::Resources::Add<VariRivove::Ads::PlacementAdsData>(
        "PlacementAdsData", std::make_shared<VariRivove::Ads::PlacementAdsData>(placement));
}

// The day's count of watched videos belongs to the process, not to a world:
// without this a video watched in one test would count against the next.
// Hold it as a member declared after the fixture's world, so the count is
// cleared once the world exists and again before it ends.
struct FreshVideoCount {
    FreshVideoCount() { VariRivove::Ads::CheckDay::NumInDay = 0; }
    ~FreshVideoCount() { VariRivove::Ads::CheckDay::NumInDay = 0; }
    FreshVideoCount(const FreshVideoCount&) = delete;
    FreshVideoCount& operator=(const FreshVideoCount&) = delete;
};

}  // namespace ad_test
