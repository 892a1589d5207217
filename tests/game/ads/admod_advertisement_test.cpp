// The first network's adapter: identifiers, the ads it keeps loaded, what a
// show reports, and how the network's thread reaches the game.
#include "ads_test_fixture.h"

#include <limits>
#include <thread>
#include <vector>

namespace ads_test {
namespace {

using engine::LogLevel;

// Runs AdmodAdvertisement against a simulated ad network and checks its logs, the daily video
// count and the callbacks it makes. Most tests build the scene, let the first loads settle, then
// show an ad and step the world until the network's reports arrive. Those reports start on the
// network's own thread and act on the game only in a later main-thread frame, so time has to pass
// before a result is checked. An ad object serves for one show, and a changed pointer is how the
// tests recognise a new request. The identifiers and CheckDay::NumInDay are static and outlive a
// single adapter.
class AdsAdmob : public AdsTest {};

TEST_F(AdsAdmob, TestKeysReplaceTheAssetIdentifiers) {
    struct Case {
        bool isTest;
        std::string reward;
        std::vector<std::string> logged;
        std::vector<std::string> notLogged;
    };
    // Each entry also lists text that must not appear: the asset's identifiers while test keys are
    // in use, and iOS identifiers in the other run.
    const Case cases[] = {
        {true, "test-rewarded", {"[Game: Ads Adsmob] Key Test"}, {"app-1", "unit-rewarded"}},
        {false,
         "unit-rewarded",
         {"[Game: Ads Adsmob] admob_app_idapp-1", "[Game: Ads Adsmob] admob_Banner_idunit-banner",
          "[Game: Ads Adsmob] admob_Interstitial_idunit-full",
          "[Game: Ads Adsmob] admob_Reward_idunit-rewarded"},
         {"Key Test", "ios-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isTest ? "test keys" : "asset keys");
        Stage stage;
        stage.admob.isTest = c.isTest;
        // Capturing starts before Build because the identifiers are logged while the adapter
        // starts.
        engine::LogCapture log;
        Build(stage);
        EXPECT_EQ(AdmodAdvertisement::admob_Reward_id, c.reward);
        EXPECT_EQ(admob->rewardedAd->adUnitId(), c.reward);
        for (const auto& line : c.logged) EXPECT_TRUE(log.Contains(line, LogLevel::Info)) << line;
        for (const auto& text : c.notLogged) EXPECT_FALSE(log.Contains(text)) << text;
    }
    // The statics keep what the last adapter wrote, so these checks need the asset keys entry to
    // be last in the table.
    EXPECT_EQ(AdmodAdvertisement::admob_app_id, "app-1");
    EXPECT_EQ(AdmodAdvertisement::admob_Interstitial_id, "unit-full");
}

TEST_F(AdsAdmob, DisabledUnitsAreFirstRequestedWhenAskedFor) {
    Stage stage;
    stage.admob.videoReward.enble = false;
    stage.admob.interstitial.enble = false;
    Build(stage);
    EXPECT_EQ(admob->rewardedAd, nullptr);
    EXPECT_EQ(admob->interstitial, nullptr);
    Settle();
    // The first question answers no but starts the request, which is why the ad object exists
    // right afterwards and is ready 0.6 s later.
    EXPECT_FALSE(admob->checkHasVideo());
    EXPECT_FALSE(admob->checkHasInterstitial());
    ASSERT_NE(admob->rewardedAd, nullptr);
    world->RunFor(0.6f);
    EXPECT_TRUE(admob->checkHasVideo());
    EXPECT_TRUE(admob->checkHasInterstitial());
}

TEST_F(AdsAdmob, CompletedVideoCountsOnceBeforeTheCallbackAndTheNextLoads) {
    Build();
    Settle();
    engine::LogCapture log;
    // Starts at -1 so that a callback that never ran cannot be mistaken for one that saw a count
    // of 0.
    int seenCount = -1;
    int calls = 0;
    const auto* shown = admob->rewardedAd.get();
    ASSERT_TRUE(admob->checkHasVideo());
    admob->ShowVideoReward([&] {
        seenCount = CheckDay::NumInDay;
        ++calls;
    });
    EXPECT_FALSE(admob->checkHasVideo()) << "the shown video is spent";
    world->RunFor(0.1f);
    EXPECT_TRUE(log.Contains("HandleRewardedAdOpening event received", LogLevel::Info));
    WatchToEnd();
    EXPECT_EQ(calls, 1);
    // The callback already reads 1: the video is counted before the caller is told.
    EXPECT_EQ(seenCount, 1);
    EXPECT_EQ(CheckDay::NumInDay, 1);
    EXPECT_TRUE(log.Contains("HandleRewardedAdClosed event received", LogLevel::Info));
    EXPECT_NE(admob->rewardedAd.get(), shown) << "closing asks for the next video";
    world->RunFor(0.6f);
    EXPECT_TRUE(admob->checkHasVideo());
    EXPECT_EQ(calls, 1);
}

// A count at the largest value (a damaged or edited save) stays there: wrapped,
// it would read as far under the daily limit.
TEST_F(AdsAdmob, AVideoCountAtTheLargestValueStaysThere) {
    Build();
    Settle();
    // Set after the adapter has started, so that its start-up cannot replace the value. Adding 1
    // to it would overflow an int; the video still pays, but the count stays.
    CheckDay::NumInDay = std::numeric_limits<int>::max();
    int calls = 0;
    ASSERT_TRUE(admob->checkHasVideo());
    admob->ShowVideoReward([&] { ++calls; });
    world->RunFor(0.1f);
    WatchToEnd();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CheckDay::NumInDay, std::numeric_limits<int>::max());
    // The count is static, so the extreme value is cleared here.
    CheckDay::NumInDay = 0;
}

TEST_F(AdsAdmob, ClosingEarlyPaysNothingAndLoadsTheNext) {
    Build();
    Settle();
    int calls = 0;
    admob->ShowVideoReward([&] { ++calls; });
    // One second in, the video is not finished, so closing it earns nothing. The 2 s that follow
    // are enough for the close to be reported and the next video to load.
    world->RunFor(1.f);
    TapClose();
    world->RunFor(2.f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CheckDay::NumInDay, 0);
    EXPECT_TRUE(admob->checkHasVideo());
}

TEST_F(AdsAdmob, FailuresAreOnlyLogged) {
    // With a fill of 0 percent each load is answered with "No fill".
    Build({.admobFill = 0});
    engine::LogCapture log;
    Settle();
    EXPECT_TRUE(log.Contains("HandleRewardedAdFailedToLoad event received with message: No fill",
                             LogLevel::Info));
    // No retry of its own: the next question asks again.
    const auto* failed = admob->rewardedAd.get();
    world->RunFor(2.f);
    EXPECT_EQ(admob->rewardedAd.get(), failed);
    admobSdk().SetConfig(test_support::AdNetworkBuilder().Build());
    // Called for its effect, not its answer: finding a failed ad, it replaces it with a new
    // request.
    admob->checkHasVideo();
    EXPECT_NE(admob->rewardedAd.get(), failed);

    admobSdk().SetConfig(test_support::AdNetworkBuilder().FailToShow().Build());
    admob->checkHasVideo();
    // Lets the load finish, so that the failure comes from the show and not from a missing video.
    world->RunFor(0.6f);
    int calls = 0;
    admob->ShowVideoReward([&] { ++calls; });
    world->RunFor(3.f);
    EXPECT_TRUE(log.Contains(
        "HandleRewardedAdFailedToShow event received with message: The ad could not be played",
        LogLevel::Info));
    // A video that could not be played neither pays nor counts.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CheckDay::NumInDay, 0);
}

TEST_F(AdsAdmob, AskingAgainWhileAVideoLoadsKeepsThatLoad) {
    Stage stage;
    stage.admob.videoReward.enble = false;
    Build(stage);
    // The unit is disabled, so this question is what starts the load.
    EXPECT_FALSE(admob->checkHasVideo());
    const auto* first = admob->rewardedAd.get();
    // A player tapping "watch" again and again while the video is on its way.
    for (int i = 0; i < 4; ++i) {
        world->RunFor(0.1f);
        EXPECT_FALSE(admob->checkHasVideo());
    }
    EXPECT_EQ(admob->rewardedAd.get(), first);
    // Completes 0.6 s since the first question but only 0.2 s since the last. Had each question
    // restarted the load, the video would not be ready yet.
    world->RunFor(0.2f);
    EXPECT_TRUE(admob->checkHasVideo());
}

TEST_F(AdsAdmob, ClosedFullScreenAdAsksForTheNextThenCallsBack) {
    Build();
    Settle();
    engine::LogCapture log;
    ASSERT_TRUE(admob->checkHasInterstitial());
    const auto* shown = admob->interstitial.get();
    // Records which ad the adapter holds at the moment of the callback; looking after the callback
    // could not show the order of the two steps.
    const void* atCallback = nullptr;
    int calls = 0;
    admob->ShowInterstitial([&] {
        atCallback = admob->interstitial.get();
        ++calls;
    });
    world->RunFor(1.2f);
    EXPECT_EQ(calls, 1);
    // The log was opened after the first ad had loaded, so this line belongs to the next one.
    EXPECT_TRUE(log.Contains("HandleAdLoaded event received", LogLevel::Info));
    EXPECT_NE(atCallback, nullptr);
    EXPECT_NE(atCallback, shown) << "the next request comes before the caller's callback";

    // Closed early, it calls back the same way.
    world->RunFor(0.6f);
    admob->ShowInterstitial([&] { ++calls; });
    // One frame puts the ad on screen before the tap.
    world->Step();
    TapClose();
    EXPECT_EQ(calls, 2);
}

TEST_F(AdsAdmob, TheNetworksThreadReachesTheGameOnTheMainThread) {
    Build();
    Settle();
    std::mutex mutex;
    std::vector<std::thread::id> network;
    // Added straight to the ad object, this handler runs on the network's thread, hence the lock.
    // It has to be added before the show and to this very object, since the adapter moves on to
    // another ad afterwards.
    admob->rewardedAd->OnUserEarnedReward.Add([&] {
        std::lock_guard lock(mutex);
        network.push_back(std::this_thread::get_id());
    });
    std::vector<std::thread::id> game;
    admob->ShowVideoReward([&] { game.push_back(std::this_thread::get_id()); });
    WatchToEnd();
    ASSERT_EQ(network.size(), 1u);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_NE(network[0], std::this_thread::get_id());
    EXPECT_EQ(network[0], admobSdk().workerThreadId());
    EXPECT_EQ(game[0], std::this_thread::get_id());
    // The caller's callback has crossed over to the thread the world calls its main one, while the
    // reward was raised on the worker.
    EXPECT_EQ(game[0], world->mainThread().mainThreadId());
}

TEST_F(AdsAdmob, ReportsForADestroyedAdapterDoNothing) {
    Build();
    Settle();
    int calls = 0;
    admob->ShowVideoReward([&] { ++calls; });
    // Run to the frame in which the network has posted the reward and the
    // close, before the next frame hands them to the adapter.
    for (int frames = 0; (admobSdk().isShowing() || admobSdk().pendingCount() > 0) && frames < 600;
         ++frames)
        world->Step();
    ASSERT_FALSE(admobSdk().isShowing());
    // Still 0: the reward is queued but not yet delivered, which is the state the test needs
    // before it destroys the adapter.
    EXPECT_EQ(calls, 0);
    // From here on `admob` must not be used. The queued reports run during the next frames and
    // must find that their adapter is gone.
    world->DestroyImmediate(admob->gameObject());
    engine::LogCapture log;
    world->RunFor(0.2f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CheckDay::NumInDay, 0);
    EXPECT_FALSE(log.Contains("HandleRewardedAdClosed event received"));
}

TEST_F(AdsAdmob, ACopyFromALaterSceneLeavesTheFirstInCharge) {
    Build();
    world->AddSceneToBuild("Next", [](engine::Scene& s) {
        s.CreateObject("Admob").AddComponent<AdmodAdvertisement>();
    });
    Settle();
    CheckDay::NumInDay = 2;  // videos watched since start-up, not saved yet
    engine::LogCapture log;
    world->LoadScene("Next");
    world->RunFor(0.1f);
    EXPECT_EQ(AdmodAdvertisement::Instance(), admob);
    // A second adapter that started up would log its identifiers with this prefix. The copy must
    // be gone before it does so, leaving the count and the instance as they were.
    EXPECT_FALSE(log.Contains("[Game: Ads Adsmob]"));
    EXPECT_EQ(CheckDay::NumInDay, 2);
    EXPECT_EQ(world->FindObjectsOfType<AdmodAdvertisement>().size(), 1u);
}

TEST_F(AdsAdmob, StartsOnlyOnce) {
    Build();
    Settle();
    CheckDay::NumInDay = 2;
    const auto* video = admob->rewardedAd.get();
    engine::LogCapture log;
    // A second activation must change nothing: same count, same ad object and no identifiers
    // logged again.
    admob->ActivateAdmob();
    EXPECT_EQ(CheckDay::NumInDay, 2) << "the unsaved count is not reloaded";
    EXPECT_EQ(admob->rewardedAd.get(), video);
    EXPECT_FALSE(log.Contains("[Game: Ads Adsmob]"));
}

TEST_F(AdsAdmob, DailyLimitLogsTheCountAndTheLimit) {
    Build();
    engine::LogCapture log;
    CheckDay::NumInDay = 2;
    // True means another video is allowed: with a limit of 3, a count of 2 passes and a count of 3
    // does not.
    EXPECT_TRUE(admob->CheckLimitVideo());
    EXPECT_TRUE(log.Contains("video in day = 2    limitvideo = 3", LogLevel::Info));
    CheckDay::NumInDay = 3;
    EXPECT_FALSE(admob->CheckLimitVideo());
}

TEST_F(AdsAdmob, BannerShowsAndGoes) {
    Build();
    admob->ShowBanner(plugins::AdPosition::Bottom);
    world->RunFor(0.6f);
    ASSERT_NE(admob->bannerView, nullptr);
    EXPECT_TRUE(admob->bannerView->isVisible());
    // Keeps hold of the bottom banner, so its destruction can be checked once ShowBanner has put
    // another in its place.
    auto first = admob->bannerView;
    admob->ShowBanner(plugins::AdPosition::Top);
    EXPECT_TRUE(first->isDestroyed());
    admob->RemoveBanner();
    // The top banner was removed in the same frame it was asked for. The wait gives its load time
    // to finish, and it must still not appear.
    world->RunFor(0.6f);
    EXPECT_FALSE(admob->bannerView->isVisible());
}

}  // namespace
}  // namespace ads_test
