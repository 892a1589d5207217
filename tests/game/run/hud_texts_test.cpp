// The HUD's texts, on the HudScene fixture (hud_fixture.h): the coin total
// (refreshed only when UpdateCoin is posted), the run's score with its pulse,
// and the pop-up texts under their anchor (a miss, a speed change), which
// stay, reuse the oldest once there are many, and pop once per miss after the
// HUD is switched off and on.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_data.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "hud_fixture.h"

namespace {

using namespace hud_fixture;
using Observer::EventID;

// --- Coins, score and pop-up texts -------------------------------------------

TEST(HudTexts, CoinTotalFollowsTheStoreOnlyWhenUpdateCoinIsPosted) {
    HudScene s;
    GameData::CoinData(7);
    s.world.Step();
    EXPECT_EQ(s.hud->coinTxt->text, "7");
    GameData::CoinData(9);
    s.world.Step();
    EXPECT_EQ(s.hud->coinTxt->text, "7");
    s.Post(EventID::UpdateCoin);
    EXPECT_EQ(s.hud->coinTxt->text, "9");
}

TEST(HudTexts, ScoreShowsTheRunsCoinsNotTheTotalAndPulses) {
    HudScene s;
    GameData::CoinData(500);
    s.world.Step();
    s.manager->bonusCoin = 12;
    s.hud->ScoreCurrentUpdate();
    EXPECT_EQ(s.hud->scoreCurrent->text, "12");
    EXPECT_TRUE(s.scoreAnim->isPlaying());
    EXPECT_EQ(s.scoreAnim->currentClip(), InGameUI::kScoreTrigger);
}

TEST(HudTexts, PopUpTextsAppearUnderTheAnchorAtItsOwnLocalOffsetAndStay) {
    HudScene s;
    s.world.Step();
    const engine::Vec3 anchorLocal = s.missAnchor->transform().localPosition();

    struct Case {
        const char* what;
        std::function<void(HudScene&)> pop;
        std::string expected;
    };
    const Case cases[] = {
        {"miss event", [](HudScene& h) { h.Post(EventID::TextMiss); }, "Miss!"},
        {"speed text", [](HudScene& h) { h.hud->TextSpeedPop("Speed x2"); }, "Speed x2"},
        {"cool", [](HudScene& h) { h.hud->TextSpeedPop("Cool!"); }, "Cool!"},
    };
    size_t expectedChildren = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pop(s);
        ++expectedChildren;
        ASSERT_EQ(s.missAnchor->childCount(), expectedChildren);
        engine::SceneObject& popped = s.missAnchor->child(expectedChildren - 1);
        EXPECT_TRUE(popped.activeInHierarchy());
        EXPECT_EQ(popped.GetComponent<engine::Text>()->text, c.expected);
        EXPECT_EQ(popped.transform().localPosition(), anchorLocal);
        EXPECT_EQ(popped.transform().localRotation(), engine::Quat(1.f, 0.f, 0.f, 0.f));
    }
    // The HUD never gives them back.
    s.RunUntil(s.Now() + 3.0);
    EXPECT_EQ(s.missAnchor->childCount(), expectedChildren);
}

TEST(HudTexts, ALongRunOfPopUpsReusesTheOldestTextsInsteadOfPilingUp) {
    HudScene s;
    s.world.Step();
    for (int i = 0; i < InGameUI::kPopTextCapacity + 3; ++i)
        s.hud->TextSpeedPop("x" + std::to_string(i));
    int shown = 0;
    bool newestShows = false;
    for (size_t i = 0; i < s.missAnchor->childCount(); ++i) {
        engine::SceneObject& t = s.missAnchor->child(i);
        if (!t.activeInHierarchy()) continue;
        ++shown;
        newestShows |= t.GetComponent<engine::Text>()->text ==
                       "x" + std::to_string(InGameUI::kPopTextCapacity + 2);
    }
    EXPECT_EQ(shown, InGameUI::kPopTextCapacity);
    EXPECT_TRUE(newestShows);
}

TEST(HudTexts, AHudSwitchedOffAndOnPopsEachMissOnce) {
    HudScene s;
    s.world.Step();
    s.hud->gameObject().SetActive(false);
    s.hud->gameObject().SetActive(true);
    s.Post(EventID::TextMiss);
    EXPECT_EQ(s.missAnchor->childCount(), 1u);
}

}  // namespace
