// AdsInfor: one ad unit of the first ad network, a record inside AdsData.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace VariRivove::Ads {

struct AdsInfor {
    // The unit is in use: its first ad is requested when the adapter starts.
    bool enble = false;
    std::string idAndroid;
    // Kept with the asset for the other mobile platform; this build reads idAndroid.
    std::string idIos;

    // Reads the record at `where` of a settings file; false with `error` set on
    // a fault (unknown key, wrong type). Absent fields keep their defaults.
    static bool FromJson(const nlohmann::json& j, std::string_view where, AdsInfor& out,
                         std::string& error);
};

}  // namespace VariRivove::Ads
