// AdsData: the first ad network's settings asset ("AdmodData" in data/ads/).
//
// Identifiers are the designer's values; with isTest set the adapter uses
// the network's published test identifiers instead (they live in the
// network's own configuration, data/ads/AdNetworkSdk.json).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/ads/ads_infor.h"

namespace VariRivove::Ads {

struct AdsData {
    static constexpr const char* kResourceFolder = "ads";

    bool isTest = false;
    // The application's identifier at the network.
    std::string idAndroid;
    std::string idIos;
    AdsInfor banner;
    AdsInfor interstitial;
    // Kept with the asset; the daily-limit query does not consult it.
    bool limitVideoEnable = false;
    // Completed rewarded videos allowed per day.
    int32_t limitVideoReward = 0;
    AdsInfor videoReward;

    // Strict: unknown keys, wrong types and a negative limit are errors naming
    // the field; absent fields keep the values of a new asset.
    static std::shared_ptr<AdsData> FromJson(const nlohmann::json& j, std::string& error);
};

}  // namespace VariRivove::Ads
