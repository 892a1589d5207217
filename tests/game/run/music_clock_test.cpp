// The run's clock against devices that report their play position in the ways
// real ones do: exactly, a little fast, in chunks, with a stall, with a jump,
// frozen, and not at all. Frames are 1/60 s and the clock is read at the ends
// of 0.02 s physics steps, as the rig reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/run/music_clock.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kStep = 0.02;

struct Device {
    // Audio seconds per world second.
    double rate = 1.0;
    // The position moves only every `chunkFrames` frames (by all it owes).
    int chunkFrames = 1;
    // From `stallAt` for `stallFor` seconds of world time the position stands.
    double stallAt = -1.0;
    double stallFor = 0.0;
    // At `jumpAt` the position jumps by `jumpBy`.
    double jumpAt = -1.0;
    double jumpBy = 0.0;
    bool reports = true;
};

struct Outcome {
    double worstDrift = 0.0;  // |audio - clock| at the physics steps, past the first second
    double worstStep = 0.0;   // the largest run time one physics step handed out
    int snaps = 0;
    double endClock = 0.0;
    double endAudio = 0.0;
    bool monotone = true;
};

// Plays `seconds` of world time: the device advances at each frame's start
// and the clock hears it once a frame, then the physics steps that fall due.
Outcome Play(const Device& d, double seconds) {
    MusicClock clock;
    clock.Start(0.0, 0.0);
    double audio = 0.0;     // where the music really is
    double reported = 0.0;  // what the device says
    double owed = 0.0;
    double fixed = 0.0;
    double last = 0.0;
    Outcome out;
    int frame = 0;
    double prevAudio = 0.0, prevT = 0.0;
    for (double t = kFrame; t <= seconds + 1e-9; t += kFrame, ++frame) {
        prevAudio = audio;
        prevT = t - kFrame;
        const bool stalled = d.stallAt >= 0.0 && t > d.stallAt && t <= d.stallAt + d.stallFor;
        if (!stalled) audio += kFrame * d.rate;
        if (d.jumpAt >= 0.0 && t >= d.jumpAt && t - kFrame < d.jumpAt) audio += d.jumpBy;
        owed = audio;
        if ((frame + 1) % d.chunkFrames == 0) reported = owed;
        if (d.reports) clock.Hear(t, reported);
        while (fixed + kStep <= t + 1e-9) {
            fixed += kStep;
            const double now = clock.At(fixed);
            out.monotone = out.monotone && now >= last;
            if (fixed > 1.0) out.worstStep = std::max(out.worstStep, now - last);
            last = now;
            // Where the music was at the step's end, between the two frames.
            const double heard = prevAudio + (audio - prevAudio) * (fixed - prevT) / kFrame;
            if (fixed > 1.0 && !(d.jumpAt >= 0.0 && std::abs(fixed - d.jumpAt) < 0.1))
                out.worstDrift = std::max(out.worstDrift, std::abs(heard - now));
        }
    }
    out.snaps = clock.snaps();
    out.endClock = last;
    out.endAudio = audio;
    return out;
}

TEST(MusicClock, FollowsTheDevicesPlayPosition) {
    struct Case {
        const char* name;
        Device device;
        double worstDrift;
        int snaps;
    };
    const Case cases[] = {
        {"an exact device", {}, 0.0005, 0},
        {"a device 0.5 % fast", {.rate = 1.005}, 0.002, 0},
        {"a device 0.5 % slow", {.rate = 0.995}, 0.002, 0},
        // A device that reports in mixing chunks of three frames: the clock runs
        // on smoothly between reports instead of jumping with them.
        {"a device reporting in chunks", {.chunkFrames = 3}, 0.035, 0},
        // The music stands for 100 ms: the clock stands with it.
        {"a stalling device", {.rate = 1.005, .stallAt = 20.0, .stallFor = 0.1}, 0.005, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Play(c.device, 60.0);
        EXPECT_TRUE(o.monotone);
        EXPECT_LE(o.worstDrift, c.worstDrift);
        EXPECT_LE(o.snaps, c.snaps);
        // Past the first second, never more than a step and a half of run time
        // in one step: the rig does not jerk.
        EXPECT_LE(o.worstStep, kStep * 1.5);
        EXPECT_NEAR(o.endClock, o.endAudio, 0.02);
    }
}

TEST(MusicClock, JumpsToTheAudioWhenTheDriftPassesThirtyMilliseconds) {
    // Forward: the rig catches up at once.
    Outcome ahead = Play({.jumpAt = 10.0, .jumpBy = 0.25}, 20.0);
    EXPECT_EQ(ahead.snaps, 1);
    EXPECT_NEAR(ahead.endClock, ahead.endAudio, 0.001);
    // Backward: run time never goes back; the rig waits for the music.
    Outcome behind = Play({.jumpAt = 10.0, .jumpBy = -0.25}, 20.0);
    EXPECT_TRUE(behind.monotone);
    EXPECT_GE(behind.snaps, 1);
    EXPECT_NEAR(behind.endClock, behind.endAudio, 0.001);
    // A drift under the threshold is smoothed away without a jump.
    Outcome small = Play({.jumpAt = 10.0, .jumpBy = 0.02}, 20.0);
    EXPECT_EQ(small.snaps, 0);
    EXPECT_NEAR(small.endClock, small.endAudio, 0.001);
}

TEST(MusicClock, WithoutReportsOrWithAFrozenDeviceTheFrameClockStands) {
    const Outcome silent = Play({.reports = false}, 10.0);
    EXPECT_NEAR(silent.endClock, 10.0, 1e-9);
    EXPECT_EQ(silent.snaps, 0);
    // A device whose position stops for good: after half a second the clock
    // stops listening and runs on frame time, so the run never freezes.
    const Outcome frozen = Play({.stallAt = 5.0, .stallFor = 100.0}, 10.0);
    EXPECT_GT(frozen.endClock, 9.0);
}

TEST(MusicClock, StartsAndResumesAtTheRunTimeItIsGiven) {
    MusicClock clock;
    clock.Start(4.0, 12.5);
    EXPECT_DOUBLE_EQ(clock.At(3.9), 12.5) << "a step that ends before the start hands out no time";
    EXPECT_NEAR(clock.At(4.02), 12.52, 1e-12);
    clock.Hear(4.05, 12.55);
    EXPECT_FALSE(clock.snaps());
    EXPECT_NEAR(clock.At(4.04), 12.54, 1e-9);
}

}  // namespace
