// The placement network's adapter: readiness, and what each show result pays.
#include "ads_test_fixture.h"

namespace ads_test {
namespace {

using engine::LogLevel;

// Calls the placement adapter directly, without the facade, and checks how the end of an ad turns
// into a log line, a counted video and a callback. Most of the ads run through one helper that
// starts an ad, ends it in one of three ways and waits for the report. That wait matters because
// the report reaches the adapter after the ad has left the screen. Finished rewarded videos count
// and call back, while full-screen ads call back without counting.
class AdsPlacement : public AdsTest {
  protected:
    enum class End { Watch, Close, FailToShow };
    // Shows a video of the kind through the adapter and ends it as asked.
    void Play(bool rewarded, End end, std::function<void()> callback) {
        // Switched on only now, when the ad has already loaded, so it is the showing that fails
        // and not the load. Callers must therefore settle the world first.
        if (end == End::FailToShow)
            placementSdk().SetConfig(test_support::AdNetworkBuilder().FailToShow().Build());
        if (rewarded)
            placement->ShowVideoReward(std::move(callback));
        else
            placement->ShowInterstitial(std::move(callback));
        // TapClose needs an ad on screen, and 0.3 s is still well inside the 1 s full-screen ad.
        world->RunFor(0.3f);
        if (end == End::Close) TapClose();
        // Together with the 0.3 s above this passes the end of a 2 s rewarded video and leaves
        // time for its report.
        world->RunFor(2.2f);
    }
};

TEST_F(AdsPlacement, StartsTheNetworkWithTheGameId) {
    // Has to exist before the build, because the adapter logs its id while it starts.
    engine::LogCapture log;
    Build();
    EXPECT_EQ(placement->id, "game-7");
    EXPECT_TRUE(log.Contains("[Game: Ads Placement] id game-7", LogLevel::Info));
    // No world time has passed since the build, so no load has been answered yet.
    EXPECT_FALSE(placement->CheckHasVideoReward());
    Settle();
    EXPECT_TRUE(placementSdk().IsInitialized());
    EXPECT_TRUE(placement->CheckHasVideoReward());
    EXPECT_TRUE(placement->CheckHasInterstitial());
}

TEST_F(AdsPlacement, RewardedVideoPaysOnlyWhenFinished) {
    struct Case {
        const char* name;
        End end;
        const char* line;
        LogLevel level;
        int paid;
    };
    // The last column serves as both the expected number of callbacks and the expected daily
    // count, since a video that pays is also counted.
    const Case cases[] = {
        {"watched", End::Watch, "The ad was successfully shown.", LogLevel::Info, 1},
        {"skipped", End::Close, "The ad was skipped before reaching the end.", LogLevel::Info, 0},
        {"failed", End::FailToShow, "The ad failed to be shown.", LogLevel::Error, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckDay::NumInDay = 0;
        Build();
        Settle();
        engine::LogCapture log;
        int calls = 0;
        // A count cannot be -1, so this value tells a callback that never ran from one that saw 0.
        int seenCount = -1;
        Play(true, c.end, [&] {
            ++calls;
            seenCount = CheckDay::NumInDay;
        });
        EXPECT_TRUE(log.Contains(c.line, c.level));
        EXPECT_EQ(calls, c.paid);
        EXPECT_EQ(CheckDay::NumInDay, c.paid);
        if (c.paid) {
            EXPECT_EQ(seenCount, 1) << "counted before the callback";
        }
    }
}

TEST_F(AdsPlacement, FullScreenAdCallsBackUnlessItFailed) {
    struct Case {
        const char* name;
        End end;
        int calls;
    };
    // A skipped full-screen ad still calls back, unlike a skipped rewarded video; only the failed
    // one stays silent.
    for (Case c : {Case{"finished", End::Watch, 1}, Case{"skipped", End::Close, 1},
                   Case{"failed", End::FailToShow, 0}}) {
        SCOPED_TRACE(c.name);
        Build();
        Settle();
        int calls = 0;
        Play(false, c.end, [&] { ++calls; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(CheckDay::NumInDay, 0) << "full-screen ads are not counted";
    }
}

TEST_F(AdsPlacement, NotReadyLogsThePlacementAndDoesNothingElse) {
    Build({.placementFill = 0});
    Settle();
    engine::LogCapture log;
    int calls = 0;
    // With nothing loaded the callback is dropped and only the log tells of it. A caller that
    // needs to know asks for readiness first.
    placement->ShowVideoReward([&] { ++calls; });
    placement->ShowInterstitial([&] { ++calls; });
    EXPECT_TRUE(log.Contains("Ads not ready for placement 'rewardedVideo'", LogLevel::Info));
    EXPECT_TRUE(log.Contains("Ads not ready for placement 'video'", LogLevel::Info));
    EXPECT_FALSE(VideoOnScreen());
    world->RunFor(1.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AdsPlacement, TheNewestRequestsCallbackIsTheOneThatRuns) {
    Build();
    Settle();
    int first = 0;
    int second = 0;
    placement->ShowVideoReward([&] { ++first; });
    // Not shown (one ad at a time), but it stores its callback all the same.
    placement->rewardCompleteAction = [&] { ++second; };
    // The adapter looks up its stored callback when the report arrives, not when the video starts.
    // The first callback has been replaced by then, so it never runs although its video was
    // watched.
    WatchToEnd();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsPlacement, ReportsForADestroyedAdapterDoNothing) {
    Build();
    Settle();
    int calls = 0;
    placement->ShowVideoReward([&] { ++calls; });
    // Goes frame by frame because RunFor could jump over the short gap between the end of the
    // video and its report. The cap of 600 frames keeps the loop from running forever.
    for (int frames = 0;
         (placementSdk().isShowing() || placementSdk().pendingCount() > 1) && frames < 600;
         ++frames)
        world->Step();
    ASSERT_FALSE(placementSdk().isShowing());
    // Shows that the report is still on its way; had it arrived, destroying the adapter would
    // prove nothing.
    EXPECT_EQ(calls, 0);
    // Destroyed at once, so the report finds no adapter when it is handed over.
    world->DestroyImmediate(placement->gameObject());
    engine::LogCapture log;
    world->RunFor(0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CheckDay::NumInDay, 0);
    EXPECT_FALSE(log.Contains("The ad was successfully shown."));
}

}  // namespace
}  // namespace ads_test
