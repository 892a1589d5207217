// What a player hears, measured on the real OpenAL mix rendered into memory.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {
using namespace audio_test;

// Plays generated tones through one AudioSource, renders the mix for a given number of seconds,
// and measures the samples with ToneLevel for one frequency and Rms for the whole. Play positions
// move with the rendered samples, so a test waits by calling Render, even where it drops the
// result. The two shared clips differ in pitch, which lets a test tell them apart inside one mix.
class AudioLoopback : public ::testing::Test {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so nothing is measured on another
    // kind of device.
    void SetUp() override { ASSERT_EQ(w.kind, AudioDeviceKind::Loopback); }

    LoopbackWorld w;
    // Refers into w, so w must stay declared above it: members are initialised in the order of
    // their declaration.
    AudioSource& source = *w.source;
    AudioClipPtr low = Tone(440.f, 1.f);
    AudioClipPtr high = Tone(660.f, 1.f);
};

TEST_F(AudioLoopback, OneShotsStartedTogetherAreBothHeard) {
    source.PlayOneShot(low);
    const auto single = w.Render(0.25f);
    // Ends the first one-shot, so that the next render holds only the two started below.
    source.Stop();

    source.PlayOneShot(low);
    source.PlayOneShot(high);
    EXPECT_EQ(source.oneShotCount(), 2);
    const auto both = w.Render(0.25f);

    EXPECT_GT(ToneLevel(single, 440), 0.2);
    EXPECT_LT(ToneLevel(single, 660), 0.01);
    EXPECT_NEAR(ToneLevel(both, 440), ToneLevel(single, 440), 0.01);
    // The 660 Hz tone is held against the level of the 440 Hz one, as both clips are made with the
    // same settings apart from pitch.
    EXPECT_NEAR(ToneLevel(both, 660), ToneLevel(single, 440), 0.01);
    // Two unrelated tones add in power.
    EXPECT_NEAR(Rms(both) / Rms(single), std::sqrt(2.0), 0.05);
}

