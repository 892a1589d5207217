// The score reader: JSON to Score, refusing anything it cannot play.
//
// Patterns are looked up by name before they are read, so a fault inside a
// shared pattern names the pattern ("song.patterns.fourFloor.kick") and a
// section that names a missing one names the section's field.
//
// One piece: the reader walks the score's layout top-down, from the song to
// its sections, parts and steps; every level shares the failure and path
// helpers, and read in order the file is the format's grammar.
#include "game/music/score_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/audio/synth.h"
#include "game/music/instrument_presets.h"
#include "game/scenes/json_fields.h"

namespace music {
namespace {

// Returns false in every case, so a bool reader can store its message and stop in one statement;
// whatever `error` held before is replaced.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Splits on runs of spaces and bars, so "0 - | 2" gives "0", "-" and "2" with no empty tokens. The
// views point into the caller's text, which must outlive them; ReadMotif keeps its string in a
// local for that reason.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '|')) ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '|') ++j;
        // `j` equals `i` only when trailing separators ran to the end of the text, and then there
        // is no token to add.
        if (j > i) out.push_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// Takes a capital letter with at most one accidental and gives the semitones above C, 0..11. `key`
// is written only on success.
bool ReadKey(const nlohmann::json& j, std::string_view where, int& key, std::string& error) {
    auto it = j.find("key");
    if (it == j.end()) return Fail(error, JsonFields::Path(where, "key") + ": missing");
    const std::string place = JsonFields::Path(where, "key");
    if (!it->is_string()) return Fail(error, place + ": expected a note name such as \"F#\"");
    const std::string name = it->get<std::string>();
    static constexpr std::array<std::pair<char, int>, 7> kLetters{
        {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}}};
    // -1 means that no letter matched. An empty name leaves it so too, and the one check below
    // refuses both.
    int value = -1;
    if (!name.empty())
        for (auto [letter, semis] : kLetters)
            if (name[0] == letter) value = semis;
    if (value < 0 || name.size() > 2 || (name.size() == 2 && name[1] != '#' && name[1] != 'b'))
        return Fail(error, place + ": \"" + name + "\" is not a note name (C, C#, Db ... B)");
    if (name.size() == 2) value += name[1] == '#' ? 1 : -1;
    // Wraps the two names that leave the octave: "Cb" is -1 and becomes 11, "B#" is 12 and becomes
    // 0.
    key = (value + 12) % 12;
    return true;
}

// A part's value: an object in place, or the name of one in "patterns".
const nlohmann::json* PartValue(const nlohmann::json& value, const nlohmann::json* patterns,
                                const std::string& place, std::string& at, std::string& error) {
    // `at` is the path that later messages about this part start from: the section's own field for
    // an object written in place, replaced below by the pattern's path when a name is looked up.
    // The pointer returned leads into the caller's JSON and is valid only as long as that is.
    at = place;
    if (value.is_object()) return &value;
    if (!value.is_string()) {
        Fail(error, place + ": expected a pattern or the name of one in song.patterns");
        return nullptr;
    }
    const std::string name = value.get<std::string>();
    // Null when the song has no "patterns"; a name then ends in the same message as one that is
    // not found.
    if (patterns) {
        auto it = patterns->find(name);
        if (it != patterns->end()) {
            at = "song.patterns." + name;
            return &*it;
        }
    }
    Fail(error, place + ": there is no pattern \"" + name + "\" in song.patterns");
    return nullptr;
}

bool Volume(const nlohmann::json& j, const std::string& at, float& volume, std::string& error) {
    if (!JsonFields::Float(j, "volume", at, false, volume, error)) return false;
    if (volume < 0.f || volume > 2.f)
        return Fail(error, JsonFields::Path(at, "volume") + ": " + std::to_string(volume) +
                               " is outside 0..2");
    return true;
}

// An absent optional rhythm succeeds and leaves `out` as it was, empty for a new pattern. A rhythm
// that is present has at least one step once read, so empty afterwards means absent; ReadDrums
// counts on this.
bool RhythmField(const nlohmann::json& j, std::string_view key, const std::string& at,
                 bool required, Rhythm& out, std::string& error) {
    auto it = j.find(std::string(key));
    if (it == j.end())
        return required ? Fail(error, JsonFields::Path(at, key) + ": missing") : true;
    return ScoreReader::ReadRhythm(*it, JsonFields::Path(at, key), out, error);
}

// Shared by bass, pad and arp, which differ only in their presets and in the `choices` for
// "notes". The first choice is the default, so the list must not be empty.
bool ReadVoice(const nlohmann::json& j, const std::string& at, PresetPart part,
               std::initializer_list<std::string_view> choices, VoicePattern& out,
               std::string& error) {
    // The chain stops at the first reader that returns false, so a later one cannot replace its
    // message. The range and name checks below run only once the fields have been read.
    if (!JsonFields::Object(j, at, {"preset", "octave", "rhythm", "notes", "volume"}, error) ||
        !JsonFields::String(j, "preset", at, true, out.preset, error) ||
        !JsonFields::Int(j, "octave", at, false, out.octave, error) ||
        !RhythmField(j, "rhythm", at, true, out.rhythm, error) ||
        !JsonFields::String(j, "notes", at, false, out.notes, error) ||
        !Volume(j, at, out.volume, error))
        return false;
    if (!InstrumentPresets::Find(out.preset, part))
        return Fail(error, JsonFields::Path(at, "preset") + ": \"" + out.preset +
                               "\" is not one of " + InstrumentPresets::Names(part));
    if (out.octave < 0 || out.octave > 8)
        return Fail(error, JsonFields::Path(at, "octave") + ": " + std::to_string(out.octave) +
                               " is outside 0..8");
    // A missing "notes" and an empty one both take the first choice: "root" for a bass, "triad"
    // for a pad, "up" for an arp. This has to come before the lookup, which would refuse an empty
    // name.
    if (out.notes.empty()) out.notes = *choices.begin();
    if (std::find(choices.begin(), choices.end(), out.notes) == choices.end()) {
        std::string list;
        for (std::string_view c : choices) list += (list.empty() ? "" : ", ") + std::string(c);
        return Fail(
            error, JsonFields::Path(at, "notes") + ": \"" + out.notes + "\" is not one of " + list);
    }
    return true;
}

bool ReadDrums(const nlohmann::json& j, const std::string& at, DrumPattern& out,
               std::string& error) {
    if (!JsonFields::Object(j, at, {"kit", "kick", "snare", "hat", "open", "volume"}, error) ||
        !JsonFields::String(j, "kit", at, true, out.kit, error) ||
        !RhythmField(j, "kick", at, false, out.kick, error) ||
        !RhythmField(j, "snare", at, false, out.snare, error) ||
        !RhythmField(j, "hat", at, false, out.hat, error) ||
        !RhythmField(j, "open", at, false, out.open, error) || !Volume(j, at, out.volume, error))
        return false;
    if (!InstrumentPresets::Kit(out.kit))
        return Fail(error, JsonFields::Path(at, "kit") + ": \"" + out.kit + "\" is not one of " +
                               InstrumentPresets::KitNames());
    // Refuses a pattern only when all four rhythms are absent. One written as rests alone, such as
    // "....", has steps and passes.
    if (out.kick.empty() && out.snare.empty() && out.hat.empty() && out.open.empty())
        return Fail(error, at + ": a drum pattern needs at least one of kick, snare, hat, open");
    return true;
}

// Turns a motif's name into its index in `score.motifs`, so the score must already hold all its
// motifs when this is called.
bool ReadPhraseItem(const nlohmann::json& j, const std::string& at, const Score& score,
                    PhraseItem& out, std::string& error) {
    if (!JsonFields::Object(
            j, at, {"motif", "rest", "shift", "invert", "reverse", "last", "octave"}, error))
        return false;
    std::string name;
    int last = 0;
    // Presence is kept apart from the value because degree 0, the tonic, is a valid "last" and
    // cannot stand for "not given".
    const bool hasLast = j.contains("last");
    if (!JsonFields::String(j, "motif", at, false, name, error) ||
        !JsonFields::Int(j, "rest", at, false, out.restBars, error) ||
        !JsonFields::Int(j, "shift", at, false, out.shift, error) ||
        !JsonFields::Bool(j, "invert", at, false, out.invert, error) ||
        !JsonFields::Bool(j, "reverse", at, false, out.reverse, error) ||
        !JsonFields::Int(j, "last", at, false, last, error) ||
        !JsonFields::Int(j, "octave", at, false, out.octave, error))
        return false;
    // The two tests are equal exactly when both a motif and a rest are given or neither is, and
    // both cases are refused. A "rest" of 0 counts as not given.
    if (name.empty() == (out.restBars == 0))
        return Fail(error, at + ": give either a motif or a number of rest bars");
    // Zero gets this far only beside a motif, where it means no rest, so the test lets it through
    // although the message says 1..64.
    if (out.restBars < 0 || out.restBars > 64)
        return Fail(error, JsonFields::Path(at, "rest") + ": " + std::to_string(out.restBars) +
                               " is outside 1..64");
    if (std::abs(out.shift) > 14 || std::abs(out.octave) > 2 || (hasLast && std::abs(last) > 21))
        return Fail(error,
                    at + ": shift (up to 14), octave (up to 2) or last (up to 21) is too far");
    if (hasLast) out.last = last;
    if (!name.empty()) {
        // Names come from the keys of a JSON object and so are unique: at most one motif matches,
        // and the loop needs no early exit. The index stays right because no motif is added once
        // sections are being read.
        for (size_t m = 0; m < score.motifs.size(); ++m)
            if (score.motifs[m].name == name) out.motif = int(m);
        if (out.motif < 0)
            return Fail(error, JsonFields::Path(at, "motif") + ": there is no motif \"" + name +
                                   "\" in song.motifs");
    }
    return true;
}

// Checks the sound and range first, then reads the phrase item by item in playing order. A phrase
// needs at least one item, though that may be a rest.
bool ReadLead(const nlohmann::json& j, const std::string& at, const Score& score, LeadPattern& out,
              std::string& error) {
    if (!JsonFields::Object(j, at, {"preset", "octave", "phrase", "volume"}, error) ||
        !JsonFields::String(j, "preset", at, true, out.preset, error) ||
        !JsonFields::Int(j, "octave", at, false, out.octave, error) ||
        !Volume(j, at, out.volume, error))
        return false;
    if (!InstrumentPresets::Find(out.preset, PresetPart::Lead))
        return Fail(error, JsonFields::Path(at, "preset") + ": \"" + out.preset +
                               "\" is not one of " + InstrumentPresets::Names(PresetPart::Lead));
    if (out.octave < 2 || out.octave > 7)
        return Fail(error, JsonFields::Path(at, "octave") + ": " + std::to_string(out.octave) +
                               " is outside 2..7");
    auto phrase = j.find("phrase");
    const std::string place = JsonFields::Path(at, "phrase");
    if (phrase == j.end()) return Fail(error, place + ": missing");
    if (!phrase->is_array() || phrase->empty())
        return Fail(error, place + ": expected a list of motifs and rests");
    for (size_t i = 0; i < phrase->size(); ++i) {
        // A new item each time round, so fields left out take their defaults and not the values of
        // the item before.
        PhraseItem item;
        if (!ReadPhraseItem((*phrase)[i], JsonFields::Path(place, i), score, item, error))
            return false;
        out.phrase.push_back(item);
    }
    return true;
}

// Moves the file's degrees 1..7 down to 0..6, so [1, 6, 4, 5] is stored as 0, 5, 3, 4. The count
// is not compared with the section's bars, since the chords cycle.
bool ReadChords(const nlohmann::json& j, const std::string& at, std::vector<int>& out,
                std::string& error) {
    auto it = j.find("chords");
    const std::string place = JsonFields::Path(at, "chords");
    if (it == j.end()) return Fail(error, place + ": missing");
    if (!it->is_array() || it->empty())
        return Fail(error, place + ": expected a list of scale degrees 1..7, one a bar");
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        // The type test comes first so that the conversion never meets a string or a list, on
        // which it would throw. A degree written 1.0 is a float and is refused.
        if (!v.is_number_integer() || v.get<int>() < 1 || v.get<int>() > 7)
            return Fail(error, JsonFields::Path(place, i) + ": " + v.dump() +
                                   " is not a scale degree 1..7");
        out.push_back(v.get<int>() - 1);
    }
    return true;
}

