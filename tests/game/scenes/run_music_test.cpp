// The run's groove is mixed from one four-bar period laid end to end; it must
// sound like the groove synthesised note by note: the same length, the same
// notes at the same places (the noise of hats and snares may differ).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth.h"
#include "game/scenes/run_music.h"

namespace {

double Correlation(const std::vector<float>& a, const std::vector<float>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += double(a[i]) * b[i];
        aa += double(a[i]) * a[i];
        bb += double(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

TEST(RunMusicGroove, RepeatedPeriodsMatchTheGrooveSynthesisedNoteByNote) {
    struct Case {
        int bpm;
        float seconds;
    };
    // Whole periods, a period and a part, and tempos whose bar is not a whole
    // number of samples.
    for (Case c : {Case{120, 64.f}, Case{128, 41.f}, Case{97, 75.f}, Case{140, 20.f}}) {
        SCOPED_TRACE(c.bpm);
        const float beat = 60.f / float(c.bpm);
        const int bars = int(std::ceil(c.seconds / (4.f * beat)));
        engine::AudioClipPtr whole =
            engine::Synth::RenderNotes(RunMusic::Notes(beat, bars), RunMusic::kSampleRate);
        ASSERT_TRUE(whole);
        engine::Synth::Normalise(*whole, 0.7f);

        const engine::AudioClipPtr groove = RunMusic::Render(c.bpm, c.seconds);
        ASSERT_TRUE(groove);
        EXPECT_EQ(groove->sampleRate, whole->sampleRate);
        EXPECT_NEAR(double(groove->frames()), double(whole->frames()), 2.0);
        EXPECT_NEAR(groove->Peak(), 0.7f, 1e-4f);
        EXPECT_GT(Correlation(groove->samples, whole->samples), 0.95);
    }
}

}  // namespace
