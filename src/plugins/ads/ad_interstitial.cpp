// One full-screen ad: the fill is drawn when the load is asked for (main
// thread, seeded), the "loaded" flag is set on the worker after the load
// delay, and a show opens the network's video overlay and raises OnAdClosed
// on the worker when it ends. The flag is atomic: IsLoaded is read on the
// main thread while the worker sets it.
#include "plugins/ads/ad_interstitial.h"

#include "engine/core/log.h"
#include "plugins/ads/ad_network_sdk.h"

namespace plugins {

std::shared_ptr<AdInterstitial> AdInterstitial::Create(std::string adUnitId) {
    return std::make_shared<AdInterstitial>(AdNetworkSdk::Current(), std::move(adUnitId));
}

AdInterstitial::AdInterstitial(AdNetworkSdk& sdk, std::string adUnitId)
    : sdk_(&sdk), adUnitId_(std::move(adUnitId)) {}

void AdInterstitial::LoadAd(const AdRequest& /*request*/) {
    if (requested_ || adUnitId_.empty()) return;
    requested_ = true;
    const bool filled = sdk_->DrawFill();
    if (!filled) return;
    auto self = shared_from_this();
    sdk_->ScheduleOnWorker(sdk_->config().loadSeconds, [self] { self->loaded_.store(true); });
}

void AdInterstitial::Show() {
    if (!IsLoaded()) {
        engine::Log::Warning("Ad network: a full-screen ad was shown before it had loaded");
        return;
    }
    if (sdk_->isShowing()) {
        engine::Log::Warning(
            "Ad network: a full-screen ad cannot be shown while another ad is on screen");
        return;
    }
    loaded_.store(false);
    if (sdk_->config().failToShow) {
        engine::Log::Warning("Ad network: the full-screen ad could not be played");
        return;
    }
    auto self = shared_from_this();
    AdNetworkSdk* sdk = sdk_;
    sdk_->OpenVideo("Advertisement", sdk_->config().interstitialSeconds, [sdk, self](bool) {
        sdk->ScheduleOnWorker(0.f, [self] { self->OnAdClosed.Raise(); });
    });
}

}  // namespace plugins
