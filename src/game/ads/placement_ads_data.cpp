/*
 * Reads the network's settings from JSON: the key check runs first, then each text goes into a
 * fresh object, and the first failure ends the chain.
 */
#include "game/ads/placement_ads_data.h"

#include "game/scenes/json_fields.h"

namespace VariRivove::Ads {

// Network identifiers and placement names are short codes.
constexpr size_t kMaxId = 200;

std::shared_ptr<PlacementAdsData> PlacementAdsData::FromJson(const nlohmann::json& j,
                                                             std::string& error) {
    // The member initialisers supply the defaults: if only "placementVideo" is given,
    // placementBanner stays "myBanner".
    auto d = std::make_shared<PlacementAdsData>();
    const bool ok =
        JsonFields::Object(
            j, "",
            {"idAndroid", "idIos", "placementBanner", "placementVideo", "placementVideoReward"},
            error) &&
        JsonFields::String(j, "idAndroid", "", false, d->idAndroid, error, kMaxId) &&
        JsonFields::String(j, "idIos", "", false, d->idIos, error, kMaxId) &&
        JsonFields::String(j, "placementBanner", "", false, d->placementBanner, error, kMaxId) &&
        JsonFields::String(j, "placementVideo", "", false, d->placementVideo, error, kMaxId) &&
        JsonFields::String(j, "placementVideoReward", "", false, d->placementVideoReward, error,
                           kMaxId);
    // A partly filled object never gets out: if the third text fails, the two already read are
    // dropped with it.
    return ok ? d : nullptr;
}

}  // namespace VariRivove::Ads
