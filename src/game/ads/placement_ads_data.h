// PlacementAdsData: the placement network's settings asset ("PlacementAdsData"
// in data/ads/). The placement names must match the placements the network
// serves (data/ads/AdPlacementSdk.json).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace VariRivove::Ads {

struct PlacementAdsData {
    static constexpr const char* kResourceFolder = "ads";

    // The game's identifier at the network.
    std::string idAndroid;
    std::string idIos;
    // Kept with the asset; no banner is shown through this network.
    std::string placementBanner = "myBanner";
    // Full-screen ads.
    std::string placementVideo = "video";
    std::string placementVideoReward = "rewardedVideo";

    // Strict: unknown keys and wrong types are errors naming the field; absent
    // fields keep the values of a new asset.
    static std::shared_ptr<PlacementAdsData> FromJson(const nlohmann::json& j, std::string& error);
};

}  // namespace VariRivove::Ads
