// The HUD's screens at the end of a run, on the HudScene fixture
// (hud_fixture.h): the win and lose panels sliding in from where they are
// parked, and the continue countdown (its digits, the no-thanks button that
// comes at three seconds, continue posting the checkpoint and the reset). The
// last test makes a bare HUD with none of its fields set, which must name
// each empty field once and go on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_data.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "hud_fixture.h"

namespace {

using namespace hud_fixture;
using Observer::EventID;

// --- Win and lose panels -------------------------------------------------------

TEST(HudPanels, WinGameSlidesTheWinPanelToTheCentreInThreeTenths) {
    HudScene s;
    // A frame runs before the event, so WinGame reaches a HUD that has already been through its
    // first frame.
    s.world.Step();
    s.Post(EventID::WinGame);
    // The slide is timed from the post, as the step above has already moved the scene's clock on.
    const double posted = s.Now();
    EXPECT_TRUE(s.Shown(s.hud->winPanel));
    // Halfway through, the panel must lie strictly between its parked x and the centre. That
    // catches a panel that jumps straight there or never sets off, and leaves the easing curve
    // free.
    s.RunUntil(posted + 0.15);
    const engine::Vec2 mid = s.hud->winPanelTrf->anchoredPosition();
    EXPECT_GT(mid.x, kParked.x);
    EXPECT_LT(mid.x, 0.f);
    // A hundredth of a second past the slide's 0.3 s leaves room for its last frame. The exact
    // comparison then shows that the slide ends on its target, not just near it.
    s.RunUntil(posted + 0.31);
    EXPECT_EQ(s.hud->winPanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
}

TEST(HudPanels, LoseGameSlidesTheLosePanelInAndAllowsTheRatePopup) {
    HudScene s;
    s.world.Step();
    // The countdown is put up and showRate cleared by hand, so the changes checked below can only
    // come from LoseGame.
    s.hud->countdownPanel->SetActive(true);
    s.manager->showRate = false;
    s.Post(EventID::LoseGame);
    const double posted = s.Now();
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_TRUE(s.manager->showRate);
    s.RunUntil(posted + 0.31);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(s.Shown(s.hud->winPanel));
}

// --- The continue countdown ------------------------------------------------------

struct CountdownScene : HudScene {
    CountdownScene() {
        // The start is read after the post, so the times given to At count from the CountDown
        // event and not from the scene's creation.
        world.Step();
        Post(EventID::CountDown);
        start = Now();
    }
    // Runs to a mark t seconds after the event, so successive calls do not add up: At(3.65) after
    // At(3.3) runs only 0.35 s more.
    void At(double t) { RunUntil(start + t); }
    std::string Digit() const { return hud->countdownText->text; }
    double start = 0.0;
};

TEST(HudCountdown, ShowsFiveToOneASecondEachThenTheLosePanelAtFivePointTwo) {
    CountdownScene s;
    EXPECT_TRUE(s.Shown(s.hud->countdownPanel));
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    EXPECT_EQ(s.hud->countdownTime, 5);

    struct Mark {
        double at;
        const char* digit;
    };
    // The first change is bracketed: 5 still shows at 1.05 s and 4 shows by 1.15 s. The later
    // digits are read 0.15 s past their second, and the 1 must last beyond the fifth second with
    // the lose panel still away.
    for (const Mark& m : {Mark{0.15, "5"}, Mark{1.05, "5"}, Mark{1.15, "4"}, Mark{2.15, "3"},
                          Mark{3.15, "2"}, Mark{4.15, "1"}, Mark{5.05, "1"}}) {
        s.At(m.at);
        SCOPED_TRACE(::testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(s.Digit(), m.digit);
        EXPECT_TRUE(s.Shown(s.hud->countdownPanel));
        EXPECT_FALSE(s.Shown(s.hud->losePanel));
    }
    // These two marks bracket the hand-over at 5.2 s, with 0.05 s to spare on each side.
    s.At(5.15);
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
    s.At(5.25);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_TRUE(s.manager->showRate);
}

TEST(HudCountdown, NoThanksAppearsAtThreeSecondsWhileTheThreeShowsAndFadesItsLabelIn) {
    CountdownScene s;
    s.At(2.95);
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    // The button is due on the third second, but the digit changes a little after it, so for a
    // moment the button and the 3 are on screen together.
    s.At(3.02);
    EXPECT_TRUE(s.Shown(s.hud->noThanks));
    EXPECT_EQ(s.Digit(), "3");
    // Only "less than one" is asked, since a frame or so of the fade may already have run.
    EXPECT_LT(s.hud->noThanksBtnText->alpha(), 1.f);
    s.At(3.72);
    EXPECT_FLOAT_EQ(s.hud->noThanksBtnText->alpha(), 1.f);
}

TEST(HudCountdown, NoThanksShowsTheLosePanelAtOnceAndTheCountdownStillEndsThere) {
    CountdownScene s;
    s.At(3.3);
    s.Tap(*s.hud->noThanksBtn);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    // The tap came at 3.3 s, so the 0.3 s slide is over by now.
    s.At(3.65);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
    // This is past 5.2 s, where the countdown ends by itself. A slide started again from the
    // parked place would be only 0.1 s into its 0.3 s here, so finding the panel at the exact
    // centre rules that out.
    s.At(5.3);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
}

TEST(HudCountdown, ContinuePostsCheckpointThenResetAndStopsTheCountdown) {
    CountdownScene s;
    // Read before the tap, because the test checks the rise and not what the store happens to
    // hold.
    const int revives = GameData::ReviveTimes();
    s.At(2.0);
    s.Tap(*s.continueButton);

    // The whole list is compared, so the checkpoint must come before the reset and no other event
    // the recorder hears may slip in.
    EXPECT_EQ(s.recorder->heard,
              (std::vector<EventID>{EventID::ContinueCheckPoint, EventID::ResetPosAfterRevive}));
    EXPECT_EQ(GameData::ReviveTimes(), revives + 1);
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    // The hint and the first-tap button are back because the run now waits for another tap before
    // it moves.
    EXPECT_TRUE(s.Shown(s.hud->holdNDrag));
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));

    // Neither the no-thanks timer nor the end of the countdown follows.
    s.At(6.0);
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.manager->showRate);
    // The panel has not left its parked place, so no slide was started behind the hidden screen
    // either.
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), kParked);
    // The text stays as it was at the tap: at 2.0 s the 4 had not yet given way to the 3.
    EXPECT_EQ(s.Digit(), "4");
}

