// Ad services for a test scene that places the two ad adapters: both simulated
// networks are the tests' quick one (support/ad_network_builder.h) answering a
// load in 0.2 s, filling `fill` percent of them and asking again only after
// 30 s, so a test sees exactly the loads it causes. With them come the popups (the
// no-video notice needs its template) and the adapters' settings assets, so
// the adapters find everything the game's data would hand them.
#pragma once

#include <memory>

#include "engine/core/resources.h"
#include "game/ads/ads_data.h"
#include "game/ads/check_day.h"
#include "game/ads/placement_ads_data.h"
#include "game/ui/popup_templates.h"
#include "support/ad_network_builder.h"

namespace ad_test {

// Registers it all in the current world: call once the test's world exists
// and before the adapters are created.
inline void AddQuickAds(int fill) {
    VariRivove::UI::PopupTemplates::Register();
    test_support::AdNetworkBuilder().Fill(fill).LoadSeconds(0.2f).RetrySeconds(30.f).RegisterBoth();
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
