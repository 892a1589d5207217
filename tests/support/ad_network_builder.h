// How a simulated ad network behaves in a test, from one place. Every suite
// that puts the networks to work (their own tests, the game's adapters, the
// screens that offer videos) starts from the same quick network and says
// only what it needs different:
//
//     AdNetworkBuilder().Fill(0).Register(plugins::AdPlacementSdk::kConfigName);
//     auto config = AdNetworkBuilder().LoadSeconds(0.2f).RetrySeconds(30.f).Build();
//
// The quick network starts in 0.1 s, answers a load in 0.5 s and fills every
// request; a placement that found nothing asks again 1 s later; a rewarded
// video lasts 2 s, a full-screen ad 1 s; the placements "video" (1 s) and
// "rewardedVideo" (2 s) exist, and the test identifiers are "test-app",
// "test-banner", "test-full" and "test-rewarded".
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/resources.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_sdk_config.h"

namespace test_support {

class AdNetworkBuilder {
  public:
    AdNetworkBuilder() {
        config_.initializeSeconds = 0.1f;
        config_.loadSeconds = 0.5f;
        config_.fillRatePercent = 100;
        config_.retrySeconds = 1.f;
        config_.rewardedSeconds = 2.f;
        config_.interstitialSeconds = 1.f;
        config_.testIdentifiers = {"test-app", "test-banner", "test-full", "test-rewarded"};
        config_.placements = {{"video", 1.f}, {"rewardedVideo", 2.f}};
    }

    AdNetworkBuilder& Fill(int percent) {
        config_.fillRatePercent = percent;
        return *this;
    }
    AdNetworkBuilder& LoadSeconds(float seconds) {
        config_.loadSeconds = seconds;
        return *this;
    }
    AdNetworkBuilder& RetrySeconds(float seconds) {
        config_.retrySeconds = seconds;
        return *this;
    }
    AdNetworkBuilder& RewardedSeconds(float seconds) {
        config_.rewardedSeconds = seconds;
        return *this;
    }
    AdNetworkBuilder& FailToShow(bool fail = true) {
        config_.failToShow = fail;
        return *this;
    }

    plugins::AdSdkConfig Build() const { return config_; }

    // Makes it the configuration asset `configName` of the current world, which
    // the network of that name reads when it is made.
    const AdNetworkBuilder& Register(std::string_view configName) const {
        engine::Resources::Add<plugins::AdSdkConfig>(
            std::string(configName), std::make_shared<plugins::AdSdkConfig>(config_));
        return *this;
    }
    // Both simulated networks behave alike.
    const AdNetworkBuilder& RegisterBoth() const {
        Register(plugins::AdNetworkSdk::kConfigName);
        return Register(plugins::AdPlacementSdk::kConfigName);
    }

  private:
    plugins::AdSdkConfig config_;
};

}  // namespace test_support
