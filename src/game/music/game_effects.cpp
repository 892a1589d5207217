// The effect designs. Each is a few notes on instruments of its own, mixed
// and brought to a fixed peak; clicks peak lower than the rest (they answer a
// finger on a menu and must not startle), the fanfare and the crash highest.
#include "game/music/game_effects.h"

#include <array>
#include <string>
#include <vector>

#include "engine/audio/instrument.h"
#include "engine/audio/note.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace music {
namespace {

using engine::Instrument;
using engine::Note;
using engine::Waveform;

// One instrument with the notes it plays. Noise and tone need different instruments, so a sound
// that has both is a list of layers, which Mix sums into a single clip.
struct Layer {
    Instrument instrument;
    std::vector<Note> notes;
};

// Builds a note from a MIDI pitch and leaves its frequency at the default, which MapOf also reads
// as "this note has a pitch" when it is not above zero.
Note At(float start, float midi, float held, float velocity = 1.f) {
    Note n;
    n.startSeconds = start;
    n.midiPitch = midi;
    n.durationSeconds = held;
    n.velocity = velocity;
    return n;
}

// For sounds designed in hertz, such as clicks and noise. The 69 is the same for every such note,
// so only the frequency sets them apart.
Note AtHz(float start, float hz, float held, float velocity = 1.f) {
    Note n = At(start, 69.f, held, velocity);
    n.frequency = hz;
    return n;
}

// Sums all layers into one mono buffer, then scales the whole to `peak`. Velocities and gains
// therefore set only the balance inside an effect: doubling them all changes nothing, while `peak`
// alone sets its level against the other effects.
engine::AudioClipPtr Mix(const char* name, float peak, const std::vector<Layer>& layers) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = GameEffects::kSampleRate;
    clip->channels = 1;
    // Each note gets its own seed, counted up from 1 on every call, so reordering layers or notes
    // changes which seed a noise note is given.
    uint32_t seed = 1;
    for (const Layer& layer : layers)
        for (const Note& n : layer.notes)
            engine::Synth::MixNote(clip->samples, clip->sampleRate, n, layer.instrument, seed++);
    // Must come after the last note, because the peak is that of the finished sum.
    engine::Synth::Normalise(*clip, peak);
    return clip;
}

// A pitched blip with a quieter, shorter puff of noise on its front. `sweep` is in semitones and
// gives the click its direction: 4 takes 1100 Hz up to about 1386 Hz, -6 takes 900 Hz down to
// about 636 Hz. The sweep lasts 0.03 s, inside the 0.036 s the note is held, so the whole bend is
// heard.
engine::AudioClipPtr Click(const char* name, float hz, float sweep) {
    const Instrument blip{.wave = Waveform::Triangle,
                          .envelope = {0.0015f, 0.035f, 0.f, 0.01f},
                          .sweepSemitones = sweep,
                          .sweepSeconds = 0.03f};
    const Instrument breath{.wave = Waveform::Noise, .envelope = {0.001f, 0.012f, 0.f, 0.004f}};
    return Mix(name, 0.45f,
               {{blip, {AtHz(0.f, hz, 0.036f)}}, {breath, {AtHz(0.f, 2500.f, 0.013f, 0.25f)}}});
}

// Three layers that all start at 0 and fall. The body drops 19 semitones from MIDI 43, about 98 Hz
// to 33 Hz; the grit starts an octave lower and is over in half the time; the noise closes by two
// octaves, from 2000 Hz to 500 Hz.
engine::AudioClipPtr Crash() {
    const Instrument body{.wave = Waveform::Sine,
                          .envelope = {0.002f, 0.5f, 0.f, 0.06f},
                          .sweepSemitones = -19.f,
                          .sweepSeconds = 0.4f};
    const Instrument grit{.wave = Waveform::Square,
                          .envelope = {0.002f, 0.25f, 0.f, 0.05f},
                          .gain = 0.3f,
                          .sweepSemitones = -12.f,
                          .sweepSeconds = 0.25f,
                          .lowPassHz = 400.f};
    const Instrument burst{.wave = Waveform::Noise,
                           .envelope = {0.001f, 0.45f, 0.f, 0.06f},
                           .sweepSemitones = -24.f,
                           .sweepSeconds = 0.45f};
    return Mix("crash", 0.85f,
               {{body, {At(0.f, 43.f, 0.5f)}},
                {grit, {At(0.f, 31.f, 0.25f)}},
                {burst, {AtHz(0.f, 2000.f, 0.45f, 0.8f)}}});
}

// Later notes are higher but softer (1, 0.8, 0.7), so the climb does not turn shrill.
engine::AudioClipPtr Chime() {
    const Instrument bell{.wave = Waveform::Sine,
                          .envelope = {0.0015f, 0.45f, 0.f, 0.08f},
                          .partialRatio = 3.f,
                          .partialGain = 0.2f};
    // E6, B6, E7: a fifth and an octave, quick, each ringing over the next.
    return Mix(
        "chime", 0.8f,
        {{bell,
          {At(0.f, 88.f, 0.45f), At(0.06f, 95.f, 0.42f, 0.8f), At(0.12f, 100.f, 0.4f, 0.7f)}}});
}

