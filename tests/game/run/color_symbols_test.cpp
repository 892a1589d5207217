// The colour symbols in a run: the player's ball wears the symbol of its
// colour and changes it with the colour, the balls and planes name theirs,
// and the stored setting decides whether any of them shows.
#include <gtest/gtest.h>

#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/run/change_color_plane.h"
#include "game/run/color_ball_controller.h"
#include "game/run/color_symbols.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/run/player_symbol.h"
#include "game/run/spawn_ball.h"

namespace {

using test_levels::Group;
using test_levels::Level;

engine::MeshRenderer& SymbolOf(RunHarness& run) {
    PlayerSymbol* symbol = run.world().FindObjectOfType<PlayerSymbol>();
    EXPECT_NE(symbol, nullptr);
    return *symbol->GetComponent<engine::MeshRenderer>();
}

Chart PlaneLevel() {
    ChartPlane blue;
    blue.z = 40.f;
    blue.colour = ChartColour::Blue;
    blue.speed = 15;
    blue.text = "Blue!";
    return Level({Group(120.f, 3.f, 0.f, -3.f)}, {blue});
}

TEST(ColorSymbolsRun, ThePlayersSymbolFollowsItsColourItsPlaceAndItsBall) {
    RunHarness run(PlaneLevel());
    run.Load();
    run.Step(2);
    engine::MeshRenderer& symbol = SymbolOf(run);
    EXPECT_TRUE(symbol.enabled()) << "on by default";
    EXPECT_EQ(symbol.mesh, ColorSymbols::Shape(ColorSymbols::IndexOf("Red")));

    // Steered sideways, the symbol stays on the ball (it does not spin with it).
    run.TapFirstTap();
    run.HoldFinger();
    for (int i = 0; i < 10; ++i) {
        run.MoveFinger(-30.f);
        run.Step();
    }
    const engine::Vec3 ball = run.player().transform().position();
    EXPECT_NEAR(symbol.transform().position().x, ball.x, 1e-3f);
    EXPECT_LT(symbol.transform().position().z, ball.z) << "on the face the camera sees";

    // Through the blue plane: the player is blue and wears the ring.
    ASSERT_TRUE(run.RunUntil([&] { return run.BallColor() == "Blue"; }, 5.f));
    run.Step();
    EXPECT_EQ(symbol.mesh, ColorSymbols::Shape(ColorSymbols::IndexOf("Blue")));
    ChangeColorPlane* plane = run.world().FindObjectOfType<ChangeColorPlane>();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->rend->markKey, "Blue");

    // A ball whose renderer is switched off (as a hit does) takes its symbol along.
    run.player().playerMeshRender->SetEnabled(false);
    run.Step();
    EXPECT_FALSE(symbol.enabled());
}

TEST(ColorSymbolsRun, BallsAskForTheSymbolOfTheColourTheyAreTagged) {
    RunHarness run(Level({Group(80.f, 3.f, 0.f, -3.f)}));
    run.Load();
    run.Step(2);
    run.TapFirstTap();
    ColorBallController* group = nullptr;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            group = run.world().FindObjectOfType<ColorBallController>();
            return group && group->gameObject().activeInHierarchy();
        },
        8.f));
    const engine::RenderSettings& settings = run.world().Service<engine::RenderSettings>();
    for (const engine::Ref<engine::MeshRenderer>* rend :
         {&group->rend1, &group->rend2, &group->rend3}) {
        const engine::MeshRenderer& r = **rend;
        SCOPED_TRACE(r.gameObject().tag);
        EXPECT_TRUE(r.markByTag);
        const engine::RenderSettings::Mark* mark = settings.FindMark(r.gameObject().tag);
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->mesh, ColorSymbols::Shape(ColorSymbols::IndexOf(r.gameObject().tag)));
    }
}

TEST(ColorSymbolsRun, TurnedOffInTheSettingsNoSymbolShows) {
    RunHarness run(PlaneLevel());
    ColorSymbols::SetOn(run.world().store(), false);
    run.Load();
    run.Step(2);
    EXPECT_FALSE(run.world().Service<engine::RenderSettings>().showMarks);
    EXPECT_EQ(run.world().Service<engine::RenderSettings>().FindMark("Red"), nullptr);
    EXPECT_FALSE(SymbolOf(run).enabled());

    // Turned on again before the next run, the next load shows them.
    ColorSymbols::SetOn(run.world().store(), true);
    run.Load();
    run.Step(2);
    EXPECT_TRUE(SymbolOf(run).enabled());
}

// The HUD's colour text carries the colour's mark too: the plane's "Blue!"
// shows the ring over it; a pop-up that names no colour shows none, even on a
// pooled copy that last showed one; with the setting off no mark shows.
TEST(ColorSymbolsRun, ThePlanesPopUpCarriesItsColoursMark) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "symbols on" : "symbols off");
        RunHarness run(PlaneLevel());
        ColorSymbols::SetOn(run.world().store(), on);
        run.Load();
        run.Step(2);
        run.TapFirstTap();
        ASSERT_TRUE(run.RunUntil([&] { return run.BallColor() == "Blue"; }, 5.f));
        run.Step();
        InGameUI* hud = InGameUI::instance.Get();
        ASSERT_NE(hud, nullptr);
        engine::SceneObject& anchor = *hud->MissTxtTrf;
        auto markOf = [&](const std::string& text) -> engine::Image* {
            for (size_t i = anchor.childCount(); i-- > 0;) {
                engine::SceneObject& popped = anchor.child(i);
                const engine::Text* label = popped.GetComponent<engine::Text>();
                if (popped.activeInHierarchy() && label && label->text == text)
                    return popped.GetComponentInChildren<engine::Image>(true);
            }
            return nullptr;
        };
        engine::Image* blue = markOf("Blue!");
        ASSERT_NE(blue, nullptr) << "the plane popped its text with a mark";
        EXPECT_EQ(blue->gameObject().activeInHierarchy(), on);
        if (on) {
            EXPECT_EQ(blue->sprite.iconName, "markRing");
        }

        const struct {
            const char* text;
            const char* icon;  // nullptr: no mark
        } cases[] = {{"Red!", "markBar"},
                     {"Yellow!", "markTriangle"},
                     {"Faster!", nullptr},
                     {"Miss!", nullptr},
                     {"Blue", "markRing"}};
        // More pop-ups than the HUD keeps, so later ones reuse copies that showed a mark.
        for (int round = 0; round < 2; ++round)
            for (const auto& c : cases) {
                SCOPED_TRACE(c.text);
                hud->TextSpeedPop(c.text);
                engine::Image* mark = markOf(c.text);
                ASSERT_NE(mark, nullptr);
                EXPECT_EQ(mark->gameObject().activeInHierarchy(), on && c.icon != nullptr);
                if (on && c.icon) {
                    EXPECT_EQ(mark->sprite.iconName, c.icon);
                }
            }
    }
}

}  // namespace
