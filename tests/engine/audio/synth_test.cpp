// The code synthesiser: notes rendered to clips and measured as sound. A tone's
// pitch is read from its rising zero crossings, its loudness from the meters
// of audio_test_support.h (a mono clip fed to them as both stereo channels);
// the envelope is checked on its own, bad notes through the log they leave,
// and the clips made by name through the resources' factory. No fixture: each
// test renders what it needs and looks at the samples.
#include <gtest/gtest.h>

#include <cmath>

#include "audio_test_support.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {
using namespace audio_test;

// Mono samples as the "left channel" of a stereo buffer, for the meters.
std::vector<float> AsStereo(const std::vector<float>& mono, size_t from = 0, size_t to = SIZE_MAX) {
    std::vector<float> out;
    for (size_t i = from; i < std::min(to, mono.size()); ++i) {
        out.push_back(mono[i]);
        out.push_back(mono[i]);
    }
    return out;
}

// Crossings of zero going up, per second: the pitch of a plain tone.
double RisingCrossingsPerSecond(const std::vector<float>& mono, size_t from, size_t to, int rate) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += mono[i - 1] < 0.f && mono[i] >= 0.f;
    return n * double(rate) / double(to - from);
}

TEST(AudioSynth, ANoteSoundsAtItsPitchForItsLength) {
    Instrument sine{.wave = Waveform::Sine, .envelope = {0.01f, 0.f, 1.f, 0.1f}};
    struct Case {
        const char* what;
        Note note;
        double hz;
    };
    Note byMidi;
    byMidi.midiPitch = 81.f;  // A5
    Note byHz;
    byHz.frequency = 300.f;
    byHz.midiPitch = 20.f;  // ignored
    for (const Case& c : {Case{"midi 81", byMidi, 880.0}, Case{"300 Hz", byHz, 300.0}}) {
        SCOPED_TRACE(c.what);
        Note n = c.note;
        n.startSeconds = 0.5f;
        n.durationSeconds = 0.4f;
        auto clip = Synth::RenderNotes({n}, 48000, {sine});
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length(), 1.0f, 1e-3);  // start + held + release
        const auto& s = clip->samples;
        EXPECT_LT(Rms(AsStereo(s, 0, 24000)), 1e-9);  // silent before its start
        const auto body = AsStereo(s, 25000, 43000);
        EXPECT_NEAR(ToneLevel(body, c.hz), 1.0, 0.02);
        EXPECT_NEAR(RisingCrossingsPerSecond(s, 25000, 43000, 48000), c.hz, c.hz * 0.01);
        EXPECT_LT(std::fabs(s.back()), 1e-3);  // released to silence
    }
}

TEST(AudioSynth, EveryWaveformCarriesItsFundamental) {
    for (Waveform wave : {Waveform::Sine, Waveform::Square, Waveform::Triangle, Waveform::Saw}) {
        SCOPED_TRACE(int(wave));
        Note n;
        n.frequency = 500.f;
        n.durationSeconds = 0.5f;
        auto clip =
            Synth::RenderNotes({n}, 48000, {{.wave = wave, .envelope = {0.f, 0.f, 1.f, 0.f}}});
        const auto body = AsStereo(clip->samples, 0, 24000);
        EXPECT_GT(ToneLevel(body, 500), 0.5);
        EXPECT_LT(ToneLevel(body, 730), 0.02);
        EXPECT_LE(clip->Peak(), 1.1f);
    }
}

TEST(AudioSynth, NoiseIsDeterministicAndItsPitchIsItsBrightness) {
    auto render = [](float hz) {
        Note n;
        n.frequency = hz;
        n.durationSeconds = 0.5f;
        return Synth::RenderNotes({n}, 48000,
                                  {{.wave = Waveform::Noise, .envelope = {0.f, 0.f, 1.f, 0.f}}});
    };
    EXPECT_EQ(render(2000.f)->samples, render(2000.f)->samples);
    // Brighter noise changes faster: more zero crossings.
    const auto dark = render(300.f)->samples;
    const auto bright = render(6000.f)->samples;
    EXPECT_GT(RisingCrossingsPerSecond(bright, 0, 24000, 48000),
              3.0 * RisingCrossingsPerSecond(dark, 0, 24000, 48000));
}

TEST(AudioSynth, APitchSweepEndsWhereItPoints) {
    Note n;
    n.frequency = 400.f;
    n.durationSeconds = 1.f;
    const Instrument up{.wave = Waveform::Sine,
                        .envelope = {0.f, 0.f, 1.f, 0.f},
                        .sweepSemitones = 12.f,
                        .sweepSeconds = 0.5f};
    const auto s = Synth::RenderNotes({n}, 48000, {up})->samples;
    EXPECT_NEAR(RisingCrossingsPerSecond(s, 0, 2400, 48000), 400.0, 25.0);
    EXPECT_NEAR(RisingCrossingsPerSecond(s, 26400, 48000, 48000), 800.0, 10.0);
}

