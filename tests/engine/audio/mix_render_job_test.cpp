// MixRenderJob: notes start and end without a click, a mix is panned and
// echoed, the master holds its ceiling and loudness, and slices add up to the
// same clip as one go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mix_render_job.h"
#include "engine/core/log.h"

namespace {

using engine::Instrument;
using engine::MixRenderJob;
using engine::MixSettings;
using engine::MixTrack;
using engine::Note;
using engine::Waveform;

// Renders small scores through MixRenderJob and measures the resulting interleaved stereo samples.
// Scores are built from notes made here, usually with the dry settings, so that one stage of the
// mix can be judged alone. A job takes its tracks, is run by Finish or by repeated Step calls, and
// only then gives a clip. Tests that need the limiter count or the progress hold the job
// themselves; the others use Render.
Note At(float start, float held, float midi, float velocity = 1.f) {
    Note n;
    n.startSeconds = start;
    n.durationSeconds = held;
    n.midiPitch = midi;
    n.velocity = velocity;
    return n;
}

// A dry mix: no echo, no make-up gain, no fade, a ceiling out of reach, so the
// notes come out as rendered.
MixSettings Dry() {
    MixSettings s;
    s.delayReturn = 0.f;
    // Leaves room after the last note: the edge test reads a sample 6 ms past the note's end
    // without a bounds check.
    s.tailSeconds = 0.05f;
    s.fadeSeconds = 0.f;
    s.targetRms = 0.f;
    s.ceiling = 10.f;
    return s;
}

engine::AudioClipPtr Render(std::vector<MixTrack> tracks, MixSettings settings) {
    MixRenderJob job(std::move(tracks), settings);
    job.Finish();
    return job.Clip();
}

// Takes sample indices, not frames. Each sample is compared with the one two back, which is the
// same channel of the previous frame. Starting at 2 or later keeps i - 2 from wrapping, and an
// empty range gives 0.
double LargestJump(const std::vector<float>& s, size_t from, size_t to) {
    double jump = 0.0;
    for (size_t i = std::max<size_t>(from, 2); i < std::min(to, s.size()); i += 1)
        jump = std::max(jump, double(std::fabs(s[i] - s[i - 2])));
    return jump;
}

// Every wave with no attack or release written: the job's own minimum ramps
// keep the edges within twice the steepest step of the note's own body (a
// note cut off mid-cycle would jump by most of its height: a click).
TEST(MixRenderJobEdges, NotesStartAndEndWithoutAClick) {
    struct Case {
        const char* what;
        Waveform wave;
        float midi;
    };
    const Case cases[] = {{"sine", Waveform::Sine, 57.f},
                          {"triangle", Waveform::Triangle, 57.f},
                          {"low saw", Waveform::Saw, 33.f},
                          {"low square", Waveform::Square, 33.f},
                          {"noise", Waveform::Noise, 100.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixTrack t;
        t.instrument.wave = c.wave;
        t.instrument.envelope = {0.f, 0.f, 1.f, 0.f};
        // Ends mid-cycle: a hard edge would jump from a full-height sample to 0.
        t.notes = {At(0.1013f, 0.2017f, c.midi)};
        MixSettings s = Dry();
        const engine::AudioClipPtr clip = Render({t}, s);
        ASSERT_TRUE(clip);
        const std::vector<float>& x = clip->samples;
        // Seconds become whole frames first and are doubled afterwards, so the index is even and
        // lands on the left channel. At 48 kHz, 0.1013 s is frame 4862, index 9724.
        const size_t start = size_t(0.1013 * s.sampleRate) * 2,
                     end = size_t((0.1013 + 0.2017) * s.sampleRate) * 2;
        const size_t ramp = size_t(0.006 * s.sampleRate) * 2;
        // The body leaves out 6 ms at each end, so the ramps don't set their own limit. For the
        // 220 Hz sine at 48 kHz the steepest step is about 0.029 of its height, allowing 0.058;
        // cut off after 44.37 cycles it would drop by about 0.71.
        const double body = LargestJump(x, start + ramp, end - ramp);
        // A silent clip would otherwise pass, since 0 <= 2 * 0.
        ASSERT_GT(body, 0.0);
        // Starts four frames early so that the step from silence into the first sample is measured
        // too.
        EXPECT_LE(LargestJump(x, start - 8, start + ramp), 2.0 * body) << "at the note's start";
        EXPECT_LE(LargestJump(x, end - ramp, end + ramp), 2.0 * body) << "at the note's end";
        EXPECT_LT(std::fabs(x[start]), 0.05f);
        EXPECT_LT(std::fabs(x[end + ramp]), 0.02f) << "silent once released";
    }
}

TEST(MixRenderJobMix, PanSendsATrackToItsSideAndTheEchoComesADelayLater) {
    MixTrack left;
    left.instrument.envelope = {0.002f, 0.f, 1.f, 0.01f};
    left.pan = -1.f;
    left.notes = {At(0.f, 0.05f, 69.f)};
    MixSettings s = Dry();
    const engine::AudioClipPtr dry = Render({left}, s);
    double l = 0, r = 0;
    for (size_t i = 0; i < dry->samples.size(); i += 2) {
        l += std::fabs(dry->samples[i]);
        r += std::fabs(dry->samples[i + 1]);
    }
    EXPECT_EQ(dry->channels, 2);
    EXPECT_GT(l, 0.0);
    // Relative to the left sum, so the check doesn't depend on how loud the note is.
    EXPECT_LT(r, l * 1e-6) << "hard left";

    left.send = 1.f;
    s.delayReturn = 0.5f;
    s.delaySeconds = 0.2f;
    // The note and its release last 0.06 s and the second repeat ends near 0.46 s. With the dry
    // tail of 0.05 s the clip would end before the windows that energy reads, and it does not
    // check bounds.
    s.tailSeconds = 0.6f;
    const engine::AudioClipPtr wet = Render({left}, s);
    // The echo crosses to the right one delay later, then back left.
    const auto energy = [&](int channel, float from, float to) {
        double e = 0;
        for (size_t i = size_t(from * s.sampleRate); i < size_t(to * s.sampleRate); ++i)
            e += std::fabs(wet->samples[2 * i + size_t(channel)]);
        return e;
    };
    // The window stops 10 ms short of the 0.2 s delay, so the right side must still be silent.
    EXPECT_LT(energy(1, 0.f, 0.19f), 1e-6);
    EXPECT_GT(energy(1, 0.2f, 0.26f), 0.1 * energy(0, 0.f, 0.06f));
    EXPECT_GT(energy(0, 0.4f, 0.46f), 0.0) << "the second repeat is back on the left";
}

TEST(MixRenderJobMaster, EveryMixEndsAtTheTargetLoudnessUnderTheCeiling) {
    struct Case {
        const char* what;
        float bedVelocity;
        float hitVolume;  // 0: no hits
        bool limited;
    };
    // In the last case a hit has volume 6 at full velocity against 3 * 0.1 = 0.3 for the bed,
    // about 20 times as much. The gain that brings the average to the target therefore pushes the
    // hits over the ceiling.
    const Case cases[] = {{"a quiet steady tone is only raised", 0.05f, 0.f, false},
                          {"a loud steady tone is only lowered", 1.f, 0.f, false},
                          {"rare loud hits over a bed are limited", 0.1f, 6.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixTrack bed, hits;
        bed.instrument.envelope = {0.01f, 0.f, 1.f, 0.05f};
        bed.volume = 3.f;
        bed.notes = {At(0.f, 3.f, 57.f, c.bedVelocity)};
        // With no sustain, each hit decays within 10 ms: it adds a high peak but little to the
        // average loudness.
        hits.instrument = {.wave = Waveform::Square, .envelope = {0.001f, 0.01f, 0.f, 0.005f}};
        hits.volume = c.hitVolume;
        // Hits fall at 0.1, 0.8, 1.5, 2.2 and 2.9 s, five in all. Without them the track stays in
        // the mix with no notes.
        if (c.hitVolume > 0.f)
            for (float t = 0.1f; t < 3.f; t += 0.7f) hits.notes.push_back(At(t, 0.01f, 45.f));
        MixSettings s;
        s.delayReturn = 0.f;
        MixRenderJob job({bed, hits}, s);
        job.Finish();
        const engine::AudioClipPtr clip = job.Clip();
        double squares = 0.0;
        for (float v : clip->samples) squares += double(v) * v;
        EXPECT_LE(clip->Peak(), s.ceiling + 1e-6f);
        // The average covers both channels and the whole clip, including its tail. A tolerance of
        // 0.5 dB is about 6% in amplitude.
        EXPECT_NEAR(20.0 * std::log10(std::sqrt(squares / double(clip->samples.size()))),
                    20.0 * std::log10(s.targetRms), 0.5);
        EXPECT_EQ(job.LimitedFrames() > 0, c.limited);
        // The limiter turns down around a hit and no further.
        if (c.limited) {
            // A tenth of a clip of about 3 s is 0.3 s, or some 60 ms for each of the five hits.
            EXPECT_LT(job.LimitedFrames(), size_t(0.1f * float(clip->frames())));
        }
    }
}

TEST(MixRenderJobSlices, SmallSlicesGiveTheSameClipAndProgressOnlyRises) {
    MixTrack t;
    t.instrument = {
        .wave = Waveform::Saw, .envelope = {0.01f, 0.1f, 0.5f, 0.1f}, .lowPassHz = 2000.f};
    // The echo, the low-pass and notes that overlap (0.08 s held plus 0.1 s release, one every 0.1
    // s) all carry state across slice borders.
    t.send = 0.3f;
    for (int i = 0; i < 40; ++i)
        t.notes.push_back(At(0.1f * float(i), 0.08f, 48.f + float(i % 12)));
    const engine::AudioClipPtr whole = Render({t, t}, MixSettings{});
    MixRenderJob job({t, t}, MixSettings{});
    float last = -1.f;
    int slices = 0;
    while (!job.Step(3000)) {
        EXPECT_GE(job.Progress(), last);
        EXPECT_LT(job.Progress(), 1.f);
        EXPECT_FALSE(job.Clip()) << "no clip before the end";
        last = job.Progress();
        ++slices;
    }
    // Shows that Step respects its budget; a job done in a few large steps would prove little
    // about slicing.
    EXPECT_GT(slices, 10);
    EXPECT_EQ(job.Progress(), 1.f);
    ASSERT_TRUE(job.Clip());
    // Exact equality, not a tolerance: where a slice ends must not change even the rounding of a
    // sample.
    EXPECT_EQ(job.Clip()->samples, whole->samples);
}

TEST(MixRenderJobInput, NotesThatCannotPlayAreDroppedWithOneErrorAndSilenceStaysSilent) {
    MixTrack t;
    // The first note is good; the other two have a start that is not a number and one before zero.
    // Both are reported in a single error.
    t.notes = {At(0.f, 0.1f, 60.f), At(NAN, 0.1f, 60.f), At(-1.f, 0.1f, 60.f)};
    engine::LogCapture log;
    const engine::AudioClipPtr clip = Render({t}, MixSettings{});
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("2 note(s)"));
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->Peak(), 0.f);
    MixTrack silent;
    // Zero velocity is a valid note, so this mix has an RMS of 0. No gain can raise that to the
    // target, and the samples must stay exactly 0.
    silent.notes = {At(0.f, 0.1f, 60.f, 0.f)};
    const engine::AudioClipPtr quiet = Render({silent}, MixSettings{});
    EXPECT_EQ(quiet->Peak(), 0.f);
    // Even a job with no tracks gives a clip, not null.
    EXPECT_TRUE(Render({}, MixSettings{}));
}

}  // namespace
