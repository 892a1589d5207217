// What every effect clip must be, whatever it sounds like
// (game_effects_test.cpp tells them apart by character): a valid, short,
// audible clip that starts and ends without a click, the same samples every
// time it is made, no two alike, and a clip number outside the list refused.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "game/music/game_effects.h"

namespace {

using music::GameEffects;

double Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float v : s) sum += double(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

TEST(GameEffectClips, EveryEffectIsAShortAudibleClipInRange) {
    for (int i = 0; i < GameEffects::kCount; ++i) {
        auto clip = GameEffects::Make(i);
        ASSERT_NE(clip, nullptr) << i;
        SCOPED_TRACE(clip->name);
        std::string error;
        EXPECT_TRUE(clip->Validate(error)) << error;
        EXPECT_EQ(clip->sampleRate, GameEffects::kSampleRate);
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 2.f);
        EXPECT_GT(clip->Peak(), 0.1f);
        EXPECT_LE(clip->Peak(), 1.f);
        EXPECT_GT(Rms(clip->samples), 0.01);
        // Starts and ends without a click.
        EXPECT_LT(std::fabs(clip->samples.front()), 0.05f);
        EXPECT_LT(std::fabs(clip->samples.back()), 0.05f);
    }
}

TEST(GameEffectClips, EffectsAreDeterministicAndDistinct) {
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < GameEffects::kCount; ++i) {
        clips.push_back(GameEffects::Make(i));
        EXPECT_EQ(GameEffects::Make(i)->samples, clips.back()->samples) << i;
    }
    // No two effects sound alike: their normalised correlation stays low.
    for (int a = 0; a < GameEffects::kCount; ++a)
        for (int b = a + 1; b < GameEffects::kCount; ++b) {
            const auto& x = clips[size_t(a)]->samples;
            const auto& y = clips[size_t(b)]->samples;
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
                xy += double(x[i]) * y[i];
                xx += double(x[i]) * x[i];
                yy += double(y[i]) * y[i];
            }
            EXPECT_LT(std::fabs(xy) / std::sqrt(xx * yy + 1e-12), 0.5) << a << " vs " << b;
        }
}

TEST(GameEffectClips, UnknownClipNumbersAreRefusedClearly) {
    engine::LogCapture log;
    EXPECT_EQ(GameEffects::Make(8), nullptr);
    EXPECT_EQ(GameEffects::Make(-1), nullptr);
    EXPECT_EQ(GameEffects::Name(8), nullptr);
    EXPECT_TRUE(log.Contains("numbered 0 to 7", engine::LogLevel::Error));
}

}  // namespace