TEST(HudCountdown, AfterAContinueTheNextTapStartsTheRunAgain) {
    CountdownScene s;
    s.At(1.0);
    s.Tap(*s.continueButton);
    // Camera, follower and music are switched off by hand, so that only the second tap can account
    // for their running below. The list is cleared because it still holds the two events of the
    // continue.
    s.camFollow->followPlayer = false;
    s.follower->SetEnabled(false);
    s.music->Stop();
    s.recorder->heard.clear();

    s.world.Step();
    s.Tap(*s.firstTapButton);
    EXPECT_EQ(s.recorder->heard, std::vector<EventID>{EventID::OnStartGame});
    EXPECT_TRUE(s.camFollow->followPlayer);
    EXPECT_TRUE(s.follower->enabled());
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_FALSE(s.Shown(s.hud->holdNDrag));
}

// --- A HUD the designer left half-wired -------------------------------------------

TEST(HudMissingFields, EveryEventAndHandlerLogsTheEmptyFieldAndGoesOn) {
    // The capture is opened before the world, so it also catches what the HUD logs while it is
    // built and on its first frame.
    engine::LogCapture log;
    engine::World world;
    InGameUI* hud = nullptr;
    {
        engine::World::BuildScope build(world);
        hud = &world.CreateObject("HUD").AddComponent<InGameUI>();
    }
    world.Step();
    auto& bus = Observer::EventDispatcher::Instance();
    for (EventID id : {EventID::WinGame, EventID::LoseGame, EventID::UpdateCoin, EventID::CountDown,
                       EventID::TextMiss})
        bus.PostEvent(id);
    // The handlers are called directly, as this HUD has no buttons to tap.
    hud->FisrtTap();
    hud->ScoreCurrentUpdate();
    hud->TextSpeedPop("Cool!");
    // Six seconds outlast the 5.2 s countdown, so its ending also meets the empty fields.
    // ContinueOnClick comes afterwards because it would stop the countdown early.
    world.RunFor(6.f);
    hud->ContinueOnClick();
    world.Step();

    for (const char* field : {"fadeIn", "coinTxt", "scoreCurrent", "winPanel", "losePanelTrf",
                              "MissTxtPrefab", "camFollow", "gameManager", "countdownText"})
        EXPECT_TRUE(log.Contains(std::string("InGameUI: field '") + field + "' is not set",
                                 engine::LogLevel::Error))
            << field;
    // Once per field, not once per call.
    int coinTxtReports = 0;
    // coinTxt suits this check because the HUD writes it on its first frame and again on
    // UpdateCoin, so a report for each use would be counted at least twice.
    for (const auto& e : log.Entries())
        if (e.text.starts_with("InGameUI: field 'coinTxt' is not set")) ++coinTxtReports;
    EXPECT_EQ(coinTxtReports, 1);
}

}  // namespace