TEST(AudioSynth, EnvelopeShapesTheNote) {
    const Envelope e{.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.4f};
    struct Case {
        float t, held, level;
    };
    const Case cases[] = {
        {0.f, 1.f, 0.f},      {0.05f, 1.f, 0.5f},     {0.1f, 1.f, 1.f}, {0.3f, 1.f, 0.5f},
        {0.9f, 1.f, 0.5f},    {1.2f, 1.f, 0.125f},    {1.4f, 1.f, 0.f}, {2.f, 1.f, 0.f},
        {0.05f, 0.05f, 0.5f}, {0.25f, 0.05f, 0.125f},  // released during the attack
    };
    for (const Case& c : cases)
        EXPECT_NEAR(e.Level(c.t, c.held), c.level, 1e-4) << c.t << " " << c.held;
    EXPECT_FLOAT_EQ(e.Length(1.f), 1.4f);
}

TEST(AudioSynth, NotesMixAndKeepTheirVelocities) {
    const Instrument sine{.wave = Waveform::Sine, .envelope = {0.f, 0.f, 1.f, 0.f}};
    Note a;
    a.frequency = 500.f;
    a.durationSeconds = 0.5f;
    Note b = a;
    b.frequency = 700.f;
    b.velocity = 0.5f;
    const auto mixed = AsStereo(Synth::RenderNotes({a, b}, 48000, {sine})->samples);
    EXPECT_NEAR(ToneLevel(mixed, 500), 1.0, 0.02);
    EXPECT_NEAR(ToneLevel(mixed, 700), 0.5, 0.02);
}

TEST(AudioSynth, BadNotesAreSkippedWithOneErrorAndTheRestKept) {
    LogCapture log;
    Note good;
    good.durationSeconds = 0.2f;
    Note badInstrument = good;
    badInstrument.instrument = 42;
    Note notANumber = good;
    notANumber.startSeconds = NAN;
    Note tooLate = good;
    tooLate.startSeconds = Synth::kMaxSeconds;
    auto clip = Synth::RenderNotes({good, badInstrument, notANumber, tooLate});
    ASSERT_NE(clip, nullptr);
    EXPECT_LT(clip->length(), 1.f);
    EXPECT_GT(clip->Peak(), 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains("skipped 3 note(s); the first: note 1 names instrument 42", LogLevel::Error));

    EXPECT_EQ(Synth::RenderNotes({good}, 100), nullptr);
    EXPECT_TRUE(log.Contains("sample rate of 100 Hz", LogLevel::Error));
}

TEST(AudioSynth, TheDefaultBankCoversEveryInstrumentItNames) {
    std::vector<Note> score;
    for (int i = 0; i < int(Synth::DefaultInstruments().size()); ++i) {
        Note n;
        n.startSeconds = 0.3f * float(i);
        n.durationSeconds = 0.2f;
        n.midiPitch = i >= Synth::kKick ? 45.f + 30.f * float(i - Synth::kKick) : 60.f;
        n.instrument = i;
        score.push_back(n);
    }
    EXPECT_EQ(Synth::DefaultInstruments().size(), 8u);
    auto clip = Synth::RenderNotes(score);
    for (size_t i = 0; i < score.size(); ++i) {
        const size_t from = size_t(score[i].startSeconds * 48000.f);
        EXPECT_GT(Rms(AsStereo(clip->samples, from, from + 4800)), 0.01) << "instrument " << i;
    }
}

// Clips made in code are served by name through the resources, once per
// world, and a name the factory does not know is an error naming it.
TEST(AudioSynth, ClipsLoadByNameThroughTheResources) {
    World world;
    int made = 0;
    Resources::SetFactory<AudioClip>([&made](std::string_view name) -> AudioClipPtr {
        if (name != "a4") return nullptr;
        ++made;
        return Synth::RenderNotes({Note{0.f, 0.2f, 69.f, 0.f, 1.f, Synth::kBell}});
    });
    LogCapture log;
    auto clip = Resources::Load<AudioClip>("a4");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(Resources::Load<AudioClip>("a4"), clip);  // cached
    EXPECT_EQ(made, 1);
    EXPECT_EQ(clip->samples,
              Synth::RenderNotes({Note{0.f, 0.2f, 69.f, 0.f, 1.f, Synth::kBell}})->samples);
    EXPECT_EQ(Resources::Load<AudioClip>("b4"), nullptr);
    EXPECT_TRUE(log.Contains("b4", LogLevel::Error));
}

}  // namespace
}  // namespace engine
