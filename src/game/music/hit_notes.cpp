// HitNotes' bank and plan (see hit_notes.h).
//
// The notes are one soft pluck at every pitch of the hit range, rendered once
// per process into a static bank, so a hit plays a clip that already exists
// and allocates nothing. A hit walks the chord in force at its time (root,
// third, fifth, octave, fifth, third), folded into the range by octaves, and
// waits for the next grid step of the map.
#include "game/music/hit_notes.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/audio/instrument.h"
#include "engine/audio/note.h"
#include "engine/audio/synth.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace music {
namespace {

constexpr int kBankSize = HitNotes::kHighest - HitNotes::kLowest + 1;
constexpr int kSampleRate = 22050;

engine::AudioClipPtr Render(int pitch) {
    const engine::Instrument pluck{.wave = engine::Waveform::Triangle,
                                   .envelope = {0.002f, 0.22f, 0.f, 0.06f},
                                   .partialRatio = 3.f,
                                   .partialGain = 0.18f};
    engine::Note n;
    n.midiPitch = float(pitch);
    n.durationSeconds = 0.22f;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "hit" + std::to_string(pitch);
    clip->sampleRate = kSampleRate;
    engine::Synth::MixNote(clip->samples, kSampleRate, n, pluck, uint32_t(pitch));
    // Under the music, not over it: the song's master sits near -18 dBFS RMS.
    engine::Synth::Normalise(*clip, 0.35f);
    return clip;
}

int Fold(int pitch) {
    while (pitch < HitNotes::kLowest) pitch += 12;
    while (pitch > HitNotes::kHighest) pitch -= 12;
    return pitch;
}

}  // namespace

HitNotes::Plan HitNotes::PlanHit(const MusicMap& map, double time, int count) {
    Plan p;
    p.at = map.NextGridTime(time, 1);
    const MusicChord* chord = map.ChordAt(time);
    if (!chord) {
        p.pitch = Fold(72);
        return p;
    }
    const std::array<int, 6> walk{chord->root,      chord->third, chord->fifth,
                                  chord->root + 12, chord->fifth, chord->third};
    p.pitch = Fold(walk[size_t(std::max(0, count)) % walk.size()] + 12);
    return p;
}

const engine::AudioClipPtr& HitNotes::Clip(int pitch) {
    static const std::array<engine::AudioClipPtr, kBankSize> bank = [] {
        std::array<engine::AudioClipPtr, kBankSize> b;
        for (int i = 0; i < kBankSize; ++i) b[size_t(i)] = Render(kLowest + i);
        return b;
    }();
    return bank[size_t(Fold(pitch) - kLowest)];
}

bool HitNotes::Enabled() {
    engine::Store& store = engine::World::Current().store();
    return !store.HasKey(kStoreKey) || store.GetInt(kStoreKey) != 0;
}

void HitNotes::SetEnabled(bool on) {
    engine::World::Current().store().SetInt(kStoreKey, on ? 1 : 0);
}

}  // namespace music
