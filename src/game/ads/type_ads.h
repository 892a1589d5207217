// TypeAds: the ad networks a request can name, and the one that answered it.
#pragma once

#include <cstdint>

namespace VariRivove::Ads {

enum class TypeAds : int32_t {
    Null = 0,          // no network; as a result: nothing was shown
    Admob = 1,         // the first network (AdmodAdvertisement)
    PlacementAds = 2,  // the placement-based network (PlacementAdvertisement)
};

}  // namespace VariRivove::Ads
