// The doubled reward on the end screens, on the EndScene fixture
// (end_screen_fixture.h) with its simulated ad networks: a watched video pays
// twice the run's coins once and retires the offer; no fill shows the notice,
// a video that fails or is closed early pays nothing and the offer stays. The
// last test plays a lost run through: the reward reported on the network's
// own thread is paid on the main thread, and the replay starts at song speed.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "end_screen_fixture.h"
#include "engine/core/behaviour.h"
#include "game/ads/admod_advertisement.h"
#include "game/core/callback.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "plugins/ads/ad_network_sdk.h"

namespace {

using namespace end_screen_fixture;

// --- the doubled reward ----------------------------------------------------------

void CheckDoubledReward(Screen screen) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(screen);
    s.RunToAfterShow(2.0);  // the celebration's coins have landed
    ASSERT_EQ(s.FlyingCoins(), 0);

    s.Tap(screen, "X2Btn");
    EXPECT_TRUE(s.VideoOnScreen());
    s.world.RunFor(1.f);
    EXPECT_EQ(GameData::CoinData(), 50) << "nothing is paid before the video ends";
    EXPECT_EQ(s.CoinBonus(screen)->text, "7");

    s.world.RunFor(1.3f);
    EXPECT_FALSE(s.VideoOnScreen());
    EXPECT_EQ(GameData::CoinData(), 64) << "2 x 7 on top of the run's own 7";
    EXPECT_EQ(s.CoinBonus(screen)->text, "14");
    EXPECT_EQ(s.hud()->coinTxt->text, "64") << "the HUD heard UpdateCoin";
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.X2(screen)->IsInteractable());
    EXPECT_FALSE(s.Flashy(screen)->activeSelf());

    // The spent button takes no more taps; a scripted call pays nothing either.
    s.Tap(screen, "X2Btn");
    EXPECT_FALSE(s.VideoOnScreen());
    if (screen == Screen::Win)
        s.win()->GetCoinOnClick();
    else
        s.lose()->GetX2CoinOnClick();
    EXPECT_FALSE(s.VideoOnScreen());
    s.world.RunFor(3.f);
    EXPECT_EQ(GameData::CoinData(), 64);
    EXPECT_TRUE(s.Popups().empty());
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(WinScreenReward, PaysTwiceTheRunsCoinsOnceAndRetiresTheOffer) {
    CheckDoubledReward(Screen::Win);
}

TEST(LoseScreenReward, PaysTwiceTheRunsCoinsOnceAndRetiresTheOffer) {
    CheckDoubledReward(Screen::Lose);
}

// No fill: nothing to show, so the notice. A video that fails as it starts
// reports nothing to the screen: no notice, and no pay.
void CheckNoReward(Screen screen) {
    struct Case {
        int fill;
        bool failToShow;
        bool notice;
    };
    for (Case c : {Case{0, false, true}, Case{100, true, false}}) {
        SCOPED_TRACE(c.notice ? "no video" : "fails to play");
        EndScene s({.fill = c.fill, .failToShow = c.failToShow});
        s.EndRun(7, 50);
        s.Show(screen);
        s.RunToAfterShow(0.5);
        s.Tap(screen, "X2Btn");
        EXPECT_EQ(s.Popups(), c.notice ? std::vector<std::string>{std::string("Notice|") + kNoVideo}
                                       : std::vector<std::string>{});
        s.world.RunFor(3.f);
        EXPECT_EQ(GameData::CoinData(), 50);
        EXPECT_EQ(s.CoinBonus(screen)->text, "7");
        EXPECT_TRUE(s.X2(screen)->IsInteractable()) << "the offer can be tried again";
        EXPECT_TRUE(s.Flashy(screen)->activeSelf());
    }
}

TEST(WinScreenReward, WithoutAVideoTheNoticeShowsAndNothingIsPaid) {
    CheckNoReward(Screen::Win);
}

TEST(LoseScreenReward, WithoutAVideoTheNoticeShowsAndNothingIsPaid) {
    CheckNoReward(Screen::Lose);
}

