// The simulated ad networks' configuration and the first network (rewarded
// videos, full-screen ads, banners): they answer late, from their own thread,
// fill by the seeded random source, and put a tap-blocking video on screen.
// The placement network is ad_placement_sdk_test.cpp.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ad_event_record.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "plugins/ads/ad_banner_view.h"
#include "plugins/ads/ad_interstitial.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_rewarded_video.h"
#include "support/ad_network_builder.h"

namespace plugins {
namespace {

using namespace engine;

// Every network here is the tests' quick one (loads answered in 0.5 s,
// videos of 2 s rewarded and 1 s full-screen, every request filled) unless a
// test changes it.
using ad_test::EventRecord;
using ad_test::Names;
using test_support::AdNetworkBuilder;

// Each handler keeps a pointer to the record, so the record must outlive the ad's last event.
// Arguments are appended to the name after a colon, which is how a failure becomes
// "failedToLoad:No fill".
void Subscribe(AdRewardedVideo& ad, EventRecord& record) {
    ad.OnAdLoaded.Add(record.Note("loaded"));
    ad.OnAdFailedToLoad.Add(record.Note("failedToLoad"));
    ad.OnAdOpening.Add(record.Note("opening"));
    ad.OnAdFailedToShow.Add(record.Note("failedToShow"));
    ad.OnUserEarnedReward.Add(record.Note("reward"));
    ad.OnAdClosed.Add(record.Note("closed"));
}

// Threads of this process, from the kernel's own count.
int ThreadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // The line sought looks like "Threads:" followed by a tab and the number. Cutting 8 characters
    // removes the label, and stoi skips the tab.
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
    // Reached when the file has no such line or cannot be opened, since reading from a failed
    // stream ends the loop at once.
    return -1;
}

// --- configuration --------------------------------------------------------------------

TEST(AdSdkConfig, ShippedConfigurationsLoad) {
    World world;
    LogCapture log;
    for (const char* name : {AdNetworkSdk::kConfigName, AdPlacementSdk::kConfigName})
        EXPECT_NE(Resources::Load<AdSdkConfig>(name), nullptr) << name;
    // A configuration that loads but logs a complaint fails here too, which the null check alone
    // would let through.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    auto placement = Resources::Load<AdSdkConfig>(AdPlacementSdk::kConfigName);
    ASSERT_NE(placement, nullptr);
    EXPECT_NE(placement->FindPlacement("rewardedVideo"), nullptr);
    EXPECT_NE(placement->FindPlacement("video"), nullptr);
    EXPECT_FALSE(
        Resources::Load<AdSdkConfig>(AdNetworkSdk::kConfigName)->testIdentifiers.rewarded.empty());
}

TEST(AdSdkConfig, BadValuesAreRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The fill rate must be a whole number from 0 to 100, and times may not be negative. A
    // misspelt field is refused, not ignored. Nested fields are named by their path, and a
    // repeated placement name is reported at the second entry, hence placements[1].
    const Case cases[] = {
        {R"({"fillRatePercent": 101})", "fillRatePercent"},
        {R"({"fillRatePercent": -1})", "fillRatePercent"},
        {R"({"fillRatePercent": 50.5})", "fillRatePercent"},
        {R"({"loadSeconds": -2})", "loadSeconds"},
        {R"({"rewardedSeconds": "long"})", "rewardedSeconds"},
        {R"({"failToShow": 1})", "failToShow"},
        {R"({"fillrate": 50})", "fillrate"},
        {R"({"testIdentifiers": {"app": 7}})", "testIdentifiers.app"},
        {R"({"placements": [{"name": ""}]})", "placements[0].name"},
        {R"({"placements": [{"name": "a"}, {"name": "a"}]})", "placements[1].name"},
        {R"({"placements": [{"name": "a", "videoSeconds": -1}]})", "placements[0].videoSeconds"},
        {R"([1, 2])", "expected an object"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(AdSdkConfig::FromJson(nlohmann::json::parse(c.json), error), nullptr) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    // Zero is the lowest fill rate accepted. The fields left out of the JSON keep the defaults of
    // a plain AdSdkConfig, as the load time shows.
    auto ok = AdSdkConfig::FromJson(nlohmann::json::parse(R"({"fillRatePercent": 0})"), error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->fillRatePercent, 0);
    EXPECT_EQ(ok->loadSeconds, AdSdkConfig{}.loadSeconds);
}

// --- the first network ----------------------------------------------------------------

class AdSdkNetwork : public ::testing::Test {
  protected:
    void SetUp() override { sdk().SetConfig(AdNetworkBuilder().Build()); }
    AdNetworkSdk& sdk() { return world.Service<AdNetworkSdk>(); }
    // Returns an ad whose load has been answered, 0.6 s being past the 0.5 s delay. The fixture's
    // record already holds "loaded" at that point, so the lists expected by the callers start with
    // it. It relies on the fill rate of 100 set in SetUp.
    std::shared_ptr<AdRewardedVideo> LoadedVideo() {
        auto ad = AdRewardedVideo::Create("unit");
        Subscribe(*ad, record);
        ad->LoadAd(AdRequest{});
        world.RunFor(0.6f);
        return ad;
    }
    void TapAt(const RectTransform& rect) { world.Service<EventSystem>().TapCenterOf(rect); }

    // Outlives the world, whose ads hold handlers that write into it.
    EventRecord record;
    World world;
};

TEST_F(AdSdkNetwork, LoadAnswersAfterTheDelayFromTheWorkerThread) {
    auto ad = AdRewardedVideo::Create("unit");
    Subscribe(*ad, record);
    ad->LoadAd(AdRequest{});
    // The two runs stand on either side of the 0.5 s delay: nothing may have happened at 0.4 s,
    // and the answer must be in by 0.6 s.
    world.RunFor(0.4f);
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_TRUE(record.names().empty());
    world.RunFor(0.2f);
    EXPECT_TRUE(ad->IsLoaded());
    // The record is read straight after RunFor, so the worker must have finished raising the event
    // by the time RunFor returns.
    EXPECT_EQ(record.names(), Names{"loaded"});
    ASSERT_EQ(record.threads().size(), 1u);
    EXPECT_NE(record.threads()[0], std::this_thread::get_id());
    EXPECT_EQ(record.threads()[0], sdk().workerThreadId());
}

TEST_F(AdSdkNetwork, FillRateDecidesAndTheSeedRepeatsIt) {
    struct Case {
        int fill;
        const char* outcome;
    };
    // Rates of 0 and 100 leave nothing to chance, so these two outcomes hold for whatever seed the
    // fixture's world has.
    for (Case c : {Case{0, "failedToLoad:No fill"}, Case{100, "loaded"}}) {
        sdk().SetConfig(AdNetworkBuilder().Fill(c.fill).Build());
        EventRecord r;
        auto ad = AdRewardedVideo::Create("unit");
        ad->OnAdLoaded.Add(r.Note("loaded"));
        ad->OnAdFailedToLoad.Add(r.Note("failedToLoad"));
        ad->LoadAd(AdRequest{});
        world.RunFor(0.6f);
        EXPECT_EQ(r.names(), Names{c.outcome}) << c.fill;
    }
    // A half-filled network gives the same answers to the same seed.
    auto outcomes = [](uint64_t seed) {
        // Each call builds a fresh world from the seed, so the random draws start from the same
        // point. The result is a string of 16 digits, one per ad in the order of loading, with 1
        // for a filled request.
        WorldOptions options;
        options.seed = seed;
        World w(options);
        w.Service<AdNetworkSdk>().SetConfig(AdNetworkBuilder().Fill(50).Build());
        std::vector<std::shared_ptr<AdRewardedVideo>> ads;
        for (int i = 0; i < 16; ++i) {
            ads.push_back(AdRewardedVideo::Create("unit"));
            ads.back()->LoadAd(AdRequest{});
        }
        // All 16 loads are requested at the same moment, and one wait of 0.6 s covers them because
        // their delays run side by side.
        w.RunFor(0.6f);
        std::string s;
        for (auto& ad : ads) s += ad->IsLoaded() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(outcomes(7), outcomes(7));
    // Equal strings would also come from a network that gave one answer to everything. Finding
    // both digits shows that a rate of 50 really mixes the outcomes.
    EXPECT_NE(outcomes(7).find('1'), std::string::npos);
    EXPECT_NE(outcomes(7).find('0'), std::string::npos);
}

TEST_F(AdSdkNetwork, EmptyAdUnitFailsToLoad) {
    auto ad = AdRewardedVideo::Create("");
    Subscribe(*ad, record);
    ad->LoadAd(AdRequest{});
    world.RunFor(0.6f);
    // The bad identifier is reported through the same event as a missing fill, with its own
    // reason, although the fill rate here is 100.
    EXPECT_EQ(record.names(), Names{"failedToLoad:Invalid ad unit identifier"});
}

TEST_F(AdSdkNetwork, WatchedVideoEarnsTheRewardThenCloses) {
    auto ad = LoadedVideo();
    ad->Show();
    EXPECT_TRUE(sdk().isShowing());
    // A load is good for one show: the ad stops counting as loaded as soon as it is on screen.
    EXPECT_FALSE(ad->IsLoaded());
    // Halfway through the 2 s video only the opening has been raised. The second run ends at 2.2
    // s, past the end, where the reward must come before the closing.
    world.RunFor(1.f);
    EXPECT_EQ(record.names(), (Names{"loaded", "opening"}));
    world.RunFor(1.2f);
    EXPECT_EQ(record.names(), (Names{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(sdk().isShowing());
    for (auto id : record.threads()) EXPECT_EQ(id, sdk().workerThreadId());
}

TEST_F(AdSdkNetwork, ClosingEarlyOnlyCloses) {
    auto ad = LoadedVideo();
    ad->Show();
    world.RunFor(0.5f);
    AdVideoOverlay* overlay = sdk().showing();
    ASSERT_NE(overlay, nullptr);
    // The tap goes through the event system to the middle of the button instead of calling Close,
    // so this also checks that the button can be reached on screen.
    TapAt(*overlay->closeButton()->gameObject().GetComponent<RectTransform>());
    world.RunFor(0.1f);
    // At 0.5 s of 2 s the video is not watched to its end, so "closed" follows "opening" with no
    // "reward" between them.
    EXPECT_EQ(record.names(), (Names{"loaded", "opening", "closed"}));
    EXPECT_FALSE(sdk().isShowing());
}

TEST_F(AdSdkNetwork, ShowsThatCannotPlayReportWhy) {
    struct Case {
        const char* name;
        bool load;
        bool failMode;
        const char* report;
    };
    const Case cases[] = {
        {"not loaded", false, false, "failedToShow:The ad is not loaded"},
        {"failure mode", true, true, "failedToShow:The ad could not be played"},
    };
    for (const auto& c : cases) {
        sdk().SetConfig(AdNetworkBuilder().FailToShow(c.failMode).Build());
        EventRecord r;
        auto ad = AdRewardedVideo::Create("unit");
        ad->OnAdFailedToShow.Add(r.Note("failedToShow"));
        // Subscribed so that an ad which opened after all would add a second name and break the
        // comparison below.
        ad->OnAdOpening.Add(r.Note("opening"));
        // The failure-mode case has to load first, or its show would be refused for not being
        // loaded and the other reason would go untested.
        if (c.load) ad->LoadAd(AdRequest{});
        world.RunFor(0.6f);
        ad->Show();
        EXPECT_FALSE(sdk().isShowing()) << c.name;
        // The reason is raised by the network's thread, so a step is given for it to arrive before
        // the record is read.
        world.Step();
        EXPECT_EQ(r.names(), Names{c.report}) << c.name;
    }
}

TEST_F(AdSdkNetwork, OneAdOnScreenAtATime) {
    auto first = LoadedVideo();
    EventRecord second;
    auto other = AdRewardedVideo::Create("unit");
    other->OnAdFailedToShow.Add(second.Note("failedToShow"));
    other->LoadAd(AdRequest{});
    world.RunFor(0.6f);
    first->Show();
    other->Show();
    world.Step();
    EXPECT_EQ(second.names(), Names{"failedToShow:Another ad is on screen"});
    // A refused show does not use up the ad, so it can still be shown once the screen is free.
    EXPECT_TRUE(other->IsLoaded());
}

TEST_F(AdSdkNetwork, InterstitialClosesWhenWatchedOrClosed) {
    for (bool watch : {true, false}) {
        EventRecord r;
        auto ad = AdInterstitial::Create("unit");
        ad->OnAdClosed.Add(r.Note("closed"));
        ad->LoadAd(AdRequest{});
        world.RunFor(0.6f);
        ASSERT_TRUE(ad->IsLoaded());
        ad->Show();
        if (watch) {
            // The full-screen video lasts 1 s, so 1.2 s lets it end by itself. Both ways out must
            // raise "closed" exactly once.
            world.RunFor(1.2f);
        } else {
            sdk().showing()->Close();
            world.Step();
        }
        EXPECT_EQ(r.names(), Names{"closed"}) << watch;
        EXPECT_FALSE(sdk().isShowing());
    }
}

TEST_F(AdSdkNetwork, OverlayBlocksTheGameAndCountsDown) {
    SceneObject& game = world.CreateObject("GameCanvas");
    game.AddComponent<Canvas>();
    game.AddComponent<RectTransform>();
    SceneObject& b = game.CreateChild("Play");
    auto& rect = b.AddComponent<RectTransform>();
    rect.SetSizeDelta(Vec2(600.f, 600.f));
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
    // This first tap proves that the button can be hit. Without it, the unchanged count under the
    // overlay could just mean that the tap missed.
    TapAt(rect);
    ASSERT_EQ(clicks, 1);

    auto ad = LoadedVideo();
    ad->Show();
    world.Step();
    TapAt(rect);
    EXPECT_EQ(clicks, 1);
    AdVideoOverlay* overlay = sdk().showing();
    ASSERT_NE(overlay, nullptr);
    // The text shows whole seconds left of the 2 s video: "2" right after the start and "1" a
    // second later.
    EXPECT_EQ(overlay->countdownText()->text, "2");
    world.RunFor(1.f);
    EXPECT_EQ(overlay->countdownText()->text, "1");
    // This passes the end of the video, so the overlay pointer is not used from here on. The extra
    // step comes before the tap that must reach the game's button again.
    world.RunFor(1.2f);
    world.Step();
    TapAt(rect);
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdSdkNetwork, OverlayOutlivesASceneLoad) {
    world.AddSceneToBuild("Next", [](Scene&) {});
    auto ad = LoadedVideo();
    ad->Show();
    // The overlay is on screen when the scene changes. It must still be there 0.3 s later and run
    // on to its normal end, which the 2.3 s in total cover.
    world.LoadScene("Next");
    world.RunFor(0.3f);
    EXPECT_TRUE(sdk().isShowing());
    world.RunFor(2.f);
    EXPECT_EQ(record.names().back(), "closed");
}

TEST_F(AdSdkNetwork, BannerAppearsWhenLoadedAndGoesOnDestroy) {
    auto banner = AdBannerView::Create("unit", AdSize::Banner, AdPosition::Top);
    banner->LoadAd(AdRequest{});
    EXPECT_FALSE(banner->isVisible());
    world.RunFor(0.6f);
    ASSERT_TRUE(banner->isVisible());
    // The test creates no canvas of its own, so the one found belongs to the banner. That also
    // gives meaning to the null result after Destroy.
    auto* strip = world.FindObjectOfType<Canvas>();
    ASSERT_NE(strip, nullptr);
    Image* image = strip->gameObject().GetComponentInChildren<Image>();
    ASSERT_NE(image, nullptr);
    RectTransform* rt = image->rectTransform();
    // Screen coordinates grow upwards, so a banner at the top has its upper edge at the full
    // screen height.
    EXPECT_NEAR(rt->ScreenRect().max.y, strip->screenSize().y, 1e-3f);
    banner->Destroy();
    world.Step();
    EXPECT_FALSE(banner->isVisible());
    EXPECT_EQ(world.FindObjectOfType<Canvas>(), nullptr);

    // A banner destroyed while its load is on the way never appears.
    auto late = AdBannerView::Create("unit", AdSize::Banner, AdPosition::Bottom);
    late->LoadAd(AdRequest{});
    // The load would be answered at 0.5 s. Running to 0.6 s gives that answer its chance to show
    // the banner by mistake.
    late->Destroy();
    world.RunFor(0.6f);
    EXPECT_FALSE(late->isVisible());
}

TEST(AdSdkWorker, QuitJoinsTheWorkerAndDropsWhatIsPending) {
    // Taken before the world exists, so that the later counts can be compared with it whatever
    // threads the process already has.
    const int before = ThreadCount();
    EventRecord record;
    {
        World world;
        auto& sdk = world.Service<AdNetworkSdk>();
        sdk.SetConfig(AdNetworkBuilder().Build());
        // The returned reference is dropped on purpose: asking for the service is enough to create
        // it and start its thread. With the first network's worker that makes the two extra
        // threads.
        world.Service<AdPlacementSdk>();
        EXPECT_EQ(ThreadCount(), before + 2);
        auto ad = AdRewardedVideo::Create("unit");
        Subscribe(*ad, record);
        ad->LoadAd(AdRequest{});
        world.Quit();
        // The load was due 0.5 s after the request, so a full second would reveal an event that
        // survived Quit.
        world.RunFor(1.f);
        EXPECT_EQ(sdk.pendingCount(), 0u);
    }
    EXPECT_TRUE(record.names().empty());
    // Compared after the world is gone. A worker left running would keep the count above the
    // starting value.
    EXPECT_EQ(ThreadCount(), before);
}

}  // namespace
}  // namespace plugins
