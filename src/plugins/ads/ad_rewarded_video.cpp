// One rewarded video: the fill is drawn on the main thread when the load is
// asked for, and the answer (loaded or failed) is raised on the worker after
// the load delay. A show opens the overlay; its end raises the reward (when
// watched to the end) and then OnAdClosed, in the order the real network
// uses.
#include "plugins/ads/ad_rewarded_video.h"

#include "plugins/ads/ad_network_sdk.h"

namespace plugins {

std::shared_ptr<AdRewardedVideo> AdRewardedVideo::Create(std::string adUnitId) {
    return std::make_shared<AdRewardedVideo>(AdNetworkSdk::Current(), std::move(adUnitId));
}

AdRewardedVideo::AdRewardedVideo(AdNetworkSdk& sdk, std::string adUnitId)
    : sdk_(&sdk), adUnitId_(std::move(adUnitId)) {}

void AdRewardedVideo::LoadAd(const AdRequest& /*request*/) {
    if (requested_) return;
    requested_ = true;
    auto self = shared_from_this();
    const float delay = sdk_->config().loadSeconds;
    if (adUnitId_.empty()) {
        sdk_->ScheduleOnWorker(
            delay, [self] { self->OnAdFailedToLoad.Raise("Invalid ad unit identifier"); });
        return;
    }
    const bool filled = sdk_->DrawFill();
    sdk_->ScheduleOnWorker(delay, [self, filled] {
        if (filled) {
            self->loaded_.store(true);
            self->OnAdLoaded.Raise();
        } else {
            self->OnAdFailedToLoad.Raise("No fill");
        }
    });
}

void AdRewardedVideo::Show() {
    auto self = shared_from_this();
    auto failed = [this, self](const char* message) {
        sdk_->ScheduleOnWorker(
            0.f, [self, text = std::string(message)] { self->OnAdFailedToShow.Raise(text); });
    };
    if (!IsLoaded()) return failed("The ad is not loaded");
    if (sdk_->isShowing()) return failed("Another ad is on screen");
    loaded_.store(false);
    if (sdk_->config().failToShow) return failed("The ad could not be played");
    sdk_->ScheduleOnWorker(0.f, [self] { self->OnAdOpening.Raise(); });
    AdNetworkSdk* sdk = sdk_;
    sdk_->OpenVideo("Rewarded video", sdk_->config().rewardedSeconds, [sdk, self](bool watched) {
        sdk->ScheduleOnWorker(0.f, [self, watched] {
            if (watched) self->OnUserEarnedReward.Raise();
            self->OnAdClosed.Raise();
        });
    });
}

}  // namespace plugins
