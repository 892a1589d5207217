// AdvertismentSynthetic: the one door game code uses for ads.
//
// A request names the network it prefers; the facade tries that one first
// and the other second, and answers with the network that shows the ad, or
// Null. No adapter is ever touched for a Null request.
//
// Rewarded videos (ShowVideoReward):
//   - actionComplete runs once, in a later frame, when the network reports the
//     reward earned (watched to the end). Not when the video is skipped, fails
//     to play or is closed early: then nothing runs.
//   - adsNotAvailable (may be empty) runs at once, before ShowVideoReward
//     returns, when no network had a video ready; actionComplete then never runs.
//   The callers show "Something is error. Please check it later." from
//   adsNotAvailable.
// Full-screen ads (ShowInterstitial): actionComplete runs when the ad has
// ended (closed, finished or skipped), or at once when no network could show
// one; not when a started ad fails to play.
//
// Each adapter keeps one callback per kind of ad: a new request replaces the
// previous one. Main thread only (button handlers); every callback runs on the
// main thread.
#pragma once

#include <functional>

#include "game/ads/type_ads.h"

namespace VariRivove::Ads {

class AdvertismentSynthetic {
  public:
    AdvertismentSynthetic() = delete;

    static TypeAds ShowVideoReward(TypeAds typeAds, std::function<void()> actionComplete,
                                   std::function<void()> adsNotAvailable = {});
    static TypeAds ShowInterstitial(TypeAds typeAds, std::function<void()> actionComplete = {});
    // Fewer completed rewarded videos today than the daily limit.
    static bool CheckHasVideoOnDay();
    // Either network has a rewarded video ready (asking the first network may
    // start a new load there).
    static bool CheckHasVideo();
};

}  // namespace VariRivove::Ads
