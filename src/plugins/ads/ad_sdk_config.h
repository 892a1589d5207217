// AdSdkConfig: how a simulated ad network behaves on this machine.
//
// Neither ad network exists on a desktop or in a browser tab, so each SDK is a
// stand-in that acts like a remote service: requests answer after a delay,
// some of them find no ad (the fill rate), and a shown ad is a full-screen
// "video" with a countdown. All of that is data (data/ads/<name>.json), so the
// designer can make ads rare, slow or broken without touching code, and tests
// can make them instant and certain.
//
// Fields that a network does not use are ignored by it: the first network
// reads the rewarded/interstitial lengths and its published test identifiers,
// the placement network its list of placements and the retry delay.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace plugins {

// The identifiers a network publishes for development builds. They are data
// like every other identifier: nothing here is a secret.
struct AdSdkTestIdentifiers {
    std::string app;
    std::string banner;
    std::string interstitial;
    std::string rewarded;
};

// One placement as the placement network's dashboard knows it.
struct AdSdkPlacement {
    std::string name;
    float videoSeconds = 15.f;
};

struct AdSdkConfig {
    static constexpr const char* kResourceFolder = "ads";

    // Time from Initialize to "initialized".
    float initializeSeconds = 0.5f;
    // Time from a load request to its answer (loaded, or no fill).
    float loadSeconds = 2.f;
    // Share of load requests that find an ad, 0..100.
    int fillRatePercent = 100;
    // Placement network: a placement that found no ad asks again this long later.
    float retrySeconds = 10.f;
    // First network: the countdowns of its two kinds of video.
    float rewardedSeconds = 15.f;
    float interstitialSeconds = 5.f;
    // Every show fails (the network reports it) instead of putting a video up.
    bool failToShow = false;
    // Above every game canvas.
    int overlaySortOrder = 30000;
    AdSdkTestIdentifiers testIdentifiers;
    std::vector<AdSdkPlacement> placements;

    // A placement by name, or nullptr.
    const AdSdkPlacement* FindPlacement(std::string_view name) const;

    // Strict: unknown keys, wrong types and values out of range are errors
    // naming the field. Absent fields keep the defaults above.
    static std::shared_ptr<AdSdkConfig> FromJson(const nlohmann::json& j, std::string& error);
    // The named asset through the resources; the defaults when it is missing or
    // broken (the resources have then logged which file and why).
    static AdSdkConfig LoadOrDefault(std::string_view name);
};

}  // namespace plugins
