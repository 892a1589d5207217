/*
 * Builds a fresh AdsData from the settings JSON in one chain of checks that ends at the first
 * fault, leaving each nested ad unit to AdsInfor::FromJson. The caller gets a fully read object or
 * null, never a half-filled one.
 */
#include "game/ads/ads_data.h"

#include "game/scenes/json_fields.h"

namespace VariRivove::Ads {

// Network identifiers and placement names are short codes.
constexpr size_t kMaxId = 200;

std::shared_ptr<AdsData> AdsData::FromJson(const nlohmann::json& j, std::string& error) {
    auto d = std::make_shared<AdsData>();
    // Starts from the new asset's value, so an absent limitVideoReward comes out as 0.
    int limit = d->limitVideoReward;
    // A missing record passes and leaves `out` at its defaults. A present one gets its key as
    // `where`, so a fault can be placed in "banner", for example.
    auto record = [&](const char* key, AdsInfor& out) {
        auto it = j.find(key);
        return it == j.end() || AdsInfor::FromJson(*it, key, out, error);
    };
    const bool ok =
        JsonFields::Object(j, "",
                           {"isTest", "idAndroid", "idIos", "banner", "interstitial",
                            "limitVideoEnable", "limitVideoReward", "videoReward"},
                           error) &&
        JsonFields::Bool(j, "isTest", "", false, d->isTest, error) &&
        JsonFields::String(j, "idAndroid", "", false, d->idAndroid, error, kMaxId) &&
        JsonFields::String(j, "idIos", "", false, d->idIos, error, kMaxId) &&
        record("banner", d->banner) && record("interstitial", d->interstitial) &&
        JsonFields::Bool(j, "limitVideoEnable", "", false, d->limitVideoEnable, error) &&
        JsonFields::Int(j, "limitVideoReward", "", false, limit, error, 0, 1000) &&
        record("videoReward", d->videoReward);
    if (!ok) return nullptr;
    if (limit < 0) {
        error = "limitVideoReward: " + std::to_string(limit) + " is below 0";
        return nullptr;
    }
    d->limitVideoReward = limit;
    return d;
}

}  // namespace VariRivove::Ads
