// The run manager's two shortcuts, on the real ad adapters over the simulated
// networks (which report on their own worker threads) and the real popups:
// what a caller of watchAdsx2Coin hears, and when; and the notice of ShowNoti.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../ad_test_setup.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/placement_advertisement.h"
#include "game/run/game_manager.h"
#include "game/ui/frame_show.h"
#include "game/ui/panel_confirm.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_video_overlay.h"

namespace {

using VariRivove::UI::FrameShow;
using VariRivove::UI::PanelConfirm;

// Each test builds a fresh AdScene, asks the manager for a video or a notice, then moves simulated
// time with RunFor or Step and looks at what is left: open popups, a playing video and the
// Caller's count. Nothing waits on real time, so the checks sit just before and just after known
// moments such as a video's end. Presses go through the event system at a widget's centre, so a
// button must be reachable on screen for a test to pass.
constexpr const char* kNoVideo = "Something is error. Please check it later.";

// The defaults describe a scene where a video is available; a test overrides just the field it
// needs.
struct Stage {
    int fill = 100;
    // Off: the scene forgot the ad adapters (a set-up error).
    bool adapters = true;
};

// On the quick networks: loads answer in 0.2 s, rewarded videos last 2 s.
struct AdScene {
    explicit AdScene(Stage stage = {}) {
        // Registered before the adapters exist, so one that reads its settings at start-up finds
        // this fill.
        ad_test::AddQuickAds(stage.fill);
        {
            // The scope closes before the clock first runs, so the objects are all in place by the
            // first frame.
            engine::World::BuildScope build(world);
            manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
            if (stage.adapters) {
                world.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
                world.CreateObject("Placement")
                    .AddComponent<VariRivove::Ads::PlacementAdvertisement>();
            }
        }
        world.RunFor(0.5f);  // the networks' first loads are in
    }

    // The open popups, front last.
    std::vector<PanelConfirm*> Open() {
        std::vector<PanelConfirm*> out;
        engine::Canvas* canvas = FrameShow::canvasFrame();
        // No canvas counts as no popups, so a test can check for none even if nothing was ever
        // opened.
        if (!canvas) return out;
        for (size_t i = 0; i < canvas->gameObject().childCount(); ++i) {
            engine::SceneObject& popup = canvas->gameObject().child(i);
            if (PanelConfirm* panel = popup.GetComponent<PanelConfirm>();
                panel && popup.activeSelf())
                out.push_back(panel);
        }
        return out;
    }
    // A failed ASSERT here leaves only this helper: the test is marked failed but carries on after
    // the call.
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button);
        world.Service<engine::EventSystem>().TapCenterOf(
            *button->gameObject().GetComponent<engine::RectTransform>());
    }
    // Null when neither network is showing, so callers check it before use.
    plugins::AdVideoOverlay* Video() {
        plugins::AdVideoOverlay* overlay = plugins::AdNetworkSdk::Current().showing();
        return overlay ? overlay : plugins::AdPlacementSdk::Current().showing();
    }

    // Declared ahead of the world, so it is built first and destroyed last, and covers the world's
    // whole life.
    engine::LogCapture log;
    engine::World world;
    ad_test::FreshVideoCount videoCount;
    GameManager* manager = nullptr;
};

// A caller that counts its continuation and notes the thread it ran on.
struct Caller {
    int runs = 0;
    std::thread::id thread;
    // The lambda keeps a pointer to this Caller, so the Caller has to stay in place until the
    // callback has run or can no longer run.
    std::function<void()> onDone() {
        return [this] {
            ++runs;
            thread = std::this_thread::get_id();
        };
    }
};

