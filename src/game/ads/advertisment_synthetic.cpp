// The facade's order of asking: the preferred network first, then the other,
// each through a small helper that checks the adapter is there and has an ad
// ready before showing it. Whatever network shows the ad is the answer.
#include "game/ads/advertisment_synthetic.h"

#include "game/ads/admod_advertisement.h"
#include "game/ads/placement_advertisement.h"

namespace VariRivove::Ads {
namespace {

// A missing adapter is a scene set-up error: the lookup has logged it, and the
// network counts as having nothing to show.
bool AdmobShowsVideo(const std::function<void()>& actionComplete) {
    AdmodAdvertisement* admob = AdmodAdvertisement::Instance();
    if (!admob || !admob->checkHasVideo()) return false;
    admob->ShowVideoReward(actionComplete);
    return true;
}

bool PlacementShowsVideo(const std::function<void()>& actionComplete) {
    PlacementAdvertisement* placement = PlacementAdvertisement::Instance();
    if (!placement || !placement->CheckHasVideoReward()) return false;
    placement->ShowVideoReward(actionComplete);
    return true;
}

bool AdmobShowsInterstitial(const std::function<void()>& actionComplete) {
    AdmodAdvertisement* admob = AdmodAdvertisement::Instance();
    if (!admob || !admob->checkHasInterstitial()) return false;
    admob->ShowInterstitial(actionComplete);
    return true;
}

bool PlacementShowsInterstitial(const std::function<void()>& actionComplete) {
    PlacementAdvertisement* placement = PlacementAdvertisement::Instance();
    if (!placement || !placement->CheckHasInterstitial()) return false;
    placement->ShowInterstitial(actionComplete);
    return true;
}

}  // namespace

TypeAds AdvertismentSynthetic::ShowVideoReward(TypeAds typeAds,
                                               std::function<void()> actionComplete,
                                               std::function<void()> adsNotAvailable) {
    if (typeAds == TypeAds::PlacementAds) {
        if (PlacementShowsVideo(actionComplete)) return TypeAds::PlacementAds;
        if (AdmobShowsVideo(actionComplete)) return TypeAds::Admob;
    } else if (typeAds == TypeAds::Admob) {
        if (AdmobShowsVideo(actionComplete)) return TypeAds::Admob;
        if (PlacementShowsVideo(actionComplete)) return TypeAds::PlacementAds;
    }
    if (adsNotAvailable) adsNotAvailable();
    return TypeAds::Null;
}

TypeAds AdvertismentSynthetic::ShowInterstitial(TypeAds typeAds,
                                                std::function<void()> actionComplete) {
    if (typeAds == TypeAds::PlacementAds) {
        if (PlacementShowsInterstitial(actionComplete)) return TypeAds::PlacementAds;
        if (AdmobShowsInterstitial(actionComplete)) return TypeAds::Admob;
    } else if (typeAds == TypeAds::Admob) {
        if (AdmobShowsInterstitial(actionComplete)) return TypeAds::Admob;
        if (PlacementShowsInterstitial(actionComplete)) return TypeAds::PlacementAds;
    }
    if (actionComplete) actionComplete();
    return TypeAds::Null;
}

bool AdvertismentSynthetic::CheckHasVideoOnDay() {
    AdmodAdvertisement* admob = AdmodAdvertisement::Instance();
    return admob && admob->CheckLimitVideo();
}

bool AdvertismentSynthetic::CheckHasVideo() {
    if (AdmodAdvertisement* admob = AdmodAdvertisement::Instance(); admob && admob->checkHasVideo())
        return true;
    PlacementAdvertisement* placement = PlacementAdvertisement::Instance();
    return placement && placement->CheckHasVideoReward();
}

}  // namespace VariRivove::Ads
