// The sound manager: effects that overlap, and the one manager (with the song
// on its music source) that outlives scene loads.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/sound_manager.h"

namespace {

using engine::AudioClipPtr;
using engine::AudioSource;
using engine::LogLevel;

// Tone writes its samples at this rate and Level divides by it, so a frequency in hertz means the
// same in a clip as in the rendered mix.
constexpr int kRate = engine::AudioSystem::kLoopbackSampleRate;

// The sine peaks at 0.4, so two of these tones at full volume add up to at most 0.8 and stay below
// full scale.
AudioClipPtr Tone(std::string name, float hz, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = kRate;
    clip->channels = 1;
    const int frames = int(seconds * float(kRate));
    clip->samples.resize(size_t(frames));
    for (int i = 0; i < frames; ++i)
        clip->samples[size_t(i)] =
            0.4f * std::sin(2.f * std::numbers::pi_v<float> * hz * float(i) / float(kRate));
    return clip;
}

// Amplitude of one frequency in the left channel of an interleaved stereo mix
// (Goertzel), normalised so that a full-scale sine reads about 1.
float Level(const std::vector<float>& stereo, float hz) {
    // Two floats make one frame. The mix must hold at least one frame, because the result is
    // divided by n.
    const size_t n = stereo.size() / 2;
    const double w = 2.0 * std::numbers::pi * hz / kRate;
    const double coeff = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < n; ++i) {
        // Each step needs only the two previous states, so one frequency is measured without a
        // full transform. Index 2 * i picks the left sample of each frame.
        const double s0 = stereo[2 * i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // Rounding can push this squared magnitude slightly below zero, hence the clamp before the
    // root. A sine of amplitude A gives a root near A * n / 2, which the factor 2 / n turns back
    // into A.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return float(2.0 * std::sqrt(std::max(0.0, power)) / double(n));
}

// Builds a manager the way the designer's scene does: the manager on its
// object, one child source for the song and one for the effects.
SoundManager& BuildManager(engine::Scene& scene, std::vector<AudioClipPtr> effects) {
    engine::SceneObject& root = scene.CreateObject("SoundManager");
    auto& manager = root.AddComponent<SoundManager>();
    auto& music = root.CreateChild("Music").AddComponent<AudioSource>();
    auto& sound = root.CreateChild("Sound").AddComponent<AudioSource>();
    music.loop = true;
    manager.music = &music;
    manager.sound = &sound;
    // PlaySound takes an index into this list. The tests put a null clip at 0, so their first real
    // effect is number 1.
    manager.listSound = std::move(effects);
    return manager;
}

TEST(SoundManagerEffects, TwoEffectsInQuickSuccessionBothSound) {
    engine::World world;
    auto& audio = world.Service<engine::AudioSystem>();
    if (audio.Open(engine::AudioDeviceKind::Loopback) != engine::AudioDeviceKind::Loopback)
        GTEST_SKIP() << "no OpenAL loopback device on this machine";
    const AudioClipPtr fail = Tone("fail", 440.f, 0.5f);
    const AudioClipPtr star = Tone("star", 1250.f, 0.5f);
    SoundManager* manager = nullptr;
    {
        engine::World::BuildScope build(world);
        manager = &BuildManager(world.activeScene(), {nullptr, fail, star});
    }

    // The first tone lasts 0.5 s and the second starts 0.05 s into it, so both should sound
    // throughout the 0.1 s that is measured. The first render's samples are dropped.
    manager->PlaySound(1);
    audio.RenderLoopbackSeconds(0.05f);
    manager->PlaySound(2);
    const std::vector<float> mix = audio.RenderLoopbackSeconds(0.1f);

    EXPECT_EQ(manager->sound->oneShotCount(), 2);
    EXPECT_GT(Level(mix, 440.f), 0.1f) << "the first effect was cut off";
    EXPECT_GT(Level(mix, 1250.f), 0.1f);
    // Neither clip holds 800 Hz. In 0.1 s the three frequencies complete 44, 80 and 125 whole
    // cycles, so a steady tone hardly leaks into another's reading.
    EXPECT_LT(Level(mix, 800.f), 0.05f) << "the check must tell tones apart";
}

TEST(SoundManagerEffects, AnUnknownEffectOrAMissingSourceIsReportedAndSilent) {
    engine::World world;
    engine::LogCapture log;
    SoundManager* manager = nullptr;
    {
        engine::World::BuildScope build(world);
        manager = &BuildManager(world.activeScene(), {nullptr, Tone("fail", 440.f, 0.2f)});
    }

    // With two entries the valid indexes are 0 and 1, so 2 is the first past the end and -1 lies
    // below the start. Each call must log exactly one error.
    manager->PlaySound(2);
    manager->PlaySound(-1);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("there is no effect 2 (listSound holds 2)", LogLevel::Error));
    EXPECT_EQ(manager->sound->oneShotCount(), 0);

    // Index 1 is valid, which leaves the missing source as the only reason for an error.
    manager->sound = nullptr;
    manager->PlaySound(1);
    EXPECT_TRUE(log.Contains("the sound source is not set", LogLevel::Error));
}

TEST(SoundManagerMusic, StopMusicStopsTheSongOnly) {
    engine::World world;
    SoundManager* manager = nullptr;
    {
        engine::World::BuildScope build(world);
        manager = &BuildManager(world.activeScene(), {nullptr, Tone("fail", 440.f, 2.f)});
    }
    manager->music->SetClip(Tone("song", 220.f, 5.f));
    manager->music->Play();
    // The effect starts before StopMusic, so a stop that reached both sources would bring the
    // one-shot count to 0.
    manager->PlaySound(1);
    ASSERT_TRUE(manager->music->isPlaying());

    manager->StopMusic();

    EXPECT_FALSE(manager->music->isPlaying());
    EXPECT_EQ(manager->sound->oneShotCount(), 1);
}

TEST(SoundManagerMusic, ASceneCopyLeavesTheManagerInServiceWithItsSong) {
    engine::World world;
    const AudioClipPtr homeEffect = Tone("open", 660.f, 0.2f);
    world.AddSceneToBuild("Home", [&](engine::Scene& s) {
        BuildManager(s, {nullptr, homeEffect});
    });
    world.AddSceneToBuild("1", [&](engine::Scene& s) {
        // The copy differs on purpose, with no effects and another clip. Had it replaced the first
        // manager or overwritten its fields, the checks on the song and on the two list entries
        // would fail.
        SoundManager& copy = BuildManager(s, {});
        copy.music->SetClip(Tone("copy", 330.f, 1.f));
    });
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    SoundManager* inService = SoundManager::instance.Get();
    ASSERT_NE(inService, nullptr);
    const AudioClipPtr song = Tone("song", 220.f, 3.f);
    inService->music->SetClip(song);  // what the song list does before loading a level

    // Unlike LoadSceneNow above, this load is given one step before its results are read.
    ASSERT_TRUE(world.LoadScene("1"));
    world.Step();

    // Two managers with two sources each were built, so one manager and two sources must remain.
    EXPECT_EQ(SoundManager::instance.Get(), inService);
    EXPECT_EQ(world.FindObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<AudioSource>(true).size(), 2u)
        << "the copy's sources went with it";
    ASSERT_TRUE(inService->music);
    EXPECT_EQ(inService->music->clip(), song);
    inService->music->Play();
    EXPECT_TRUE(inService->music->isPlaying());
    EXPECT_EQ(inService->listSound.size(), 2u);
}

}  // namespace
