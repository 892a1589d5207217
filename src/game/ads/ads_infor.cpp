/*
 * Reads one ad unit's fields straight into the caller's record, up to the first fault.
 */
#include "game/ads/ads_infor.h"

#include "game/scenes/json_fields.h"

namespace VariRivove::Ads {

// Network identifiers and placement names are short codes.
constexpr size_t kMaxId = 200;

bool AdsInfor::FromJson(const nlohmann::json& j, std::string_view where, AdsInfor& out,
                        std::string& error) {
    // On false `out` may be partly filled: a bad idIos leaves enble already set. AdsData::FromJson
    // then drops the whole object.
    return JsonFields::Object(j, where, {"enble", "idAndroid", "idIos"}, error) &&
           JsonFields::Bool(j, "enble", where, false, out.enble, error) &&
           JsonFields::String(j, "idAndroid", where, false, out.idAndroid, error, kMaxId) &&
           JsonFields::String(j, "idIos", where, false, out.idIos, error, kMaxId);
}

}  // namespace VariRivove::Ads