// Swells for 60% of `seconds` and fades for the other 40%, so the fade ends with the held time at
// any length: 0.55 s gives 0.33 s up and 0.22 s down. The noise climbs 36 semitones, eight times
// its start (250 Hz to 2000 Hz). A faint tone starts at 1.2 times `fromHz` and rises about
// threefold, 300 Hz to 900 Hz.
engine::AudioClipPtr Whoosh(const char* name, float seconds, float fromHz) {
    const Instrument air{.wave = Waveform::Noise,
                         .envelope = {seconds * 0.6f, seconds * 0.4f, 0.f, 0.04f},
                         .sweepSemitones = 36.f,
                         .sweepSeconds = seconds};
    const Instrument tone{.wave = Waveform::Sine,
                          .envelope = {seconds * 0.6f, seconds * 0.4f, 0.f, 0.04f},
                          .sweepSemitones = 19.f,
                          .sweepSeconds = seconds};
    return Mix(
        name, 0.7f,
        {{air, {AtHz(0.f, fromHz, seconds)}}, {tone, {AtHz(0.f, fromHz * 1.2f, seconds, 0.2f)}}});
}

// Two layers share the timing: a bright square on top, and a triangle an octave below at half
// velocity.
engine::AudioClipPtr Fanfare() {
    const Instrument brass{.wave = Waveform::Square,
                           .envelope = {0.008f, 0.08f, 0.7f, 0.2f},
                           .lowPassHz = 3500.f,
                           .vibratoHz = 6.f,
                           .vibratoSemitones = 0.1f};
    const Instrument body{.wave = Waveform::Triangle, .envelope = {0.008f, 0.08f, 0.7f, 0.2f}};
    std::vector<Note> top, low;
    const std::array<float, 4> run{67.f, 72.f, 76.f, 79.f};
    // Notes start every 0.11 s and are held for 0.09 s. The fourth starts at 0.33 s, so the chord
    // at 0.44 s falls exactly on the next step; change the spacing and that start must move too.
    for (size_t i = 0; i < run.size(); ++i) {
        top.push_back(At(0.11f * float(i), run[i], 0.09f));
        low.push_back(At(0.11f * float(i), run[i] - 12.f, 0.09f, 0.5f));
    }
    // The arrival: a C major chord held under the top C.
    for (float p : {72.f, 76.f, 79.f, 84.f})
        top.push_back(At(0.44f, p, 0.5f, p == 84.f ? 1.f : 0.55f));
    low.push_back(At(0.44f, 48.f, 0.5f, 0.6f));
    return Mix("fanfare", 0.85f, {{brass, top}, {body, low}});
}

// Indexed by clip number, so the order must follow the numbering. Keep it full: a missing name
// would still compile but leave a null entry, which Number must not compare with. Make repeats
// each name for its clip.
constexpr std::array<const char*, GameEffects::kCount> kNames{"tap",  "crash", "chime", "rise",
                                                              "open", "rush",  "close", "fanfare"};

}  // namespace

const char* GameEffects::Name(int number) {
    return number >= 0 && number < kCount ? kNames[size_t(number)] : nullptr;
}

// The match is exact, case included. The -1 for an unknown name can go on to Name or Make, which
// both answer it with null.
int GameEffects::Number(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[size_t(i)]) return i;
    return -1;
}

// Renders anew on each call, so a caller that plays an effect often should keep the clip. The case
// labels spell out effect_clip:: because a plain Number here would find this class's own lookup by
// name.
engine::AudioClipPtr GameEffects::Make(int number) {
    switch (number) {
        case effect_clip::Number(EffectClip::Tap):
            return Click("tap", 1000.f, -3.f);
        case effect_clip::Number(EffectClip::Failure):
            return Crash();
        case effect_clip::Number(EffectClip::Star):
            return Chime();
        case effect_clip::Number(EffectClip::SetUp):
            return Whoosh("rise", 0.55f, 250.f);
        case effect_clip::Number(EffectClip::PanelOpen):
            return Click("open", 1100.f, 4.f);
        case effect_clip::Number(EffectClip::FastCoin):
            return Whoosh("rush", 0.25f, 500.f);
        case effect_clip::Number(EffectClip::PanelClose):
            return Click("close", 900.f, -6.f);
        case effect_clip::Number(EffectClip::Win):
            return Fanfare();
        default:
            engine::Log::Error("There is no effect clip " + std::to_string(number) +
                               "; the game's effects are numbered 0 to " +
                               std::to_string(kCount - 1));
            return nullptr;
    }
}

}  // namespace music
