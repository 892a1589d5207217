// AdSdkService: what the two simulated ad networks share.
//
// Each network is a world service holding its configuration (data/ads/), its
// worker thread and a timetable of what is still to happen: the answers to
// load requests, the events of a show. Times are the world's unscaled clock,
// so a paused game still loads ads and a seeded test run sees every answer on
// the same frame. At the end of each frame the events that fell due are
// raised on the worker thread (see AdSdkWorker), the few things a network does
// on screen (a banner appearing) run on the main thread.
//
// Whether a request finds an ad is drawn from the world's seeded random source
// on the main thread, when the request is made.
//
// Quit (or the world's end) joins the worker; nothing is raised afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_service.h"
#include "plugins/ads/ad_sdk_config.h"
#include "plugins/ads/ad_sdk_worker.h"
#include "plugins/ads/ad_video_overlay.h"

namespace plugins {

class AdSdkService : public engine::WorldService {
  public:
    ~AdSdkService() override;

    const AdSdkConfig& config() const { return config_; }
    // Tests and the designer's tools change how the network behaves on the fly;
    // requests already made keep the answer they drew.
    void SetConfig(AdSdkConfig config) { config_ = std::move(config); }

    std::thread::id workerThreadId() const { return worker_.threadId(); }
    // The overlay of the ad on screen, or nullptr.
    AdVideoOverlay* showing() const { return showing_.Get(); }
    bool isShowing() const { return showing_.Get() != nullptr; }
    // Events and answers not yet delivered.
    size_t pendingCount() const { return pending_.size(); }

    void EndFrame() override;
    void Quit() override;

    // For the network's own ad objects ------------------------------------------
    // Main thread. One draw of the seeded source against the fill rate.
    bool DrawFill();
    // `job` runs on the worker thread `delaySeconds` from now (at the end of the
    // frame in which that time is reached). Dropped after Quit.
    void ScheduleOnWorker(float delaySeconds, std::function<void()> job);
    // The same on the main thread: for the network's own on-screen work.
    void ScheduleOnMain(float delaySeconds, std::function<void()> job);
    // Puts a video on screen; `ended(watchedToEnd)` runs on the main thread when
    // it ends. False, and nothing shown, while another ad is on screen.
    bool OpenVideo(std::string_view title, float seconds, std::function<void(bool)> ended);

  protected:
    // Reads the configuration asset `configName` (data/ads/<configName>.json).
    AdSdkService(engine::World& world, std::string_view configName);

  private:
    struct Pending {
        double due;
        uint64_t order;
        bool onWorker;
        std::function<void()> job;
    };
    void Schedule(float delaySeconds, bool onWorker, std::function<void()> job);

    AdSdkConfig config_;
    std::vector<Pending> pending_;
    uint64_t nextOrder_ = 0;
    engine::Ref<AdVideoOverlay> showing_;
    bool quit_ = false;
    AdSdkWorker worker_;
};

}  // namespace plugins