TEST(LoseScreenReward, AVideoClosedEarlyPaysNothingAndTheOfferStays) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.5);
    s.Tap(Screen::Lose, "X2Btn");
    s.world.RunFor(0.5f);
    s.CloseVideo();
    s.world.RunFor(3.f);
    EXPECT_FALSE(s.VideoOnScreen());
    EXPECT_EQ(GameData::CoinData(), 50);
    EXPECT_TRUE(s.X2(Screen::Lose)->IsInteractable());

    // Tried again and watched: paid once.
    s.Tap(Screen::Lose, "X2Btn");
    ASSERT_TRUE(s.VideoOnScreen());
    s.world.RunFor(2.5f);
    EXPECT_EQ(GameData::CoinData(), 64);
}

// --- the whole chain ---------------------------------------------------------------

// Notes the thread every UpdateCoin reaches the bus on.
class CoinWatcher : public engine::Behaviour {
  public:
    std::vector<std::thread::id> threads;

  protected:
    void OnCreate() override {
        Observer::EventDispatcherExtension::RegisterListener(
            *this, EventID::UpdateCoin, Observer::Callback::Bind(this, &CoinWatcher::Heard));
    }

  private:
    void Heard() { threads.push_back(std::this_thread::get_id()); }
};

TEST(LoseScreenScenario,
     ALostRunsDoubledCoinsArriveFromTheNetworkThreadAndTheReplayStartsAtSongSpeed) {
    // Only the first network has a video, so the test can listen to it.
    EndScene s({.placementFill = 0});
    const std::thread::id main = std::this_thread::get_id();
    auto* watcher = &s.world.CreateObject("CoinWatcher").AddComponent<CoinWatcher>();
    GameData::CoinData(100);

    // The run, as the player's rules play it: a colour plane speeds the ball
    // up, nine coins are paid one by one, then the final failure.
    s.manager->speed = 45;
    s.manager->bonusCoin = 0;
    for (int coin = 0; coin < 9; ++coin) {
        GameData::CoinData(GameData::CoinData() + 1);
        s.manager->bonusCoin += 1;
        Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateCoin);
        s.world.RunFor(0.1f);
    }
    EXPECT_EQ(s.hud()->coinTxt->text, "109");
    s.manager->showRate = true;
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.5);
    EXPECT_EQ(s.lose()->coinBonus->text, "9");
    EXPECT_EQ(s.HighScore(kLevelIndex), 9);

    auto* admob = VariRivove::Ads::AdmodAdvertisement::Instance();
    ASSERT_TRUE(admob && admob->rewardedAd && admob->rewardedAd->IsLoaded());
    std::mutex guard;
    std::thread::id earnedOn;
    admob->rewardedAd->OnUserEarnedReward.Add([&] {
        std::lock_guard lock(guard);
        earnedOn = std::this_thread::get_id();
    });
    watcher->threads.clear();

    s.Tap(Screen::Lose, "X2Btn");
    ASSERT_TRUE(plugins::AdNetworkSdk::Current().isShowing());
    s.world.RunFor(2.5f);

    {
        std::lock_guard lock(guard);
        EXPECT_NE(earnedOn, std::thread::id()) << "the network reported the reward";
        EXPECT_NE(earnedOn, main) << "from its own thread";
    }
    ASSERT_EQ(watcher->threads.size(), 1u);
    EXPECT_EQ(watcher->threads[0], main) << "the reward was paid on the main thread";
    EXPECT_EQ(GameData::CoinData(), 127) << "109 + 2 x 9";
    EXPECT_EQ(s.lose()->coinBonus->text, "18");
    EXPECT_EQ(s.hud()->coinTxt->text, "127");
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.lose()->x2Btn->IsInteractable());

    s.Tap(Screen::Lose, "ReplayBtn");
    s.world.RunFor(0.2f);
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_EQ(GameData::SpeedBallSave(), kSongSpeed);
    EXPECT_EQ(GameData::ReplayTimes(), 1);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    EXPECT_EQ(s.hud()->coinTxt->text, "127") << "the new run's HUD shows the paid balance";
    EXPECT_TRUE(s.lose()->x2Btn->interactable) << "a new scene brings the offer back";
    EXPECT_TRUE(s.ScreenErrors().empty());
}

}  // namespace
