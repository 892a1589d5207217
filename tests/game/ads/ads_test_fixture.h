// A world with both ad adapters in place, on the tests' quick networks
// (support/ad_network_builder.h: loads answered in 0.5 s, rewarded videos of
// 2 s, full-screen ads of 1 s) that fill certainly unless a test says
// otherwise, and a clock the test sets.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/ads_data.h"
#include "game/ads/check_day.h"
#include "game/ads/placement_ads_data.h"
#include "game/ads/placement_advertisement.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "support/ad_network_builder.h"

namespace ads_test {

using namespace VariRivove::Ads;

// A local wall-clock time (the day text follows the local calendar).
inline std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour,
                                                       int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

inline AdsData AdmobSettings() {
    AdsData d;
    d.idAndroid = "app-1";
    d.banner = {true, "unit-banner", "ios-banner"};
    d.interstitial = {true, "unit-full", "ios-full"};
    d.limitVideoEnable = true;
    d.limitVideoReward = 3;
    d.videoReward = {true, "unit-rewarded", "ios-rewarded"};
    return d;
}

inline PlacementAdsData PlacementSettings() {
    PlacementAdsData d;
    d.idAndroid = "game-7";
    return d;
}

struct Stage {
    int admobFill = 100;
    int placementFill = 100;
    bool placeAdmob = true;
    bool placePlacement = true;
    AdsData admob = AdmobSettings();
    PlacementAdsData placement = PlacementSettings();
    engine::WorldOptions world = {};
};

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        CheckDay::NumInDay = 0;
        today = LocalTime(2024, 5, 17, 12);
        CheckDay::SetClock([this] { return today; });
    }
    void TearDown() override {
        world.reset();
        CheckDay::SetClock({});
        CheckDay::NumInDay = 0;
    }

    // A fresh world with the adapters of `stage` (the previous world ends first).
    void Build(Stage stage = {}) {
        world.reset();
        admob = nullptr;
        placement = nullptr;
        world = std::make_unique<engine::World>(stage.world);
        test_support::AdNetworkBuilder()
            .Fill(stage.admobFill)
            .Register(plugins::AdNetworkSdk::kConfigName);
        test_support::AdNetworkBuilder()
            .Fill(stage.placementFill)
            .Register(plugins::AdPlacementSdk::kConfigName);
        engine::Resources::Add<AdsData>("AdmodData", std::make_shared<AdsData>(stage.admob));
        engine::Resources::Add<PlacementAdsData>(
            "PlacementAdsData", std::make_shared<PlacementAdsData>(stage.placement));
        if (stage.placeAdmob)
            admob = &world->CreateObject("Admob").AddComponent<AdmodAdvertisement>();
        if (stage.placePlacement)
            placement = &world->CreateObject("Placement").AddComponent<PlacementAdvertisement>();
    }

    plugins::AdNetworkSdk& admobSdk() { return plugins::AdNetworkSdk::Current(); }
    plugins::AdPlacementSdk& placementSdk() { return plugins::AdPlacementSdk::Current(); }

    // Start-up and the first loads answered and handed to the game.
    void Settle() { world->RunFor(0.7f); }
    // Past the end of a 2 s rewarded video, and its report handed to the game.
    void WatchToEnd() { world->RunFor(2.2f); }
    // Taps the close control of whichever network's video is on screen.
    void TapClose() {
        plugins::AdVideoOverlay* overlay = admobSdk().showing();
        if (!overlay) overlay = placementSdk().showing();
        ASSERT_NE(overlay, nullptr) << "no video on screen";
        auto* rect = overlay->closeButton()->gameObject().GetComponent<engine::RectTransform>();
        world->Service<engine::EventSystem>().TapCenterOf(*rect);
        world->RunFor(0.1f);
    }
    bool VideoOnScreen() { return admobSdk().isShowing() || placementSdk().isShowing(); }

    std::chrono::system_clock::time_point today;
    std::unique_ptr<engine::World> world;
    AdmodAdvertisement* admob = nullptr;
    PlacementAdvertisement* placement = nullptr;
};

}  // namespace ads_test
