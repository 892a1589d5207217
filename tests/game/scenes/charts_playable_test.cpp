// Every level the game ships, played from the first tap to the finish by a
// finger that knows the chart, and held against the song that plays it: the
// same speed, tempo and starting colour as the song's button hands the run,
// and a finish the ball reaches before the music runs out.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../run_harness.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/core/event_id.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/play_scene.h"

namespace {

using Observer::EventID;

// Song i of the list and the level its play scene "i + 1" is built from.
struct Level {
    int index = 0;
    std::string chart;
    std::string song;
    int lvlColor = -1;
};

// Read while the tests are registered, so every shipped level is a case of its
// own; a broken index gives one case that says so.
void PrintTo(const Level& l, std::ostream* os) {
    *os << "song " << l.index << " (" << l.song << "), chart " << l.chart;
}

std::vector<Level> ShippedLevels() {
    std::vector<Level> levels;
    std::string error;
    std::optional<nlohmann::json> charts = engine::Resources::ReadJson("charts/index.json", error);
    std::optional<nlohmann::json> songs = engine::Resources::ReadJson("songs/index.json", error);
    if (!charts || !songs) return {Level{-1, error, "", -1}};
    const nlohmann::json& names = (*charts)["songs"];
    const nlohmann::json& listed = (*songs)["songs"];
    for (size_t i = 0; i < names.size(); ++i) {
        Level l;
        l.index = int(i);
        l.chart = names[i].is_string() ? names[i].get<std::string>() : names[i].dump();
        if (i < listed.size()) {
            l.song = listed[i].value("asset", "");
            l.lvlColor = listed[i].value("lvlColor", -1);
        }
        levels.push_back(l);
    }
    return levels;
}

std::string CaseName(const ::testing::TestParamInfo<Level>& info) {
    std::string name = "Song" + std::to_string(info.param.index + 1) + "_";
    for (char c : info.param.chart) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class ShippedLevel : public ::testing::TestWithParam<Level> {};

TEST_P(ShippedLevel, MatchesItsSongAndIsWonWithoutAFailure) {
    const Level& level = GetParam();
    ASSERT_GE(level.index, 0) << level.chart;

    // The level is the one the build list gives the song's scene.
    {
        engine::World world;
        const std::vector<std::string> registered = GameBuildList::RegisterPlayScenes(world);
        ASSERT_LT(size_t(level.index), registered.size());
        EXPECT_EQ(registered[size_t(level.index)], level.chart);
    }

    std::string error;
    std::optional<Chart> chart = Chart::Load(level.chart, error);
    ASSERT_TRUE(chart) << error;
    ASSERT_FALSE(level.song.empty())
        << "the song list has no song " << level.index << " for chart " << level.chart;
    std::optional<nlohmann::json> song =
        engine::Resources::ReadJson("songs/" + level.song + ".json", error);
    ASSERT_TRUE(song) << error;

    // What the song's button hands the run is what the level was laid out for.
    EXPECT_EQ(chart->speed, (*song)["speedSong"].get<int>())
        << "the run starts at the song's speed";
    EXPECT_EQ(chart->bpm, (*song)["song"]["bpm"].get<int>())
        << "the level stands on the song's beats";
    const char* bound[] = {"Blue", "Red", "Yellow"};
    ASSERT_TRUE(level.lvlColor >= 0 && level.lvlColor <= 2)
        << "song " << level.index << " binds no ball colour";
    EXPECT_STREQ(Chart::ColourName(chart->startColour), bound[level.lvlColor])
        << "the ball starts in the colour the song's button stores";
    const float songSeconds =
        4.f * 60.f * float((*song)["song"]["bars"].get<int>()) / float(chart->bpm);

    RunHarness run(*chart, 7, level.index);
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
    const double tapAt = run.Now();
    run.SetAutopilot(true);
    double finishAt = -1.0;
    const bool won = run.RunUntil(
        [&] {
            if (finishAt < 0.0 && run.manager().speed == DragPlayer::kFinishSpeed)
                finishAt = run.Now();
            return run.Count(EventID::WinGame) > 0 || run.player().retryTime > 0;
        },
        songSeconds + 10.f);
    ASSERT_TRUE(won) << "neither won nor failed; the rig stopped at z " << run.RigPosition().z
                     << " of " << chart->finish;
    EXPECT_EQ(run.player().retryTime, 0) << "failed at z " << run.RigPosition().z << ", ball at x "
                                         << run.BallLocal().x << ", colour " << run.BallColor();
    ASSERT_EQ(run.Count(EventID::WinGame), 1);
    EXPECT_EQ(run.player().starInThisLvl, 3);
    EXPECT_GT(run.BonusCoin(), 0);
    ASSERT_GT(finishAt, 0.0);
    EXPECT_LT(finishAt - tapAt, songSeconds) << "the music ends before the ball reaches the finish";
}

INSTANTIATE_TEST_SUITE_P(EveryChart, ShippedLevel, ::testing::ValuesIn(ShippedLevels()), CaseName);

}  // namespace
