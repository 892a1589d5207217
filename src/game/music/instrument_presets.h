// InstrumentPresets: the game's instrument sounds by name, for the scores'
// parts (bass, pad, lead, arpeggio) and drum kits. Each preset is an engine
// instrument with the level, pan and echo send it sits at in a mix, so a
// score names a sound and the mix comes out balanced without numbers in it.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/instrument.h"

namespace music {

enum class PresetPart { Bass, Pad, Lead, Arp };

struct Preset {
    const char* name = "";
    engine::Instrument instrument;
    float volume = 1.f;
    float pan = 0.f;
    float send = 0.f;
};

struct DrumVoice {
    Preset preset;
    // The note's frequency: a kick's start before it falls, a noise's colour.
    float hz = 100.f;
    // How long a hit is held (the decay does the rest).
    float held = 0.05f;
};

struct DrumKit {
    const char* name = "";
    DrumVoice kick, snare, hat, open;
};

class InstrumentPresets {
  public:
    InstrumentPresets() = delete;

    // Null for a name that is not a preset of that part.
    static const Preset* Find(std::string_view name, PresetPart part);
    // "a, b, c": for error messages.
    static std::string Names(PresetPart part);
    static const DrumKit* Kit(std::string_view name);
    static std::string KitNames();
};

}  // namespace music
