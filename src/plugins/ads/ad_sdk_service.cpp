// The timetable: jobs are kept with their due time on the unscaled clock and
// their order of scheduling. At the end of a frame the jobs that fell due run
// in that order, runs of worker jobs handed over as one batch, main-thread
// jobs in their places between them; what they schedule waits for a later
// frame.
#include "plugins/ads/ad_sdk_service.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "plugins/ads/ad_video_overlay.h"

namespace plugins {

AdSdkService::AdSdkService(engine::World& world, std::string_view configName)
    : WorldService(world), config_(AdSdkConfig::LoadOrDefault(configName)) {}

AdSdkService::~AdSdkService() {
    // The worker goes first: nothing may still be raising events into state
    // that is about to disappear.
    worker_.Stop();
}

bool AdSdkService::DrawFill() {
    return world().random().Range(0, 100) < config_.fillRatePercent;
}

void AdSdkService::Schedule(float delaySeconds, bool onWorker, std::function<void()> job) {
    if (quit_ || !job) return;
    if (!std::isfinite(delaySeconds) || delaySeconds < 0.f) delaySeconds = 0.f;
    pending_.push_back(Pending{world().time().unscaledTime + double(delaySeconds), nextOrder_++,
                               onWorker, std::move(job)});
}

void AdSdkService::ScheduleOnWorker(float delaySeconds, std::function<void()> job) {
    Schedule(delaySeconds, true, std::move(job));
}

void AdSdkService::ScheduleOnMain(float delaySeconds, std::function<void()> job) {
    Schedule(delaySeconds, false, std::move(job));
}

bool AdSdkService::OpenVideo(std::string_view title, float seconds,
                             std::function<void(bool)> ended) {
    if (quit_ || isShowing()) return false;
    AdVideoOverlay::Options options;
    options.title = std::string(title);
    options.seconds = seconds;
    options.sortOrder = config_.overlaySortOrder;
    options.ended = std::move(ended);
    showing_ = AdVideoOverlay::Open(world(), std::move(options));
    return true;
}

void AdSdkService::EndFrame() {
    if (quit_ || pending_.empty()) return;
    const double now = world().time().unscaledTime;
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // Runs of worker jobs go over together; main-thread jobs keep their place
    // between them. Jobs scheduled by these jobs wait for a later frame.
    std::vector<std::function<void()>> batch;
    auto flush = [&] {
        if (batch.empty()) return;
        worker_.RunAndWait(batch);
        batch.clear();  // captures are released here, on the main thread
    };
    for (auto& p : due) {
        if (p.onWorker) {
            batch.push_back(std::move(p.job));
        } else {
            flush();
            p.job();
        }
    }
    flush();
}

void AdSdkService::Quit() {
    if (quit_) return;
    quit_ = true;
    worker_.Stop();
    pending_.clear();
}

}  // namespace plugins
