// Volume fades on a real audio source.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/tween/audio_tweens.h"
#include "tween_test_fixture.h"

namespace engine {
namespace {

using TweenAudio = test::TweenFixture;

TEST_F(TweenAudio, FadeMovesTheVolumeAndStopsWithTheSource) {
    auto& music = object.AddComponent<AudioSource>();
    music.SetVolume(0.8f);
    // Linear makes the halfway volume easy to work out: 0.8 * (1 - 0.5) = 0.4, where OutQuad would
    // give 0.2.
    DoFade(music, 0.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(music.volume(), 0.4f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(music.volume(), 0.f);

    const Tween up = DoFade(music, 1.f, 1.f);
    Run(0.25f);
    // Destroyed a quarter of the way through, so the fade cannot have ended by itself.
    DestroyImmediate(music);
    EXPECT_FALSE(up.IsActive());
    Run(1.f);
    // The count covers the finished first fade too.
    EXPECT_EQ(tweens().activeCount(), 0);
}

}  // namespace
}  // namespace engine
