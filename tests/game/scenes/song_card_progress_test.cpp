// The song cards at home show how far the best run of a song not yet won came,
// and a run left from the pause panel brings the player home to it. The game's
// own scenes from its build list, driven by taps and keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/store/store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/home/button_chose_script.h"
#include "game/run/in_game_ui.h"
#include "game/run/pause_controller.h"
#include "game/run/run_progress.h"
#include "game/scenes/game_build_list.h"

namespace {

using engine::SceneObject;

class SongCards : public ::testing::Test {
  protected:
    SongCards() {
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        GameBuildList::Register(world);
    }
    ~SongCards() override { engine::Log::SetStderrLevel(engine::LogLevel::Info); }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += world.options().frameSeconds) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    SceneObject* Find(const std::string& path) { return world.activeScene().Find(path); }
    void Tap(SceneObject& o) { world.Service<engine::EventSystem>().TapCenterOf(*o.GetComponent<engine::RectTransform>()); }
    ButtonChoseScript& Card(int song) {
        return *Find("HomeCanvas/Songs/Viewport/Content/Song" + std::to_string(song))->GetComponent<ButtonChoseScript>();
    }
    // The card's best progress as the player sees it: its text, or "" when hidden.
    std::string Shown(int song) {
        const engine::Text* label = Card(song).bestPercent.Get();
        return label && label->gameObject().activeInHierarchy() ? label->text : "";
    }

    engine::World world;
};

TEST_F(SongCards, ShowTheBestProgressOfAPlayableSongNotYetWon) {
    // Song 0 is playable from the start; song 1 is sold for coins.
    struct Case {
        int stored0;
        int stored1;
        const char* shown0;
    };
    for (Case c : {Case{0, 0, ""}, Case{72, 0, "72 %"}, Case{1, 40, "1 %"}, Case{99, 0, "99 %"}, Case{100, 0, ""}}) {
        SCOPED_TRACE(c.stored0);
        world.store().SetInt("BestPercent0", c.stored0);
        world.store().SetInt("BestPercent1", c.stored1);
        ASSERT_TRUE(world.LoadSceneNow("Home"));
        world.RunFor(0.5f);
        EXPECT_EQ(Shown(0), c.shown0);
        EXPECT_EQ(Shown(1), "") << "a locked song shows no progress";
    }
}

TEST_F(SongCards, ARunLeftFromThePausePanelComesHomeToItsProgress) {
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    world.RunFor(1.2f);
    EXPECT_EQ(Shown(0), "");
    Tap(*Find("HomeCanvas/Songs/Viewport/Content/Song0/Play"));
    ASSERT_TRUE(RunUntil([&] { return world.activeScene().name() == "1"; }, 2.f));
    world.RunFor(0.5f);
    Tap(*InGameUI::instance->firstTapBtn);
    // Before the first ball of another colour that stands in the ball's way.
    world.RunFor(3.f);
    engine::Input::Script().KeyPress(engine::Key::Escape);
    world.RunFrames(2);
    ASSERT_TRUE(PauseController::instance && PauseController::instance->state() == PauseController::State::Paused);
    const int reached = RunProgress::instance->PercentReached();
    ASSERT_GT(reached, 0);

    Tap(*PauseController::instance->pausePanel->Find("Card/Home"));
    ASSERT_TRUE(RunUntil([&] { return world.activeScene().name() == "Home"; }, 2.f));
    world.RunFor(0.5f);
    EXPECT_EQ(world.time().timeScale, 1.f) << "home is not frozen";
    EXPECT_EQ(Shown(0), std::to_string(reached) + " %");
}

}  // namespace