TEST_F(AudioLoopback, AOneShotStartedDuringAnotherDoesNotCutIt) {
    source.PlayOneShot(low);
    const auto before = w.Render(0.2f);
    source.PlayOneShot(high);
    const auto after = w.Render(0.2f);

    EXPECT_NEAR(ToneLevel(after, 440), ToneLevel(before, 440), 0.01);
    EXPECT_GT(ToneLevel(after, 660), 0.2);
    // The source's own clip and position are untouched by one-shots.
    EXPECT_EQ(source.clip(), nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
}

TEST_F(AudioLoopback, OneShotsDoNotDisturbTheSourcesOwnClip) {
    source.SetClip(low);
    source.Play();
    w.Render(0.3f);
    source.PlayOneShot(high);
    const auto out = w.Render(0.2f);
    EXPECT_TRUE(source.isPlaying());
    // 0.3 s and 0.2 s were rendered, and the one-shot started between them must not move this
    // position.
    EXPECT_NEAR(source.time(), 0.5f, 1e-3);
    EXPECT_GT(ToneLevel(out, 440), 0.2);
    EXPECT_GT(ToneLevel(out, 660), 0.2);
}

TEST_F(AudioLoopback, LoudnessFollowsSourceVolumeOneShotScaleMuteAndMaster) {
    // Measured once, before any setting is changed, as the full loudness that the ratios below
    // refer to.
    auto reference = [&] {
        source.PlayOneShot(low);
        const double rms = Rms(w.Render(0.2f));
        source.Stop();
        return rms;
    }();
    // The reference is a divisor below, so a silent one must end the test here.
    ASSERT_GT(reference, 0.1);

    struct Case {
        const char* what;
        float volume;
        float scale;
        bool mute;
        float master;
        double ratio;
    };
    const Case cases[] = {
        {"full", 1.f, 1.f, false, 1.f, 1.0},
        {"volume 0.5", 0.5f, 1.f, false, 1.f, 0.5},
        {"volume 0", 0.f, 1.f, false, 1.f, 0.0},
        {"one-shot scale 0.5 on volume 0.5", 0.5f, 0.5f, false, 1.f, 0.25},
        {"muted", 1.f, 1.f, true, 1.f, 0.0},
        {"master 0.5", 1.f, 1.f, false, 0.5f, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets volume, mute and master anew, so nothing carries over from the case
        // before. The factors multiply: volume 0.5 with scale 0.5 gives 0.25 of the reference.
        source.SetVolume(c.volume);
        source.mute = c.mute;
        w.audio.SetMasterVolume(c.master);
        source.PlayOneShot(low, c.scale);
        const double rms = Rms(w.Render(0.2f));
        // Silence has its own, much tighter limit, because the 0.02 allowed for the ratios would
        // let a faint sound pass.
        if (c.ratio == 0.0)
            EXPECT_LT(rms, 1e-6);
        else
            EXPECT_NEAR(rms / reference, c.ratio, 0.02);
        source.Stop();
    }
}

TEST_F(AudioLoopback, VolumeChangesReachSoundAlreadyPlaying) {
    source.SetClip(low);
    source.loop = true;
    source.Play();
    source.PlayOneShot(high);
    // Both tones last 1 s and all the renders here add up to 0.44 s, so neither ends and a drop in
    // level comes from the volume.
    const double loud = Rms(w.Render(0.2f));
    source.SetVolume(0.5f);
    w.Render(0.02f);  // OpenAL smooths gain changes over a few milliseconds
    const double half = Rms(w.Render(0.1f));
    EXPECT_NEAR(half / loud, 0.5, 0.02);
    source.SetVolume(0.f);
    w.Render(0.02f);
    EXPECT_LT(Rms(w.Render(0.1f)), 1e-6);
}

TEST_F(AudioLoopback, PlayPositionIsSetAndAdvancesWithRenderedSamples) {
    auto clip = Tone(440.f, 2.f, 0.5f, 880.f);  // 440 Hz for 1 s, then 880 Hz
    source.SetClip(clip);
    source.SetTime(1.f);
    EXPECT_FLOAT_EQ(source.time(), 1.f);
    source.Play();
    const auto out = w.Render(0.5f);
    EXPECT_NEAR(source.time(), 1.5f, 1e-3);
    // It really started at 1 s: only the second half's tone is heard.
    EXPECT_GT(ToneLevel(out, 880), 0.2);
    EXPECT_LT(ToneLevel(out, 440), 0.01);

    // Moves the position while the clip is playing, and it goes on from there: 0.25 s plus 0.25 s
    // rendered gives 0.5 s.
    source.SetTime(0.25f);
    w.Render(0.25f);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3);

    source.Pause();
    EXPECT_LT(Rms(w.Render(0.2f)), 1e-6);
    EXPECT_NEAR(source.time(), 0.5f, 1e-3);
    EXPECT_FALSE(source.isPlaying());
    source.UnPause();
    w.Render(0.1f);
    // The 0.2 s rendered during the pause do not count, so the position is 0.5 s plus 0.1 s.
    EXPECT_NEAR(source.time(), 0.6f, 1e-3);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioLoopback, ANonLoopingClipEndsAndStopsTheSource) {
    source.SetClip(Tone(440.f, 0.3f));
    source.Play();
    w.Render(0.2f);
    EXPECT_TRUE(source.isPlaying());
    // The clip has 0.1 s left, which is 4800 frames of two samples each at 48 kHz. The silence
    // check below starts 200 samples after that point.
    const auto rest = w.Render(0.2f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    // Silence after the end.
    EXPECT_LT(Rms(std::vector<float>(rest.begin() + 2 * 4800 + 200, rest.end())), 1e-6);
    EXPECT_EQ(w.audio.voiceCount(), 0);
}

TEST_F(AudioLoopback, ALoopingClipPlaysOnAndWraps) {
    source.SetClip(Tone(440.f, 0.3f));
    source.loop = true;
    source.Play();
    const auto out = w.Render(0.8f);
    EXPECT_TRUE(source.isPlaying());
    // 0.8 s is two full passes of 0.3 s and 0.2 s of the third.
    EXPECT_NEAR(source.time(), 0.2f, 1e-3);
    EXPECT_GT(Rms(std::vector<float>(out.end() - 2 * 4800, out.end())), 0.1);

    // Turning the loop off lets the current pass finish.
    source.loop = false;
    // The loop flag is a plain field, and the world is stepped before rendering so that its new
    // value is taken up. The pass has 0.1 s left, less than the 0.2 s rendered next.
    w.world.Step();
    w.Render(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioLoopback, StoppingOrDestroyingSilencesEveryVoiceOfTheSource) {
    source.SetClip(low);
    source.Play();
    source.PlayOneShot(high);
    source.Stop();
    EXPECT_LT(Rms(w.Render(0.1f)), 1e-6);
    EXPECT_EQ(w.audio.voiceCount(), 0);

    // Stop has ended both voices, so they are started again to give the destruction something to
    // silence.
    source.Play();
    source.PlayOneShot(high);
    w.Render(0.1f);
    w.world.Destroy(source.gameObject());
    w.world.Step();
    EXPECT_EQ(w.audio.voiceCount(), 0);
    EXPECT_LT(Rms(w.Render(0.1f)), 1e-6);
}

TEST_F(AudioLoopback, EachClipIsUploadedOnce) {
    for (int i = 0; i < 5; ++i) source.PlayOneShot(low);
    source.SetClip(low);
    source.Play();
    // Five one-shots and the source's own clip share one buffer, since they all play the same
    // clip.
    EXPECT_EQ(w.audio.bufferCount(), 1);
    source.PlayOneShot(high);
    EXPECT_EQ(w.audio.bufferCount(), 2);

    // A clip nobody holds any more gives its buffer back when the next one is uploaded.
    source.Stop();
    source.SetClip(nullptr);
    // Drops the fixture's own hold on the clip. The fixture still holds low, so the count of 2
    // below is low and the new tone; a buffer kept for high would make it 3.
    high.reset();
    w.world.Step();
    source.PlayOneShot(Tone(550.f, 0.1f));
    EXPECT_EQ(w.audio.bufferCount(), 2);
}

TEST_F(AudioLoopback, ManyOneShotsReuseTheOldestVoices) {
    source.SetClip(low);
    source.loop = true;
    source.Play();
    // With the looping clip this asks for 21 voices more than the limit. The scale of 0.01 keeps
    // the many one-shots from drowning the 440 Hz tone measured at the end.
    for (int i = 0; i < AudioSystem::kMaxVoices + 20; ++i) source.PlayOneShot(high, 0.01f);
    EXPECT_EQ(w.audio.voiceCount(), AudioSystem::kMaxVoices);
    EXPECT_EQ(source.oneShotCount(), AudioSystem::kMaxVoices - 1);
    // The source's own clip is never the one that makes room.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_GT(ToneLevel(w.Render(0.1f), 440), 0.2);
}

// Short one-shots of every kind the bank makes (struck, plucked, noise) play
// through and give their voice back.
TEST_F(AudioLoopback, EveryInstrumentsOneShotPlays) {
    for (int i = 0; i < int(Synth::DefaultInstruments().size()); ++i) {
        SCOPED_TRACE(i);
        auto clip = Synth::RenderNotes({Note{0.f, 0.15f, 64.f, 0.f, 1.f, i}});
        // Changes the clip in place, so it comes before the clip is played.
        Synth::Normalise(*clip);
        source.PlayOneShot(clip);
        // The extra 0.05 s carries the render past the end of the clip, so its voice is free when
        // the count is read.
        const auto out = w.Render(clip->length() + 0.05f);
        EXPECT_GT(Rms(out), 0.01);
        EXPECT_EQ(source.oneShotCount(), 0);
    }
}

TEST(AudioLoopbackWorlds, TwoWorldsMixApart) {
    auto a = std::make_unique<LoopbackWorld>();
    auto b = std::make_unique<LoopbackWorld>();
    a->source->PlayOneShot(Tone(440.f, 1.f));
    b->source->PlayOneShot(Tone(660.f, 1.f));
    const auto fromA = a->Render(0.2f);
    const auto fromB = b->Render(0.2f);
    EXPECT_GT(ToneLevel(fromA, 440), 0.2);
    EXPECT_LT(ToneLevel(fromA, 660), 0.01);
    EXPECT_GT(ToneLevel(fromB, 660), 0.2);
    EXPECT_LT(ToneLevel(fromB, 440), 0.01);
    // Taking down one world must leave the other sounding. The tone in the first is 1 s long and
    // only 0.2 s of it have been rendered, so it is still due to be heard.
    b.reset();
    EXPECT_GT(ToneLevel(a->Render(0.2f), 440), 0.2);
}

}  // namespace
}  // namespace engine
