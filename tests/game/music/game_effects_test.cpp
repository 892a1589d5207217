// The effect clips: each clip number sounds like what it marks, told apart by
// measures a listener would name — how long, how it starts and dies, how low
// or bright, whether it rises — and the sound manager of a run holds them in
// that numbering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/core/effect_clip.h"
#include "game/core/sound_manager.h"
#include "game/music/game_effects.h"
#include "game/scenes/run_services.h"

namespace {

struct Character {
    float seconds = 0.f;
    float peak = 0.f;
    // Where the loudest 10 ms falls, as a share of the clip.
    float loudestAt = 0.f;
    // Zero crossings a second in the first and the second half: a rough
    // brightness (a low thud crosses rarely, noise and high bells often).
    float crossingsEarly = 0.f, crossingsLate = 0.f;
    // The share of the energy under about 250 Hz.
    float lowShare = 0.f;
};

Character Measure(const engine::AudioClip& c) {
    Character k;
    const std::vector<float>& s = c.samples;
    const float rate = float(c.sampleRate);
    k.seconds = c.length();
    k.peak = c.Peak();
    const size_t window = size_t(0.01f * rate);
    double best = -1.0;
    for (size_t w = 0; w + window <= s.size(); w += window) {
        double e = 0.0;
        for (size_t i = w; i < w + window; ++i) e += double(s[i]) * s[i];
        if (e > best) {
            best = e;
            k.loudestAt = float(w) / float(s.size());
        }
    }
    const auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i)
            if ((s[i - 1] < 0.f) != (s[i] < 0.f) && std::fabs(s[i]) > 1e-4f) ++n;
        return float(n) / (float(to - from) / rate);
    };
    k.crossingsEarly = crossings(0, s.size() / 2);
    k.crossingsLate = crossings(s.size() / 2, s.size());
    const float a = float(1.0 - std::exp(-2.0 * 3.14159265 * 250.0 / rate));
    double low = 0.0, all = 0.0, y = 0.0;
    for (float v : s) {
        y += a * (v - y);
        low += y * y;
        all += double(v) * v;
    }
    k.lowShare = all > 0.0 ? float(low / all) : 0.f;
    return k;
}

TEST(GameEffects, EachClipNumberSoundsLikeWhatItMarks) {
    Character k[music::GameEffects::kCount];
    for (int i = 0; i < music::GameEffects::kCount; ++i) {
        const engine::AudioClipPtr clip = music::GameEffects::Make(i);
        ASSERT_TRUE(clip) << i;
        EXPECT_EQ(clip->name, music::GameEffects::Name(i));
        EXPECT_EQ(music::GameEffects::Number(clip->name), i);
        k[i] = Measure(*clip);
    }
    // By the callers' names for the numbers, so a renumbered effect shows here.
    auto of = [&](EffectClip clip) -> const Character& { return k[effect_clip::Number(clip)]; };
    const Character& crash = of(EffectClip::Failure);
    const Character& chime = of(EffectClip::Star);
    const Character& rise = of(EffectClip::SetUp);
    const Character& rush = of(EffectClip::FastCoin);
    const Character& fanfare = of(EffectClip::Win);
    // 1, the failure: a crash — hits at once, mostly low, and dies away.
    EXPECT_LT(crash.loudestAt, 0.1f);
    EXPECT_GT(crash.lowShare, 0.3f);
    EXPECT_GT(crash.seconds, 0.3f);
    // 2, star point and prize: a bright chime — high, struck, ringing.
    EXPECT_LT(chime.loudestAt, 0.2f);
    EXPECT_GT(chime.crossingsEarly, 2000.f);
    EXPECT_LT(chime.lowShare, 0.05f);
    EXPECT_GT(chime.seconds, 0.3f);
    // 3 and 5: whooshes that swell (loudest past the start) and brighten; the
    // fast coin's is the quicker.
    for (const Character* whoosh : {&rise, &rush}) {
        SCOPED_TRACE(whoosh == &rise ? "rise" : "rush");
        EXPECT_GT(whoosh->loudestAt, 0.3f);
        EXPECT_GT(whoosh->crossingsLate, whoosh->crossingsEarly * 1.3f);
    }
    EXPECT_LT(rush.seconds, rise.seconds * 0.7f);
    // 4 and 6 (and the unused 0): soft clicks — short and quieter than the rest.
    for (EffectClip click : {EffectClip::Tap, EffectClip::PanelOpen, EffectClip::PanelClose}) {
        SCOPED_TRACE(effect_clip::Number(click));
        EXPECT_LT(of(click).seconds, 0.08f);
        EXPECT_LT(of(click).peak, 0.6f);
    }
    // 7, the win screen: a fanfare — longer than anything else, and it climbs.
    for (const Character& other : k)
        if (&other != &fanfare) {
            EXPECT_GT(fanfare.seconds, other.seconds);
        }
    EXPECT_GT(fanfare.loudestAt, 0.2f);
    EXPECT_GT(fanfare.crossingsLate, fanfare.crossingsEarly);
    EXPECT_FALSE(music::GameEffects::Make(8));
    EXPECT_EQ(music::GameEffects::Name(-1), nullptr);
}

TEST(GameEffects, TheRunsSoundManagerHoldsThemByClipNumber) {
    engine::World world;
    RunServices services = EnsureRunServices(world);
    ASSERT_TRUE(services.sound);
    const auto& list = services.sound->listSound;
    ASSERT_EQ(list.size(), size_t(music::GameEffects::kCount));
    for (int i = 0; i < music::GameEffects::kCount; ++i) {
        ASSERT_TRUE(list[size_t(i)]) << i;
        EXPECT_EQ(list[size_t(i)]->name, music::GameEffects::Name(i)) << i;
        EXPECT_EQ(list[size_t(i)]->samples, music::GameEffects::Make(i)->samples) << i;
    }
}

}  // namespace
