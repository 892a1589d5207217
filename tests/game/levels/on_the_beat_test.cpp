// Every ball group of every shipped level reaches the ball on its beat: the
// moment the ball's path crosses the group (between two frames, interpolated)
// is held against the song's play position at that moment, across speed
// changes, colour planes and a continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../run_harness.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/event_id.h"
#include "game/core/sound_manager.h"
#include "game/levels/level_check.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"
#include "game/scenes/chart.h"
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
                s << "the group at z " << a.z << " met the ball at song time " << a.heard
                  << " s, its beat is " << a.beat << " s";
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

struct Played {
    double worst = 0.0;
    std::string where;
    size_t arrivals = 0;
    bool won = false;
    int failures = 0;
};

// Plays `chart` with the autopilot to the win, on `device` (the silent one
// when null). With `failOnce`, the finger steers the ball into a ball of
// another colour half-way, takes the continue and plays on.
Played Play(const Chart& chart, std::unique_ptr<engine::AudioDevice> device, bool follow,
            bool failOnce) {
    RunHarness run(chart);
    if (device) run.world().Service<engine::AudioSystem>().Use(std::move(device));
    run.Load();
    run.movement().followMusic = follow;
    run.RunFor(0.5f);
    run.TapFirstTap();
    run.SetAutopilot(true);
    BeatWatch watch(run);
    const double end = run.Now() + chart.DurationSeconds() * 3.0 + 20.0;
    const float halfway = chart.finish * 0.5f;
    bool wiggle = false;
    while (run.Now() < end && run.Count(EventID::WinGame) == 0 && run.player().retryTime < 2) {
        if (failOnce && run.player().retryTime == 0 && run.RigPosition().z > halfway) {
            // Into the next group's first ball of another colour.
            run.SetAutopilot(false);
            const float z = run.RigPosition().z;
            const ChartSpawn* next = nullptr;
            for (const ChartSpawn& s : chart.spawns)
                if (s.kind == ChartSpawn::Kind::BallGroup && s.z > z + 2.f &&
                    (!next || s.z < next->z))
                    next = &s;
            if (!next) break;
            const engine::Vec3 at[] = {next->a, next->b, next->c};
            const int own = int(LevelCheck::ColourAt(chart, next->z));
            const float target = at[(own + 1) % 3].x;
            run.HoldFinger();
            while (run.player().retryTime == 0 && run.Now() < end) {
                float d = (target - run.player().newPosX) * float(engine::Input::screenWidth()) /
                          (run.player().speed * 0.5f);
                if (std::abs(d) < 1.f) d = (wiggle = !wiggle) ? 0.5f : -0.5f;
                run.MoveFinger(d);
                watch.Step();
            }
            run.ReleaseFinger();
            if (!run.RunUntil([&] { return run.Count(EventID::CountDown) > 0; }, 3.f)) break;
            run.TapContinue();
            run.RunFor(0.3f);
            run.TapFirstTap();
            run.SetAutopilot(true);
            continue;
        }
        watch.Step();
    }
    Played p;
    p.worst = watch.WorstDrift(&p.where);
    p.arrivals = watch.arrivals().size();
    p.won = run.Count(EventID::WinGame) > 0;
    p.failures = run.player().retryTime;
    return p;
}

class OnTheBeat : public ::testing::TestWithParam<std::string> {};

TEST_P(OnTheBeat, EveryGroupReachesTheBallWithinTenMillisecondsOfItsBeat) {
    std::string error;
    std::optional<Chart> chart = Chart::Load(GetParam(), error);
    ASSERT_TRUE(chart) << error;
    const Played p = Play(*chart, nullptr, true, false);
    ASSERT_TRUE(p.won);
    EXPECT_EQ(p.failures, 0);
    EXPECT_GT(p.arrivals, 10u);
    EXPECT_LT(p.worst, kOnTheBeat) << GetParam() << ": " << p.where;
}

TEST_P(OnTheBeat, AfterAContinueTheSongPicksUpWhereTheBallStands) {
    std::string error;
    std::optional<Chart> chart = Chart::Load(GetParam(), error);
    ASSERT_TRUE(chart) << error;
    const Played p = Play(*chart, nullptr, true, true);
    ASSERT_EQ(p.failures, 1);
    ASSERT_TRUE(p.won);
    EXPECT_LT(p.worst, kOnTheBeat) << GetParam() << ": " << p.where;
}

// A sound card whose clock runs 0.5 % fast and that stalls for 100 ms every
// 7 s: with the clock following the music the groups stay on the beat; on
// the frame clock alone they walk off it (the figures are printed).
TEST(OnTheBeatDevice, AFastStallingDeviceKeepsTheGroupsOnTheBeat) {
    std::string error;
    std::optional<Chart> chart = Chart::Load("glass_runner", error);
    ASSERT_TRUE(chart) << error;
    const Played with = Play(*chart, engine::MakeSkewedAudioDevice(1.005, 7.0, 0.1), true, false);
    const Played without =
        Play(*chart, engine::MakeSkewedAudioDevice(1.005, 7.0, 0.1), false, false);
    std::printf(
        "largest drift over %s, device 0.5 %% fast with 100 ms stalls every 7 s: %.2f ms with the "
        "follower, "
        "%.1f ms without\n",
        chart->name.c_str(), with.worst * 1000.0, without.worst * 1000.0);
    ASSERT_TRUE(with.won);
    EXPECT_LT(with.worst, 0.005) << with.where;
    EXPECT_GT(without.worst, 0.1) << "the frame clock alone should have walked off the beat";
}
// The hand-made level is laid on its song's grid by hand: every group on an
// eighth note, the speed burst and the planes included.
TEST(HandMadeLevel, EveryGroupStandsOnAnEighthNoteOfItsSong) {
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    ASSERT_TRUE(chart) << error;
    const LevelCheck::Timeline road = LevelCheck::Walk(*chart);
    const double eighth = 30.0 / double(chart->bpm);
    for (const ChartSpawn& s : chart->spawns) {
        if (s.kind != ChartSpawn::Kind::BallGroup) continue;
        const double t = road.TimeAt(s.z);
        EXPECT_NEAR(t, std::round(t / eighth) * eighth, 0.005) << "the group at z " << s.z;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChart, OnTheBeat, ::testing::ValuesIn(shipped_levels::Names()),
                         [](const auto& info) { return shipped_levels::CaseName(info.param); });

}  // namespace
