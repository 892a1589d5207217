// The placement network keeps one "ready" set of placement names, filled on
// the worker as loads are answered and read on the main thread under a mutex.
// A placement without an ad asks again after retrySeconds; a shown placement
// loads its next ad right away. A show's result reaches the caller's callback
// on the worker thread, as the real network's would.
#include "plugins/ads/ad_placement_sdk.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace plugins {

AdPlacementSdk& AdPlacementSdk::Current() {
    return engine::World::Current().Service<AdPlacementSdk>();
}

void AdPlacementSdk::Initialize(std::string_view gameId) {
    if (initializing_ || IsInitialized()) return;
    if (gameId.empty()) {
        engine::Log::Error(
            "Placement ad network: Initialize needs the game identifier (it is empty)");
        return;
    }
    initializing_ = true;
    const float start = config().initializeSeconds;
    ScheduleOnWorker(start, [this] { initialized_.store(true); });
    for (const auto& placement : config().placements)
        RequestPlacement(placement, start + config().loadSeconds);
}

bool AdPlacementSdk::IsReady(std::string_view placement) const {
    if (!IsInitialized()) return false;
    std::lock_guard lock(mutex_);
    return ready_.find(placement) != ready_.end();
}

void AdPlacementSdk::RequestPlacement(const AdSdkPlacement& placement, float delaySeconds) {
    const bool filled = DrawFill();
    if (filled) {
        ScheduleOnWorker(delaySeconds, [this, name = placement.name] {
            std::lock_guard lock(mutex_);
            ready_.insert(name);
        });
    } else {
        ScheduleOnMain(delaySeconds + config().retrySeconds,
                       [this, placement] { RequestPlacement(placement, config().loadSeconds); });
    }
}

void AdPlacementSdk::Report(const AdShowOptions& options, AdShowResult result) {
    if (!options.resultCallback) return;
    ScheduleOnWorker(0.f, [callback = options.resultCallback, result] { callback(result); });
}

void AdPlacementSdk::Show(std::string_view placement, AdShowOptions options) {
    const AdSdkPlacement* known = config().FindPlacement(placement);
    if (!known || !IsReady(placement) || isShowing()) return Report(options, AdShowResult::Failed);
    const AdSdkPlacement shown = *known;
    {
        std::lock_guard lock(mutex_);
        if (auto it = ready_.find(placement); it != ready_.end()) ready_.erase(it);
    }
    if (config().failToShow) {
        RequestPlacement(shown, config().loadSeconds);
        return Report(options, AdShowResult::Failed);
    }
    OpenVideo("Advertisement", shown.videoSeconds, [this, shown, options](bool watched) {
        Report(options, watched ? AdShowResult::Finished : AdShowResult::Skipped);
        RequestPlacement(shown, config().loadSeconds);
    });
}

}  // namespace plugins
