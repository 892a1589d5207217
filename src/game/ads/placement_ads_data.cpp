#include "game/ads/placement_ads_data.h"

#include "game/scenes/json_fields.h"

namespace VariRivove::Ads {

std::shared_ptr<PlacementAdsData> PlacementAdsData::FromJson(const nlohmann::json& j,
                                                             std::string& error) {
    auto d = std::make_shared<PlacementAdsData>();
    const bool ok =
        JsonFields::Object(j, "",
                           {"idAndroid", "idIos", "placementBanner", "placementVideo",
                            "placementVideoReward"},
                           error) &&
        JsonFields::String(j, "idAndroid", "", false, d->idAndroid, error) &&
        JsonFields::String(j, "idIos", "", false, d->idIos, error) &&
        JsonFields::String(j, "placementBanner", "", false, d->placementBanner, error) &&
        JsonFields::String(j, "placementVideo", "", false, d->placementVideo, error) &&
        JsonFields::String(j, "placementVideoReward", "", false, d->placementVideoReward, error);
    return ok ? d : nullptr;
}

}  // namespace VariRivove::Ads
