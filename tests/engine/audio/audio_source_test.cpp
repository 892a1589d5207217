// The audio source's rules as a component: when it may play, what bad input
// does, and how clips and volumes are kept.
#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "engine/core/log.h"

namespace engine {
namespace {
using namespace audio_test;

// Drives one AudioSource through its public calls and checks play state, position, one-shot count
// and log text, mostly with no audio device opened by the test. A fresh world is built for each
// test, and the members depend on their order: the object comes from the world and the source from
// the object. The log capture comes last, so it holds only what the test itself causes. Time moves
// only through RunFrames, at 1/60 s a frame.
class AudioSourceRules : public ::testing::Test {
  protected:
    World world;
    SceneObject& object = world.CreateObject("speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    AudioClipPtr clip = Tone(440.f, 1.f);
    LogCapture log;
};

TEST_F(AudioSourceRules, RefusesToPlayWhatCannotBePlayed) {
    auto threeChannels = std::make_shared<AudioClip>(*clip);
    threeChannels->name = "odd";
    // Only the copy is changed, so the shared clip stays mono and playable for the last case.
    threeChannels->channels = 3;
    auto empty = std::make_shared<AudioClip>();
    empty->name = "empty";

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* logged;
        LogLevel level;
    };
    // The cases share one source and run in order: the first needs it to have no clip yet, and the
    // last must replace the empty clip left by the one before.
    const Case cases[] = {
        {"no clip", [&] { source.Play(); }, "there is no clip", LogLevel::Warning},
        {"no one-shot clip", [&] { source.PlayOneShot(nullptr); }, "there is no clip",
         LogLevel::Warning},
        {"three channels", [&] { source.PlayOneShot(threeChannels); }, "'odd' has 3 channels",
         LogLevel::Error},
        {"no samples",
         [&] {
             source.SetClip(empty);
             source.Play();
         },
         "'empty' has no samples", LogLevel::Error},
        {"inactive object",
         [&] {
             source.SetClip(clip);
             object.SetActive(false);
             source.Play();
             source.PlayOneShot(clip);
             object.SetActive(true);
             // Reactivating the object starts the clip through playOnAwake, so it is stopped
             // before the shared isPlaying check below.
             source.Stop();
         },
         "activate it first", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        c.act();
        EXPECT_TRUE(log.Contains(c.logged, c.level));
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(source.oneShotCount(), 0);
    }
}

TEST_F(AudioSourceRules, VolumeIsClampedToZeroToOne) {
    // NAN needs its own case because it fails every comparison, so a plain min/max clamp could let
    // it through.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {2.f, 1.f}, {-1.f, 0.f}, {NAN, 0.f}};
    for (auto [given, kept] : cases) {
        source.SetVolume(given);
        EXPECT_FLOAT_EQ(source.volume(), kept) << given;
    }
}

TEST_F(AudioSourceRules, SetTimeOutsideTheClipIsClampedWithAWarning) {
    source.SetClip(clip);
    const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-2.f, 0.f}, {9.f, 1.f}, {NAN, 0.f}};
    for (auto [given, kept] : cases) {
        log.Clear();
        source.SetTime(given);
        EXPECT_FLOAT_EQ(source.time(), kept) << given;
        // The clip lasts 1 s, so only 0.5 is in range. Clearing the log for each case makes this
        // the count for one call.
        EXPECT_EQ(log.Count(LogLevel::Warning), given == 0.5f ? 0 : 1) << given;
    }
}

TEST_F(AudioSourceRules, ANewClipStopsAndRewindsTheOldOneButNotTheOneShots) {
    source.SetClip(clip);
    source.Play();
    source.PlayOneShot(clip);
    // 12 frames are 0.2 s, well inside the 1 s one-shot, which must still be counted at the end.
    world.RunFrames(12);

    source.SetClip(clip);  // the same clip: nothing changes
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, 1e-4);

    source.SetClip(Tone(660.f, 1.f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    EXPECT_EQ(source.oneShotCount(), 1);
}

TEST_F(AudioSourceRules, DisablingStopsAndEnablingPlaysOnAwake) {
    source.SetClip(clip);
    source.Play();
    source.PlayOneShot(clip);
    source.SetEnabled(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);

    source.playOnAwake = false;
    source.SetEnabled(true);
    EXPECT_FALSE(source.isPlaying());

    // This goes through the object's active state instead of the component's enabled flag; both
    // must lead to playOnAwake.
    object.SetActive(false);
    source.playOnAwake = true;
    object.SetActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceRules, ASourceBuiltWithItsClipPlaysOnAwake) {
    Template t{"music", [&](SceneObject& root) {
                   auto& s = root.AddComponent<AudioSource>();
                   s.SetClip(clip);
                   s.loop = true;
               }};
    auto& built = world.Instantiate(t);
    auto* music = built.GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->isPlaying());
    // 90 frames are 1.5 s; looping over a 1 s clip leaves 0.5 s.
    world.RunFrames(90);
    EXPECT_NEAR(music->time(), 0.5f, 1e-4);
}

TEST_F(AudioSourceRules, AWorldTornDownWhilePlayingReleasesItsSound) {
    auto other = std::make_unique<World>();
    other->Service<AudioSystem>().Open(AudioDeviceKind::Loopback);
    auto& s = other->CreateObject("a").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.loop = true;
    s.Play();
    s.PlayOneShot(clip);
    // Rendering first means the device has pulled sound from both voices before the world is
    // destroyed under them.
    other->Service<AudioSystem>().RenderLoopback(480);
    other.reset();
    // The first world's sound still works after the other's device is gone.
    source.SetClip(clip);
    source.Play();
    world.RunFrames(3);
    EXPECT_NEAR(source.time(), 0.05f, 1e-4);
}

}  // namespace
}  // namespace engine
