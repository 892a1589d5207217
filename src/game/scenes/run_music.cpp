// The groove is a fixed four-bar pattern (kick, hats, snare, a bass on the
// chord roots and a pentatonic lead) rendered once per bar period and laid
// end to end for the level's length; rendered clips are cached per world by
// name, so replaying a level never renders its music twice.
#include "game/scenes/run_music.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/note.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace {

// i - vi - IV - V in C, as MIDI roots of the bass.
constexpr float kRoots[] = {36.f, 45.f, 41.f, 43.f};
// C major pentatonic, two octaves up from C4.
constexpr float kScale[] = {60.f, 62.f, 64.f, 67.f, 69.f, 72.f, 74.f, 76.f};
// The lead's steps through the scale, one per eighth note; -1 rests.
constexpr int kMelody[] = {0, -1, 2, 3, 4, -1, 3, 2, 5, -1, 4, 3, 2, 3, -1, 1};

// Rendered grooves of one world, by name: a replay of the level plays the
// clip it already has instead of rendering the song again.
class GrooveCache final : public engine::WorldService {
  public:
    explicit GrooveCache(engine::World& w) : WorldService(w) {}
    std::vector<std::pair<std::string, engine::AudioClipPtr>> clips;
};

// The groove repeats every four bars (the bass walks four roots, the lead two
// bars), so a long groove is one period's notes laid end to end.
constexpr int kPeriodBars = 4;

// Adds `part` into `out` from sample `at` on, growing `out` as needed.
void MixAt(std::vector<float>& out, const std::vector<float>& part, size_t at) {
    if (out.size() < at + part.size()) out.resize(at + part.size(), 0.f);
    for (size_t i = 0; i < part.size(); ++i) out[at + i] += part[i];
}

}  // namespace

std::vector<engine::Note> RunMusic::Notes(float beat, int bars) {
    std::vector<engine::Note> notes;
    notes.reserve(size_t(bars) * 32);
    for (int bar = 0; bar < bars; ++bar) {
        const float barStart = float(bar) * 4.f * beat;
        const float root = kRoots[bar % 4];
        for (int b = 0; b < 4; ++b) {
            const float t = barStart + float(b) * beat;
            notes.push_back({t, 0.12f, 36.f, 0.f, 0.9f, engine::Synth::kKick});
            notes.push_back({t + beat * 0.5f, 0.05f, 90.f, 0.f, 0.35f, engine::Synth::kHat});
            if (b % 2 == 1) notes.push_back({t, 0.1f, 60.f, 0.f, 0.45f, engine::Synth::kSnare});
            notes.push_back(
                {t, beat * 0.9f, root + (b == 3 ? 7.f : 0.f), 0.f, 0.6f, engine::Synth::kBass});
        }
        for (int e = 0; e < 8; ++e) {
            const int step = kMelody[(bar % 2) * 8 + e];
            if (step < 0) continue;
            notes.push_back({barStart + float(e) * beat * 0.5f, beat * 0.4f, kScale[step], 0.f,
                             0.5f, engine::Synth::kPluck});
        }
    }
    return notes;
}

engine::AudioClipPtr RunMusic::Render(int bpm, float seconds) {
    const float beat = 60.f / float(bpm > 0 ? bpm : 120);
    const int bars = std::max(1, int(std::ceil(seconds / (4.f * beat))));
    // Synthesising every note of a minute-long groove took most of the home
    // screen's start-up; mixing one period and repeating it sounds the same
    // (each note's tail still rings into the next period).
    const engine::AudioClipPtr period =
        engine::Synth::RenderNotes(Notes(beat, kPeriodBars), kSampleRate);
    const int periods = bars / kPeriodBars;
    const int rest = bars % kPeriodBars;
    const engine::AudioClipPtr last =
        rest ? engine::Synth::RenderNotes(Notes(beat, rest), kSampleRate) : nullptr;
    if (!period || (rest && !last)) return nullptr;
    auto clip = std::make_shared<engine::AudioClip>(*period);
    clip->samples.clear();
    const double periodSamples =
        double(kPeriodBars) * 4.0 * double(beat) * double(clip->sampleRate);
    // Sized once: growing it period by period copied the clip over and over.
    size_t length = 0;
    if (periods > 0)
        length = size_t(std::llround(double(periods - 1) * periodSamples)) + period->samples.size();
    if (last)
        length = std::max(
            length, size_t(std::llround(double(periods) * periodSamples)) + last->samples.size());
    clip->samples.assign(length, 0.f);
    for (int i = 0; i < periods; ++i)
        MixAt(clip->samples, period->samples, size_t(std::llround(double(i) * periodSamples)));
    if (last)
        MixAt(clip->samples, last->samples, size_t(std::llround(double(periods) * periodSamples)));
    engine::Synth::Normalise(*clip, 0.7f);
    clip->name = "groove";
    return clip;
}

engine::AudioClipPtr RunMusic::Groove(const std::string& name, int bpm, float seconds) {
    GrooveCache& cache = engine::World::Current().Service<GrooveCache>();
    for (auto& [n, clip] : cache.clips)
        if (n == name) return clip;
    engine::AudioClipPtr clip = Render(bpm, seconds);
    if (clip) clip->name = name;
    cache.clips.emplace_back(name, clip);
    return clip;
}