TEST(AdShortcutsDoubledCoin, WithNoVideoTheNoticeSaysSoAndTheCallbackNeverRuns) {
    struct Case {
        const char* what;
        Stage stage;
    };
    const Case cases[] = {
        {"no fill on either network", {.fill = 0}},
        {"no adapters in the scene", {.adapters = false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AdScene s(c.stage);
        Caller caller;
        s.manager->watchAdsx2Coin(caller.onDone());

        const auto open = s.Open();
        ASSERT_EQ(open.size(), 1u) << "the notice comes at once";
        EXPECT_EQ(open[0]->txtTitle->text, "Notice");
        EXPECT_EQ(open[0]->txtContent->text, kNoVideo);
        EXPECT_EQ(s.Video(), nullptr);
        // Longer than a 2 s video, so a reward that was merely late would still be caught.
        s.world.RunFor(3.f);
        EXPECT_EQ(caller.runs, 0);

        s.Tap(open[0]->btnYes);
        s.world.Step();
        EXPECT_TRUE(s.Open().empty());
        EXPECT_EQ(caller.runs, 0);
    }
}

TEST(AdShortcutsDoubledCoin, AWatchedVideoRunsTheCallbackOnceLaterOnTheMainThread) {
    AdScene s;
    const std::thread::id main = std::this_thread::get_id();
    bool placementFirst = false;
    bool admobFirst = false;
    // One scene serves all eight presses, so the random source moves on and both parities can turn
    // up; the last check fails if one never does.
    for (int press = 0; press < 8; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        // The draw is the first thing the request takes from the seeded source.
        engine::RandomSource ahead = s.world.random();
        // Drawing from a copy predicts the manager's draw without using it up. An odd draw, say
        // 37, means the placement network shows the video; an even one, say 64, means the other
        // does.
        const bool odd = ahead.Range(1, 100) % 2 == 1;
        (odd ? placementFirst : admobFirst) = true;

        Caller caller;
        s.manager->watchAdsx2Coin(caller.onDone());
        EXPECT_EQ(caller.runs, 0) << "never before the request returns";
        // Both networks have a video, so the one drawn shows it.
        EXPECT_EQ(plugins::AdPlacementSdk::Current().isShowing(), odd);
        EXPECT_EQ(plugins::AdNetworkSdk::Current().isShowing(), !odd);
        EXPECT_TRUE(s.Open().empty());

        s.world.RunFor(1.5f);
        EXPECT_EQ(caller.runs, 0) << "the video is still playing";
        // 1.5 + 0.8 = 2.3 s, just past the video's 2 s.
        s.world.RunFor(0.8f);
        EXPECT_EQ(caller.runs, 1);
        EXPECT_EQ(caller.thread, main);
        // Catches a second run, and outlasts the 0.2 s load, so the network just used can be ready
        // for the next press.
        s.world.RunFor(2.f);
        EXPECT_EQ(caller.runs, 1);
    }
    EXPECT_TRUE(placementFirst && admobFirst) << "both networks get asked first";
}

TEST(AdShortcutsDoubledCoin, AVideoClosedBeforeItsEndRunsNothing) {
    AdScene s;
    Caller caller;
    s.manager->watchAdsx2Coin(caller.onDone());
    s.world.RunFor(0.5f);
    plugins::AdVideoOverlay* video = s.Video();
    ASSERT_NE(video, nullptr);
    s.world.Service<engine::EventSystem>().TapCenterOf(
        *video->closeButton()->gameObject().GetComponent<engine::RectTransform>());
    // Runs well past the moment the full video would have ended, so a reward still on a timer
    // would show up.
    s.world.RunFor(3.f);
    EXPECT_EQ(s.Video(), nullptr);
    EXPECT_EQ(caller.runs, 0);
    EXPECT_TRUE(s.Open().empty()) << "no notice either: a video was there";
}

TEST(AdShortcutsDoubledCoin, AnEmptyCallbackIsSkipped) {
    AdScene s;
    s.manager->watchAdsx2Coin(nullptr);
    // Calling an empty std::function throws, and 2.5 s reaches beyond the video's end, where the
    // call would happen.
    EXPECT_NO_THROW(s.world.RunFor(2.5f));
    EXPECT_EQ(s.Video(), nullptr);
    EXPECT_EQ(s.log.Count(engine::LogLevel::Error), 0);
}

TEST(AdShortcutsNotice, ShowsTheTextUnderNoticeAndItsOnlyButtonCloses) {
    // The usual sentence, an empty text and one of 300 characters must all arrive unchanged.
    for (const std::string& text : {std::string(kNoVideo), std::string(), std::string(300, 'x')}) {
        SCOPED_TRACE("text of " + std::to_string(text.size()) + " characters");
        AdScene s;
        s.manager->ShowNoti(text);
        auto open = s.Open();
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0]->txtTitle->text, "Notice");
        EXPECT_EQ(open[0]->txtContent->text, text);
        EXPECT_FALSE(open[0]->btnNo) << "one button";
        EXPECT_FALSE(open[0]->actionYes) << "the button has nothing to do but close";

        s.Tap(open[0]->btnYes);
        s.world.Step();
        EXPECT_TRUE(s.Open().empty());
        EXPECT_EQ(s.Video(), nullptr);
    }
}

}  // namespace
