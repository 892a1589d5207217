// The preset tables. Levels were set by ear against one another (a pad under
// a lead under the drums); the master of a song brings the whole mix to one
// loudness afterwards, so only the balance matters here.
#include "game/music/instrument_presets.h"

#include <array>

namespace music {
namespace {

using engine::Envelope;
using engine::Instrument;
using engine::Waveform;

// A preset with the part it serves. The part belongs to the key, so the same name could stand
// under two parts without a clash.
struct Entry {
    PresetPart part;
    Preset preset;
};

// The three numbers after each instrument are volume, pan and echo send, in that order: pluck sits
// at 0.45, 0.3 to the negative side, with a send of 0.35. Basses stay centred and dry, while the
// arpeggios are panned clear of the middle. The array size must match the entries: one too many
// does not compile, but one too few leaves a blank Bass entry that Names would list.
const std::array<Entry, 17>& Table() {
    static const std::array<Entry, 17> table{{
        {PresetPart::Bass,
         {"subBass",
          {.wave = Waveform::Sine,
           .envelope = {0.004f, 0.2f, 0.8f, 0.06f},
           .partialRatio = 2.f,
           .partialGain = 0.3f},
          0.9f,
          0.f,
          0.f}},
        {PresetPart::Bass,
         {"sawBass",
          {.wave = Waveform::Saw, .envelope = {0.004f, 0.15f, 0.6f, 0.06f}, .lowPassHz = 700.f},
          0.55f,
          0.f,
          0.f}},
        {PresetPart::Bass,
         {"reeseBass",
          {.wave = Waveform::Saw,
           .envelope = {0.01f, 0.2f, 0.8f, 0.08f},
           .lowPassHz = 520.f,
           .vibratoHz = 0.3f,
           .vibratoSemitones = 0.15f},
          0.6f,
          0.f,
          0.f}},
        {PresetPart::Bass,
         {"chipBass",
          {.wave = Waveform::Triangle, .envelope = {0.002f, 0.05f, 0.9f, 0.02f}},
          0.8f,
          0.f,
          0.f}},
        {PresetPart::Bass,
         {"boom808",
          {.wave = Waveform::Sine,
           .envelope = {0.002f, 0.6f, 0.5f, 0.15f},
           .sweepSemitones = -2.f,
           .sweepSeconds = 0.06f,
           .partialRatio = 2.f,
           .partialGain = 0.2f},
          1.f,
          0.f,
          0.f}},
        {PresetPart::Pad,
         {"warmPad",
          {.wave = Waveform::Saw,
           .envelope = {0.4f, 0.5f, 0.8f, 0.8f},
           .lowPassHz = 1200.f,
           .vibratoHz = 0.35f,
           .vibratoSemitones = 0.1f},
          0.22f,
          0.f,
          0.4f}},
        {PresetPart::Pad,
         {"glassPad",
          {.wave = Waveform::Triangle,
           .envelope = {0.3f, 0.4f, 0.7f, 0.9f},
           .partialRatio = 2.f,
           .partialGain = 0.3f},
          0.3f,
          0.f,
          0.5f}},
        {PresetPart::Pad,
         {"stab",
          {.wave = Waveform::Saw, .envelope = {0.003f, 0.18f, 0.f, 0.08f}, .lowPassHz = 2500.f},
          0.35f,
          0.f,
          0.35f}},
        {PresetPart::Pad,
         {"keys",
          {.wave = Waveform::Sine,
           .envelope = {0.003f, 0.8f, 0.3f, 0.3f},
           .partialRatio = 3.f,
           .partialGain = 0.25f},
          0.45f,
          -0.1f,
          0.35f}},
        {PresetPart::Lead,
         {"squareLead",
          {.wave = Waveform::Square,
           .envelope = {0.01f, 0.1f, 0.6f, 0.12f},
           .lowPassHz = 3500.f,
           .vibratoHz = 5.f,
           .vibratoSemitones = 0.12f},
          0.28f,
          0.1f,
          0.3f}},
        {PresetPart::Lead,
         {"sawLead",
          {.wave = Waveform::Saw,
           .envelope = {0.01f, 0.15f, 0.7f, 0.15f},
           .lowPassHz = 4000.f,
           .vibratoHz = 5.5f,
           .vibratoSemitones = 0.1f},
          0.28f,
          0.1f,
          0.35f}},
        {PresetPart::Lead,
         {"chipLead",
          {.wave = Waveform::Square,
           .envelope = {0.002f, 0.05f, 0.8f, 0.03f},
           .pulseWidth = 0.25f,
           .vibratoHz = 6.f,
           .vibratoSemitones = 0.15f},
          0.22f,
          0.f,
          0.1f}},
        {PresetPart::Lead,
         {"bellLead",
          {.wave = Waveform::Sine,
           .envelope = {0.002f, 0.6f, 0.f, 0.2f},
           .partialRatio = 3.f,
           .partialGain = 0.25f},
          0.5f,
          0.1f,
          0.4f}},
        {PresetPart::Lead,
         {"flute",
          {.wave = Waveform::Triangle,
           .envelope = {0.04f, 0.1f, 0.8f, 0.15f},
           .vibratoHz = 4.5f,
           .vibratoSemitones = 0.15f},
          0.45f,
          0.1f,
          0.4f}},
        {PresetPart::Arp,
         {"pluck",
          {.wave = Waveform::Triangle,
           .envelope = {0.002f, 0.25f, 0.f, 0.08f},
           .partialRatio = 2.f,
           .partialGain = 0.25f},
          0.45f,
          -0.3f,
          0.35f}},
        {PresetPart::Arp,
         {"chipArp",
          {.wave = Waveform::Square,
           .envelope = {0.002f, 0.06f, 0.5f, 0.02f},
           .pulseWidth = 0.125f},
          0.15f,
          0.3f,
          0.1f}},
        {PresetPart::Arp,
         {"sparkArp",
          {.wave = Waveform::Sine,
           .envelope = {0.002f, 0.15f, 0.f, 0.06f},
           .partialRatio = 2.f,
           .partialGain = 0.3f},
          0.35f,
          0.35f,
          0.5f}},
    }};
    // The table is built on the first call and lives until the program ends, which is what lets
    // Find hand out pointers into it.
    return table;
}

// Packs one drum sound. The preset's name stays empty because a voice is reached through its kit,
// not looked up by name. Pan and send come last and default to 0, so a voice that needs only a
// send must still pass a pan, as the house snare does with 0 and 0.2.
DrumVoice Drum(Instrument ins, float volume, float hz, float held, float pan = 0.f,
               float send = 0.f) {
    // The braces fill the fields by position, so this line depends on the order in which Preset
    // and DrumVoice declare them.
    return {{"", ins, volume, pan, send}, hz, held};
}

// A sine that starts at the voice's frequency and drops by `sweep` semitones, which must be
// negative for the pitch to fall. The house kick goes from 160 Hz down 22 semitones to about 45 Hz
// in 0.09 s. With no sustain level, `decay` sets how long the thump lasts.
Instrument Kick(float sweep, float sweepSeconds, float decay) {
    return {.wave = Waveform::Sine,
            .envelope = {0.0015f, decay, 0.f, 0.03f},
            .sweepSemitones = sweep,
            .sweepSeconds = sweepSeconds};
}

// Noise whose cutoff is the note's frequency; a sine partial at `body` times
// that frequency gives a snare its drum.
Instrument Noise(float decay, float body = 0.f, float bodyGain = 0.f) {
    // The body is a ratio, not a pitch: the house snare's 0.06 of 3000 Hz puts its drum at 180 Hz,
    // the trap snare's 0.04 of 5000 Hz at 200 Hz. Changing a snare's frequency therefore moves its
    // drum as well, unless the ratio is changed to match. Hats leave both body values at 0 and
    // stay plain noise.
    return {.wave = Waveform::Noise,
            .envelope = {0.0015f, decay, 0.f, 0.02f},
            .partialRatio = body,
            .partialGain = bodyGain};
}

// Voices stand in the order kick, snare, hat, open. In each kit the hat and the open hat share one
// pan, so they sound like one cymbal in one place, and the open one is longer but quieter. Kicks
// and snares stay centred, and only snares send to the echo. The chip kit builds its kick from a
// square instead, falling two octaves from 110 Hz to 27.5 Hz.
const std::array<DrumKit, 6>& Kits() {
    static const std::array<DrumKit, 6> kits{{
        {"house", Drum(Kick(-22.f, 0.09f, 0.32f), 1.f, 160.f, 0.3f),
         Drum(Noise(0.16f, 0.06f, 0.4f), 0.5f, 3000.f, 0.15f, 0.f, 0.2f),
         Drum(Noise(0.04f), 0.3f, 9000.f, 0.03f, 0.2f),
         Drum(Noise(0.25f), 0.22f, 9000.f, 0.2f, 0.2f)},
        {"trap", Drum(Kick(-20.f, 0.12f, 0.8f), 1.f, 130.f, 0.7f),
         Drum(Noise(0.18f, 0.04f, 0.45f), 0.6f, 5000.f, 0.16f, 0.f, 0.25f),
         Drum(Noise(0.03f), 0.25f, 10000.f, 0.02f, -0.2f),
         Drum(Noise(0.2f), 0.2f, 9000.f, 0.15f, -0.2f)},
        {"breaks", Drum(Kick(-24.f, 0.06f, 0.2f), 1.f, 180.f, 0.18f),
         Drum(Noise(0.14f, 0.045f, 0.5f), 0.7f, 4500.f, 0.12f, 0.f, 0.15f),
         Drum(Noise(0.035f), 0.28f, 9000.f, 0.03f, 0.25f),
         Drum(Noise(0.22f), 0.2f, 9000.f, 0.18f, 0.25f)},
        {"lofi", Drum(Kick(-18.f, 0.08f, 0.25f), 0.8f, 120.f, 0.22f),
         Drum(Noise(0.14f, 0.08f, 0.5f), 0.45f, 2200.f, 0.12f, 0.f, 0.3f),
         Drum(Noise(0.03f), 0.2f, 4000.f, 0.025f, 0.15f),
         Drum(Noise(0.18f), 0.16f, 4500.f, 0.15f, 0.15f)},
        {"chip",
         Drum({.wave = Waveform::Square,
               .envelope = {0.0015f, 0.12f, 0.f, 0.02f},
               .sweepSemitones = -24.f,
               .sweepSeconds = 0.08f,
               .lowPassHz = 800.f},
              0.6f, 110.f, 0.1f),
         Drum(Noise(0.1f), 0.45f, 6000.f, 0.08f), Drum(Noise(0.02f), 0.2f, 11000.f, 0.015f),
         Drum(Noise(0.12f), 0.16f, 11000.f, 0.1f)},
        {"pop", Drum(Kick(-22.f, 0.08f, 0.28f), 1.f, 150.f, 0.25f),
         Drum(Noise(0.17f, 0.05f, 0.45f), 0.65f, 3800.f, 0.15f, 0.f, 0.25f),
         Drum(Noise(0.045f), 0.28f, 9500.f, 0.035f, 0.2f),
         Drum(Noise(0.25f), 0.2f, 9500.f, 0.2f, 0.2f)},
    }};
    return kits;
}

}  // namespace

// Name and part must both match, so "pluck" asked for as a Lead gives null although it exists as
// an Arp. The pointer refers into the static table: it stays valid for the whole run and must not
// be freed.
const Preset* InstrumentPresets::Find(std::string_view name, PresetPart part) {
    for (const Entry& e : Table())
        if (e.part == part && name == e.preset.name) return &e.preset;
    return nullptr;
}

// Lists names in table order, so Arp gives "pluck, chipArp, sparkArp". The separator goes before
// every name but the first, which the still empty string reveals.
std::string InstrumentPresets::Names(PresetPart part) {
    std::string out;
    for (const Entry& e : Table())
        if (e.part == part) out += (out.empty() ? "" : ", ") + std::string(e.preset.name);
    return out;
}

// Works like Find but without a part, so kit names must be unique: of two equal names only the
// first would ever be found. The result is null for an unknown name, and otherwise points into the
// static kits.
const DrumKit* InstrumentPresets::Kit(std::string_view name) {
    for (const DrumKit& k : Kits())
        if (name == k.name) return &k;
    return nullptr;
}

// Gives "house, trap, breaks, lofi, chip, pop". Since it reads the same table as Kit, a message
// built from it names exactly the kits that can be found.
std::string InstrumentPresets::KitNames() {
    std::string out;
    for (const DrumKit& k : Kits()) out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

}  // namespace music
