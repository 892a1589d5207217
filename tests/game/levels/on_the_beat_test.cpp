// Every ball group of every shipped level reaches the ball on its beat: the
// moment the ball's path crosses the group (between two frames, interpolated)
// is held against the song's play position at that moment, across speed
// changes, colour planes and a continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/event_id.h"
#include "game/core/sound_manager.h"
#include "game/levels/level_check.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"
#include "game/scenes/chart.h"
#include "../run_harness.h"
#include "shipped_levels.h"

namespace {

using Observer::EventID;

constexpr double kOnTheBeat = 0.010;

struct Arrival {
    float z;
    double beat;   // when the level means it to reach the ball
    double heard;  // where the song was when it did
};

// Steps the run frame by frame and notes, for every ball group the ball
// passes, the song's position at the crossing.
class BeatWatch {
  public:
    BeatWatch(RunHarness& run) : run_(run), road_(LevelCheck::Walk(run.chart())) {
        for (const ChartSpawn& s : run.chart().spawns)
            if (s.kind == ChartSpawn::Kind::BallGroup) groups_.push_back(s.z);
        std::sort(groups_.begin(), groups_.end());
    }

    // The ball's place is known at the end of the last physics step, the
    // song's at the frame's time: the crossing is found in physics time and
    // the song's position taken at that moment.
    void Step() {
        const engine::TimeState& time = run_.world().time();
        const float z0 = BallZ();
        const double p0 = time.fixedTime, t0 = time.time, a0 = MusicTime();
        run_.Step();
        const float z1 = BallZ();
        const double p1 = time.fixedTime, t1 = time.time, a1 = MusicTime();
        if (!(z1 > z0) || a0 < 0.0 || a1 < 0.0 || !run_.movement().moveForward) return;
        for (float g : groups_)
            if (g > z0 && g <= z1) {
                const double at = p0 + (p1 - p0) * double(g - z0) / double(z1 - z0);
                arrivals_.push_back({g, road_.TimeAt(g), a0 + (a1 - a0) * (at - t0) / (t1 - t0)});
            }
    }

    double WorstDrift(std::string* where) const {
        double worst = 0.0;
        for (const Arrival& a : arrivals_) {
            const double d = std::abs(a.heard - a.beat);
            if (d > worst) {
                worst = d;
                std::ostringstream s;
                s << "the group at z " << a.z << " met the ball at song time " << a.heard << " s, its beat is "
                  << a.beat << " s";
                *where = s.str();
            }
        }
        return worst;
    }
    const std::vector<Arrival>& arrivals() const { return arrivals_; }

  private:
    float BallZ() const { return run_.player().transform().position().z; }
    double MusicTime() const {
        engine::AudioSource* music = SoundManager::instance->music.Get();
        return music && music->isPlaying() ? double(music->time()) : -1.0;
    }

    RunHarness& run_;
    LevelCheck::Timeline road_;
    std::vector<float> groups_;
    std::vector<Arrival> arrivals_;
};

class OnTheBeat : public ::testing::TestWithParam<std::string> {};

TEST_P(OnTheBeat, EveryGroupReachesTheBallWithinTenMillisecondsOfItsBeat) {
    std::string error;
    std::optional<Chart> chart = Chart::Load(GetParam(), error);
    ASSERT_TRUE(chart) << error;
    RunHarness run(*chart);
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
    run.SetAutopilot(true);
    BeatWatch watch(run);
    const double end = run.Now() + chart->DurationSeconds() * 3.0 + 10.0;
    while (run.Now() < end && run.Count(EventID::WinGame) == 0 && run.player().retryTime == 0) watch.Step();
    ASSERT_EQ(run.player().retryTime, 0) << "failed at z " << run.RigPosition().z;
    std::string where;
    const double worst = watch.WorstDrift(&where);
    EXPECT_GT(watch.arrivals().size(), 10u);
    EXPECT_LT(worst, kOnTheBeat) << GetParam() << ": " << where;

}

INSTANTIATE_TEST_SUITE_P(EveryChart, OnTheBeat, ::testing::ValuesIn(shipped_levels::Names()),
                         [](const auto& info) { return shipped_levels::CaseName(info.param); });

}  // namespace
