// The facade: which network is asked, in which order, and what the caller hears.
#include "ads_test_fixture.h"

#include "game/ads/advertisment_synthetic.h"

namespace ads_test {
namespace {

using engine::LogLevel;

// Sends video and full-screen requests through both adapters to the tests' networks, then compares
// the returned network with what is on screen and which callbacks ran. A typical case builds a
// fresh world, settles the first loads, asks once and runs world time past the end of the ad,
// because a reward arrives frames after the call. The two counters belong to the fixture and are
// not zeroed by a new build, so a test that loops over cases clears them itself.
const char* Name(TypeAds t) {
    switch (t) {
        case TypeAds::Null:
            return "Null";
        case TypeAds::Admob:
            return "Admob";
        case TypeAds::PlacementAds:
            return "PlacementAds";
    }
    return "?";
}

class AdsFacade : public AdsTest {
  protected:
    int completed = 0;
    int notAvailable = 0;
    // The callbacks capture the fixture and not locals of this helper, because a reward can run
    // long after it has returned. The result is the network that took the request, or Null when
    // none did.
    TypeAds Ask(TypeAds preferred) {
        return AdvertismentSynthetic::ShowVideoReward(
            preferred, [this] { ++completed; }, [this] { ++notAvailable; });
    }
};

TEST_F(AdsFacade, TriesThePreferredNetworkThenTheOther) {
    struct Case {
        TypeAds preferred;
        int admobFill;
        int placementFill;
        TypeAds shows;
    };
    // With both networks filled, the preference alone decides. In the third row the preferred
    // placement network is empty, so the request moves on and Admob is returned; the fourth row is
    // the mirror case.
    const Case cases[] = {
        {TypeAds::PlacementAds, 100, 100, TypeAds::PlacementAds},
        {TypeAds::Admob, 100, 100, TypeAds::Admob},
        {TypeAds::PlacementAds, 100, 0, TypeAds::Admob},
        {TypeAds::Admob, 0, 100, TypeAds::PlacementAds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("prefers ") + Name(c.preferred) + ", expects " + Name(c.shows));
        completed = notAvailable = 0;
        // The count is static and not part of the world, and the check for exactly 1 below needs
        // every case to start from zero.
        CheckDay::NumInDay = 0;
        Build({.admobFill = c.admobFill, .placementFill = c.placementFill});
        Settle();
        EXPECT_EQ(Ask(c.preferred), c.shows);
        const bool admobShows = c.shows == TypeAds::Admob;
        EXPECT_EQ(admobSdk().isShowing(), admobShows);
        EXPECT_EQ(placementSdk().isShowing(), !admobShows);
        EXPECT_EQ(completed, 0) << "the reward comes when the video ends, not before";
        WatchToEnd();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(notAvailable, 0);
        // One watched video adds one whichever network showed it: both count towards the same
        // daily number.
        EXPECT_EQ(CheckDay::NumInDay, 1);
    }
}

TEST_F(AdsFacade, BothEmptyReportsNotAvailableOnceAndNeverCompletes) {
    for (TypeAds preferred : {TypeAds::Admob, TypeAds::PlacementAds}) {
        SCOPED_TRACE(Name(preferred));
        completed = notAvailable = 0;
        Build({.admobFill = 0, .placementFill = 0});
        Settle();
        EXPECT_EQ(Ask(preferred), TypeAds::Null);
        EXPECT_EQ(notAvailable, 1) << "at once, before the call returns";
        EXPECT_FALSE(VideoOnScreen());
        // Three seconds outlast a whole 2 s video, so a late reward or a second report would have
        // arrived before the checks.
        world->RunFor(3.f);
        EXPECT_EQ(notAvailable, 1);
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(AdsFacade, NullAsksNoNetwork) {
    Build();
    Settle();
    // Kept for an identity check: after the Null request the adapter must still hold this same ad,
    // neither used up nor replaced.
    const auto* video = admob->rewardedAd.get();
    ASSERT_TRUE(admob->rewardedAd->IsLoaded());
    EXPECT_EQ(Ask(TypeAds::Null), TypeAds::Null);
    EXPECT_EQ(notAvailable, 1);
    EXPECT_FALSE(VideoOnScreen());
    EXPECT_EQ(admob->rewardedAd.get(), video);

    // Not even the adapters' lookup, which would complain when they are missing.
    Build({.placeAdmob = false, .placePlacement = false});
    // Capturing starts after the build, so the log holds just what the request itself causes.
    engine::LogCapture log;
    EXPECT_EQ(Ask(TypeAds::Null), TypeAds::Null);
    // The counter was not cleared after the first request, hence 2.
    EXPECT_EQ(notAvailable, 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // No network was even made.
    EXPECT_EQ(world->FindService<plugins::AdNetworkSdk>(), nullptr);
    EXPECT_EQ(world->FindService<plugins::AdPlacementSdk>(), nullptr);
}

TEST_F(AdsFacade, AMissingAdapterIsASetUpErrorAndCountsAsEmpty) {
    Build({.placeAdmob = false});
    Settle();
    engine::LogCapture log;
    // The missing adapter is logged as an error but does not end the search, so the other network
    // still gets its turn.
    EXPECT_EQ(Ask(TypeAds::Admob), TypeAds::PlacementAds);
    EXPECT_TRUE(
        log.Contains("AdmodAdvertisement must be added to scene before run!", LogLevel::Error));

    Build({.placeAdmob = false, .placePlacement = false});
    EXPECT_EQ(Ask(TypeAds::PlacementAds), TypeAds::Null);
    // The first request was served by the placement network and reported nothing; this 1 comes
    // from the second.
    EXPECT_EQ(notAvailable, 1);
}

TEST_F(AdsFacade, ASkippedVideoTellsTheCallerNothing) {
    for (TypeAds network : {TypeAds::Admob, TypeAds::PlacementAds}) {
        SCOPED_TRACE(Name(network));
        completed = notAvailable = 0;
        Build();
        Settle();
        ASSERT_EQ(Ask(network), network);
        // Half a second into a 2 s video, so the tap is a skip and not a normal end.
        world->RunFor(0.5f);
        TapClose();
        // With the 0.1 s inside TapClose this makes 2.6 s since the start, past the moment an
        // unskipped video would have paid.
        world->RunFor(2.f);
        EXPECT_EQ(completed, 0);
        EXPECT_EQ(notAvailable, 0);
        EXPECT_EQ(CheckDay::NumInDay, 0);
    }
}

TEST_F(AdsFacade, InterstitialFallsBackAndCompletesAtOnceWhenNoneCanShow) {
    struct Case {
        TypeAds preferred;
        int admobFill;
        int placementFill;
        TypeAds shows;
    };
    const Case cases[] = {
        {TypeAds::Admob, 100, 100, TypeAds::Admob},
        {TypeAds::Admob, 0, 100, TypeAds::PlacementAds},
        {TypeAds::PlacementAds, 100, 0, TypeAds::Admob},
        {TypeAds::PlacementAds, 0, 0, TypeAds::Null},
        {TypeAds::Null, 100, 100, TypeAds::Null},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("prefers ") + Name(c.preferred) + ", expects " + Name(c.shows));
        Build({.admobFill = c.admobFill, .placementFill = c.placementFill});
        Settle();
        int done = 0;
        EXPECT_EQ(AdvertismentSynthetic::ShowInterstitial(c.preferred, [&] { ++done; }), c.shows);
        // Without an ad the callback runs before the call returns; with one on screen it waits for
        // the end. Both ways lead to exactly one call, so a caller can put its next step there.
        EXPECT_EQ(done, c.shows == TypeAds::Null ? 1 : 0);
        world->RunFor(1.3f);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(AdsFacade, HasVideoAndDailyLimitQueries) {
    Build({.admobFill = 0, .placementFill = 0});
    Settle();
    EXPECT_FALSE(AdvertismentSynthetic::CheckHasVideo());
    Build({.admobFill = 0, .placementFill = 100});
    Settle();
    EXPECT_TRUE(AdvertismentSynthetic::CheckHasVideo());

    EXPECT_TRUE(AdvertismentSynthetic::CheckHasVideoOnDay());
    // Reaching the limit is enough: at 3 of 3 the answer is already no.
    CheckDay::NumInDay = 3;  // the limit of the test settings
    EXPECT_FALSE(AdvertismentSynthetic::CheckHasVideoOnDay());
}

}  // namespace
}  // namespace ads_test