// Reads the plain fields and chords, then each part that is present. `patterns` may be null, and
// `score` must already hold its motifs because a lead refers to them by index.
bool ReadSection(const nlohmann::json& j, const std::string& at, const nlohmann::json* patterns,
                 const Score& score, Section& out, std::string& error) {
    if (!JsonFields::Object(
            j, at, {"name", "bars", "chords", "energy", "drums", "bass", "pad", "lead", "arp"},
            error) ||
        !JsonFields::String(j, "name", at, true, out.name, error) ||
        !JsonFields::Int(j, "bars", at, true, out.bars, error) ||
        !JsonFields::Float(j, "energy", at, true, out.energy, error) ||
        !ReadChords(j, at, out.chords, error))
        return false;
    static constexpr std::array<std::string_view, 6> kNames{"intro", "verse", "build",
                                                            "drop",  "break", "outro"};
    if (std::find(kNames.begin(), kNames.end(), out.name) == kNames.end())
        return Fail(error, JsonFields::Path(at, "name") + ": \"" + out.name +
                               "\" is not intro, verse, build, drop, break or outro");
    if (out.bars < 1 || out.bars > 64)
        return Fail(error, JsonFields::Path(at, "bars") + ": " + std::to_string(out.bars) +
                               " is outside 1..64");
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused as
    // well.
    if (!(out.energy >= 0.f && out.energy <= 1.f))
        return Fail(error, JsonFields::Path(at, "energy") + ": " + std::to_string(out.energy) +
                               " is outside 0..1");
    std::string part;
    // The fixed order decides which fault is reported when several parts have one: drums before
    // bass, lead before arp, whatever the order in the file.
    for (const char* key : {"drums", "bass", "pad", "lead", "arp"}) {
        auto it = j.find(key);
        // The optional stays unset, which is how an absent part differs from one that is present
        // with default values.
        if (it == j.end()) continue;
        const nlohmann::json* value =
            PartValue(*it, patterns, JsonFields::Path(at, key), part, error);
        if (!value) return false;
        const std::string k = key;
        bool ok = true;
        if (k == "drums") {
            // `emplace` creates the part with its defaults and the reader fills it in place. After
            // a failure it is left half filled, but Read then returns no score, so the section
            // goes no further.
            ok = ReadDrums(*value, part, out.drums.emplace(), error);
        } else if (k == "bass") {
            ok = ReadVoice(*value, part, PresetPart::Bass, {"root", "fifth", "octave", "walk"},
                           out.bass.emplace(), error);
        } else if (k == "pad") {
            ok = ReadVoice(*value, part, PresetPart::Pad, {"triad", "seventh", "power", "spread"},
                           out.pad.emplace(), error);
        } else if (k == "arp") {
            ok = ReadVoice(*value, part, PresetPart::Arp, {"up", "down", "updown", "random"},
                           out.arp.emplace(), error);
        } else {
            // Only "lead" is left at this point. A key added to the list above needs its own
            // branch, or it would be read as a lead.
            ok = ReadLead(*value, part, score, out.lead.emplace(), error);
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// Gives seven ascending semitone offsets starting at 0, the size and form Score::Pitch wraps its
// degrees around. An unknown name leaves `scale` untouched.
bool ScoreReader::ModeScale(std::string_view mode, std::vector<int>& scale) {
    // The church modes are rotations of the major scale.
    static constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
    static constexpr std::array<std::pair<std::string_view, int>, 7> kModes{{{"major", 0},
                                                                             {"dorian", 1},
                                                                             {"phrygian", 2},
                                                                             {"lydian", 3},
                                                                             {"mixolydian", 4},
                                                                             {"minor", 5},
                                                                             {"locrian", 6}}};
    for (auto [name, rotation] : kModes) {
        if (name != mode) continue;
        scale.clear();
        for (int d = 0; d < 7; ++d) {
            const int i = (d + rotation) % 7;
            // Measures each degree from the mode's own first note. Minor starts at rotation 5,
            // which is 9 semitones: the next degrees are 11 - 9 = 2, then 0 - 9 + 12 = 3, and the
            // whole is 0 2 3 5 7 8 10. Adding 12 keeps degrees that wrapped past the octave from
            // going negative.
            scale.push_back((kMajor[size_t(i)] - kMajor[size_t(rotation)] + 12) % 12);
        }
        return true;
    }
    // Not a rotation of the major scale: its seventh is 11 where minor has 10, so the degrees are
    // written out.
    if (mode == "harmonicMinor") {
        scale = {0, 2, 3, 5, 7, 8, 11};
        return true;
    }
    return false;
}

// Adds one step for each character that is not a separator, so `out.size()` is also the step
// number used in the messages, counted from 0.
bool ScoreReader::ReadRhythm(const nlohmann::json& text, std::string_view where, Rhythm& out,
                             std::string& error) {
    if (!text.is_string())
        return Fail(error, std::string(where) + ": expected a rhythm such as \"x..x\"");
    out.clear();
    const std::string s = text.get<std::string>();
    for (char c : s) {
        if (c == ' ' || c == '|') continue;
        // Starts as a rest with no velocity, which is why the '.' case has nothing to set.
        RhythmStep step;
        switch (c) {
            case 'X':
                step = {RhythmStep::Hit, 1.f};
                break;
            case 'x':
                step = {RhythmStep::Hit, 0.8f};
                break;
            case 'o':
                step = {RhythmStep::Hit, 0.45f};
                break;
            case '-':
                // A hold may follow a hit or another hold, so "x--" is one note of three steps. At
                // the start or after a rest there is no note to lengthen, so a rhythm cannot open
                // by holding over from its own previous round.
                if (out.empty() || out.back().kind == RhythmStep::Rest)
                    return Fail(error, std::string(where) + ": '-' at step " +
                                           std::to_string(out.size()) + " holds no note");
                step = {RhythmStep::Hold, 0.f};
                break;
            case '.':
                break;
            default:
                return Fail(error, std::string(where) + ": '" + std::string(1, c) + "' at step " +
                                       std::to_string(out.size()) + " is not one of X x o - .");
        }
        out.push_back(step);
    }
    // Checked after the loop because separators do not count: a text of spaces and bars alone has
    // no steps and is refused here.
    if (out.empty() || out.size() > 4 * kStepsPerBar)
        return Fail(error, std::string(where) + ": a rhythm is 1 to 64 steps long");
    return true;
}

// Each token is one sixteenth, so a token's index is its step. Only the notes and the step count
// are written; the name is the caller's to set.
bool ScoreReader::ReadMotif(const nlohmann::json& text, std::string_view where, Motif& out,
                            std::string& error) {
    if (!text.is_string())
        return Fail(error, std::string(where) + ": expected a line such as \"0 - 2 . 4 - - .\"");
    const std::string s = text.get<std::string>();
    const std::vector<std::string_view> tokens = Tokens(s);
    out.notes.clear();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string_view t = tokens[i];
        const std::string at =
            std::string(where) + ": \"" + std::string(t) + "\" at step " + std::to_string(i);
        if (t == ".") continue;
        if (t == "-") {
            // A note's step plus its length is the first step after it, and a hold must fall
            // exactly there. In "0 - . -" the note ends at step 2, so the hold at step 3 is
            // refused.
            if (out.notes.empty() || out.notes.back().step + out.notes.back().length != int(i))
                return Fail(error, at + " holds no note");
            ++out.notes.back().length;
            continue;
        }
        int degree = 0;
        size_t k = 0;
        // A lone "-" was handled above as a hold, so a leading one here is a sign: "-3" is three
        // degrees below the tonic.
        const bool negative = t[0] == '-';
        if (negative) k = 1;
        // At most two digits, which bounds the value at 99 before the range check and leaves the
        // sum below no way to overflow.
        if (k >= t.size() || t.size() - k > 2) return Fail(error, at + " is not a degree, - or .");
        for (; k < t.size(); ++k) {
            if (t[k] < '0' || t[k] > '9') return Fail(error, at + " is not a degree, - or .");
            degree = degree * 10 + (t[k] - '0');
        }
        // Tested before the sign is applied, so it holds both ways: 21 is three octaves of seven
        // degrees, up or down.
        if (degree > 21) return Fail(error, at + " is more than three octaves from the tonic");
        out.notes.push_back({int(i), 1, negative ? -degree : degree});
    }
    // The limit is 8 * 16 = 128 steps. An empty line has to be named separately, since 0 is a
    // multiple of 4.
    if (tokens.empty() || tokens.size() > 8 * kStepsPerBar || tokens.size() % 4 != 0)
        return Fail(
            error,
            std::string(where) +
                ": a motif is whole beats (a multiple of 4 steps) up to 8 bars; this one has " +
                std::to_string(tokens.size()) + " steps");
    // Rests alone are refused here, unlike in a rhythm: ". . . ." is a whole beat but has no note.
    if (out.notes.empty())
        return Fail(error, std::string(where) + ": a motif needs at least one note");
    // Counts trailing rests too, so "0 - . ." lasts 4 steps although its note ends after 2.
    out.steps = int(tokens.size());
    return true;
}

// Works in dependency order: the song's fields, the motifs, the patterns' place, the sections, and
// last the checks that need all sections. The score is built in a local, so the caller gets a
// complete one or nothing.
std::optional<Score> ScoreReader::Read(const nlohmann::json& j, std::string_view where,
                                       std::string& error) {
    Score score;
    int bars = 0;
    const std::string at(where);
    if (!JsonFields::Object(
            j, at, {"bpm", "key", "mode", "swing", "bars", "motifs", "patterns", "sections"},
            error) ||
        !JsonFields::Int(j, "bpm", at, true, score.bpm, error) ||
        !ReadKey(j, at, score.key, error) ||
        !JsonFields::String(j, "mode", at, true, score.mode, error) ||
        !JsonFields::Float(j, "swing", at, false, score.swing, error) ||
        !JsonFields::Int(j, "bars", at, true, bars, error))
        return std::nullopt;
    // The counterpart of Fail for a function that returns an optional: it stores the message and
    // gives the empty result.
    auto fail = [&](std::string text) {
        error = std::move(text);
        return std::nullopt;
    };
    // Has to pass before any time is worked out, because StepSeconds divides by the tempo.
    if (score.bpm < 60 || score.bpm > 200)
        return fail(JsonFields::Path(at, "bpm") + ": " + std::to_string(score.bpm) +
                    " is outside 60..200");
    if (!ModeScale(score.mode, score.scale))
        return fail(JsonFields::Path(at, "mode") + ": \"" + score.mode +
                    "\" is not major, minor, dorian, phrygian, lydian, mixolydian, locrian or "
                    "harmonicMinor");
    if (!(score.swing >= 0.f && score.swing <= 0.5f))
        return fail(JsonFields::Path(at, "swing") + ": " + std::to_string(score.swing) +
                    " is outside 0..0.5");

    // Must come before the sections, whose phrases look motifs up in `score.motifs`. A song
    // without "motifs" is accepted, but a phrase can then hold only rests.
    if (auto motifs = j.find("motifs"); motifs != j.end()) {
        const std::string place = JsonFields::Path(at, "motifs");
        if (!motifs->is_object()) return fail(place + ": expected {name: line, ...}");
        for (auto it = motifs->begin(); it != motifs->end(); ++it) {
            Motif m;
            m.name = it.key();
            if (!ReadMotif(it.value(), JsonFields::Path(place, it.key()), m, error))
                return std::nullopt;
            score.motifs.push_back(std::move(m));
        }
    }
    // Only the container is checked here. A pattern's contents are read each time a section names
    // it, as the part it is named for, so a fault in a pattern that no section uses is not
    // reported.
    const nlohmann::json* patterns = nullptr;
    if (auto p = j.find("patterns"); p != j.end()) {
        if (!p->is_object())
            return fail(JsonFields::Path(at, "patterns") + ": expected {name: pattern, ...}");
        patterns = &*p;
    }
    auto sections = j.find("sections");
    const std::string place = JsonFields::Path(at, "sections");
    if (sections == j.end()) return fail(place + ": missing");
    if (!sections->is_array() || sections->empty())
        return fail(place + ": expected a list of sections");
    for (size_t i = 0; i < sections->size(); ++i) {
        Section s;
        if (!ReadSection((*sections)[i], JsonFields::Path(place, i), patterns, score, s, error))
            return std::nullopt;
        score.sections.push_back(std::move(s));
    }
    // The written total must match the sum: sections of 4, 8 and 4 bars need "bars" to be 16.
    if (bars != score.Bars())
        return fail(JsonFields::Path(at, "bars") + ": " + std::to_string(bars) +
                    " but the sections add up to " + std::to_string(score.Bars()));
    // Seconds() counts the bars alone, without the release the rendered clip adds, so the limit is
    // taken 10 seconds short. At 120 bpm a step is 0.125 s and a bar 2 s, so 60 bars count as 120
    // s.
    if (score.Seconds() > double(engine::Synth::kMaxSeconds) - 10.0)
        return fail(place + ": the song is longer than the synthesiser renders");
    return score;
}

}  // namespace music
