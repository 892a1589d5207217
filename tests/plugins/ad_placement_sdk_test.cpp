// The simulated placement network: placements become ready by themselves
// after the game identifies itself, a show reports how it ended from the
// network's thread, and a placement without an ad asks again later.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_event_record.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "support/ad_network_builder.h"

namespace plugins {
namespace {

using namespace engine;
using ad_test::EventRecord;
using ad_test::Names;
using test_support::AdNetworkBuilder;

// The record is declared before the world, so it is destroyed after it: handlers made by Note hold
// a pointer to the record and may be kept by the world's service.
class AdSdkPlacement : public ::testing::Test {
  protected:
    void SetUp() override { sdk().SetConfig(AdNetworkBuilder().Build()); }
    AdPlacementSdk& sdk() { return world.Service<AdPlacementSdk>(); }
    AdShowOptions Options() { return AdShowOptions{record.Note("result")}; }

    EventRecord record;
    World world;
};

TEST_F(AdSdkPlacement, PlacementsBecomeReadyAfterInitializeAndLoad) {
    EXPECT_FALSE(sdk().IsInitialized());
    sdk().Initialize("game");
    world.RunFor(0.15f);
    EXPECT_TRUE(sdk().IsInitialized());
    // Identification is done by 0.15 s, but a placement then still has to load, which takes
    // another 0.5 s. The second run ends at 0.65 s, past both waits.
    EXPECT_FALSE(sdk().IsReady("rewardedVideo"));
    world.RunFor(0.5f);
    EXPECT_TRUE(sdk().IsReady("rewardedVideo"));
    EXPECT_TRUE(sdk().IsReady("video"));
    EXPECT_FALSE(sdk().IsReady("unknown"));
}

TEST_F(AdSdkPlacement, EmptyGameIdIsRefused) {
    LogCapture log;
    sdk().Initialize("");
    world.RunFor(1.f);
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_TRUE(log.Contains("game identifier", LogLevel::Error));
    // A refused identifier leaves the service usable: a later call with a proper one starts it as
    // usual.
    sdk().Initialize("game");
    world.RunFor(1.f);
    EXPECT_TRUE(sdk().IsReady("video"));
}

TEST_F(AdSdkPlacement, ShowReportsHowItEndedFromTheWorker) {
    struct Case {
        const char* name;
        bool watch;
        const char* result;
    };
    for (Case c :
         {Case{"watched", true, "result:Finished"}, Case{"closed", false, "result:Skipped"}}) {
        World w;
        auto& s = w.Service<AdPlacementSdk>();
        s.SetConfig(AdNetworkBuilder().Build());
        s.Initialize("game");
        w.RunFor(0.7f);
        EventRecord r;
        s.Show("rewardedVideo", AdShowOptions{r.Note("result")});
        EXPECT_TRUE(s.isShowing()) << c.name;
        EXPECT_FALSE(s.IsReady("rewardedVideo")) << c.name;
        if (c.watch) {
            // Running 2.1 s passes the end of the 2 s video, while the other branch closes it at
            // once and needs a single step for the result to arrive.
            w.RunFor(2.1f);
        } else {
            s.showing()->Close();
            w.Step();
        }
        EXPECT_EQ(r.names(), Names{c.result}) << c.name;
        ASSERT_EQ(r.threads().size(), 1u);
        EXPECT_EQ(r.threads()[0], s.workerThreadId()) << c.name;
        // The placement loads its next ad by itself.
        w.RunFor(0.6f);
        EXPECT_TRUE(s.IsReady("rewardedVideo")) << c.name;
    }
}

TEST_F(AdSdkPlacement, ShowsThatCannotPlayFail) {
    sdk().Show("rewardedVideo", Options());  // not initialized
    world.Step();
    sdk().Initialize("game");
    world.RunFor(0.7f);
    sdk().Show("nowhere", Options());  // not a placement of the dashboard
    sdk().SetConfig(AdNetworkBuilder().FailToShow().Build());
    // This placement had loaded by 0.7 s, so the failure mode is what stops it. The new
    // configuration applies to the next show, even for an ad that is already loaded.
    sdk().Show("video", Options());
    EXPECT_FALSE(sdk().isShowing());
    world.Step();
    EXPECT_EQ(record.names(), (Names{"result:Failed", "result:Failed", "result:Failed"}));
}

TEST_F(AdSdkPlacement, NoFillAsksAgainLater) {
    sdk().SetConfig(AdNetworkBuilder().Fill(0).Build());
    sdk().Initialize("game");
    world.RunFor(0.7f);
    EXPECT_FALSE(sdk().IsReady("video"));
    sdk().SetConfig(AdNetworkBuilder().Fill(100).Build());
    world.RunFor(1.f);  // the retry is asked for (and draws again)
    // A better fill rate does not revive the refused load. At 1.7 s the placement is still empty
    // and at 2.3 s it is ready, so with a 0.5 s load the retry goes out between 1.2 s and 1.8 s.
    EXPECT_FALSE(sdk().IsReady("video"));
    world.RunFor(0.6f);  // and answered
    EXPECT_TRUE(sdk().IsReady("video"));
}

}  // namespace
}  // namespace plugins
