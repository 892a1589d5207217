#include "game/home/button_song.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/audio/note.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/home/item_shop_so.h"
#include "game/scenes/chart.h"
#include "game/scenes/json_fields.h"

// A song's score: a tempo, a length in bars, a key, the chord root of each bar
// (cycled), a scale and a lead line of one scale step per eighth note (cycled,
// -1 rests). Drums and bass follow the tempo and the roots; a soft pad holds
// each bar's chord so that the slower songs do not sound empty.
struct ButtonSong::Score {
    int bpm = 120;
    int bars = 32;
    int key = 0;
    std::vector<int> roots{0};
    std::vector<int> scale;
    std::vector<int> melody;
    int lead = engine::Synth::kPluck;
    bool pad = false;
};

namespace {

using Score = ButtonSong::Score;

constexpr int kPentatonic[] = {0, 2, 4, 7, 9};
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
// The lead's steps reach three octaves of its scale.
constexpr int kMelodyOctaves = 3;

bool ReadIntList(const nlohmann::json& obj, std::string_view key, std::string_view where, int lo,
                 int hi, std::vector<int>& out, std::string& error) {
    auto it = obj.find(std::string(key));
    if (it == obj.end()) return true;
    const std::string place = JsonFields::Path(where, key);
    if (!it->is_array() || it->empty()) {
        error = place + ": expected a non-empty list of whole numbers";
        return false;
    }
    std::vector<int> values;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& v = (*it)[i];
        if (!v.is_number_integer() || v.get<int>() < lo || v.get<int>() > hi) {
            error = JsonFields::Path(place, i) + ": " + v.dump() + " is not a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        values.push_back(v.get<int>());
    }
    out = std::move(values);
    return true;
}

bool ReadScore(const nlohmann::json& j, Score& score, std::string& error) {
    const char* where = "song";
    std::string scale = "pentatonic";
    std::string lead = "pluck";
    if (!JsonFields::Object(
            j, where, {"bpm", "bars", "key", "scale", "roots", "melody", "lead", "pad"}, error) ||
        !JsonFields::Int(j, "bpm", where, true, score.bpm, error) ||
        !JsonFields::Int(j, "bars", where, true, score.bars, error) ||
        !JsonFields::Int(j, "key", where, false, score.key, error) ||
        !JsonFields::String(j, "scale", where, false, scale, error) ||
        !JsonFields::String(j, "lead", where, false, lead, error) ||
        !JsonFields::Bool(j, "pad", where, false, score.pad, error) ||
        !ReadIntList(j, "roots", where, -12, 12, score.roots, error))
        return false;
    if (score.bpm < 40 || score.bpm > 300) {
        error = "song.bpm: " + std::to_string(score.bpm) + " is outside 40..300";
        return false;
    }
    const float barSeconds = 4.f * 60.f / float(score.bpm);
    if (score.bars < 1 || float(score.bars) * barSeconds > engine::Synth::kMaxSeconds) {
        error = "song.bars: " + std::to_string(score.bars) + " is not a playable length";
        return false;
    }
    if (score.key < -12 || score.key > 12) {
        error = "song.key: " + std::to_string(score.key) + " is outside -12..12";
        return false;
    }
    if (scale == "pentatonic") {
        score.scale.assign(std::begin(kPentatonic), std::end(kPentatonic));
    } else if (scale == "major") {
        score.scale.assign(std::begin(kMajor), std::end(kMajor));
    } else if (scale == "minor") {
        score.scale.assign(std::begin(kMinor), std::end(kMinor));
    } else {
        error = "song.scale: \"" + scale + "\" is not pentatonic, major or minor";
        return false;
    }
    if (lead == "pluck") {
        score.lead = engine::Synth::kPluck;
    } else if (lead == "lead") {
        score.lead = engine::Synth::kLead;
    } else if (lead == "bell") {
        score.lead = engine::Synth::kBell;
    } else {
        error = "song.lead: \"" + lead + "\" is not pluck, lead or bell";
        return false;
    }
    const int highest = int(score.scale.size()) * kMelodyOctaves - 1;
    return ReadIntList(j, "melody", where, -1, highest, score.melody, error);
}

float LeadPitch(const Score& score, int step) {
    const int n = int(score.scale.size());
    return float(60 + score.key + 12 * (step / n) + score.scale[size_t(step % n)]);
}

engine::AudioClipPtr Render(const Score& score) {
    using engine::Synth;
    const float beat = 60.f / float(score.bpm);
    std::vector<engine::Note> notes;
    notes.reserve(size_t(score.bars) * 40);
    for (int bar = 0; bar < score.bars; ++bar) {
        const float barStart = float(bar) * 4.f * beat;
        const float root = float(36 + score.key + score.roots[size_t(bar) % score.roots.size()]);
        for (int b = 0; b < 4; ++b) {
            const float t = barStart + float(b) * beat;
            notes.push_back({t, 0.12f, 36.f, 0.f, 0.9f, Synth::kKick});
            notes.push_back({t + beat * 0.5f, 0.05f, 90.f, 0.f, 0.3f, Synth::kHat});
            if (b % 2 == 1) notes.push_back({t, 0.1f, 60.f, 0.f, 0.45f, Synth::kSnare});
            notes.push_back({t, beat * 0.9f, root + (b == 3 ? 7.f : 0.f), 0.f, 0.6f, Synth::kBass});
        }
        if (score.pad) {
            for (float interval : {12.f, 16.f, 19.f})
                notes.push_back(
                    {barStart, 4.f * beat * 0.95f, root + interval, 0.f, 0.18f, Synth::kPad});
        }
        for (int e = 0; e < 8 && !score.melody.empty(); ++e) {
            const int step = score.melody[size_t(bar * 8 + e) % score.melody.size()];
            if (step < 0) continue;
            notes.push_back({barStart + float(e) * beat * 0.5f, beat * 0.4f, LeadPitch(score, step),
                             0.f, 0.5f, score.lead});
        }
    }
    engine::AudioClipPtr clip = Synth::RenderNotes(notes, ButtonSong::kSampleRate);
    if (clip) Synth::Normalise(*clip, 0.7f);
    return clip;
}

std::optional<int32_t> PlayTypeCode(std::string_view name) {
    if (name == "none") return 0;
    if (name == "watchVideo") return 1;
    if (name == "pay") return 2;
    return std::nullopt;
}

}  // namespace

std::shared_ptr<ButtonSong> ButtonSong::FromJson(const nlohmann::json& j, std::string& error) {
    auto s = std::make_shared<ButtonSong>();
    int price = 0;
    int speed = s->speedSong;
    int id = 0;
    const bool ok = JsonFields::Object(j, "",
                                       {"songName", "artistName", "priceSong", "song", "speedSong",
                                        "starOn", "starOff", "discImg", "id"},
                                       error) &&
                    JsonFields::String(j, "songName", "", true, s->songName, error, kMaxTitle) &&
                    JsonFields::String(j, "artistName", "", false, s->artistName, error, kMaxTitle) &&
                    JsonFields::Int(j, "priceSong", "", false, price, error, 0, kMaxPrice) &&
                    JsonFields::Int(j, "speedSong", "", true, speed, error, 1, kMaxSpeed) &&
                    JsonFields::Int(j, "id", "", false, id, error, 0, kMaxSongs - 1) &&
                    ItemShopSO::ReadPicture(j, "starOn", "", false, s->starOn, error) &&
                    ItemShopSO::ReadPicture(j, "starOff", "", false, s->starOff, error) &&
                    ItemShopSO::ReadPicture(j, "discImg", "", false, s->discImg, error);
    if (!ok) return nullptr;
    if (s->songName.empty()) {
        error = "songName: empty";
        return nullptr;
    }
    auto score = j.find("song");
    if (score == j.end()) {
        error = "song: missing";
        return nullptr;
    }
    auto parsed = std::make_shared<Score>();
    if (!ReadScore(*score, *parsed, error)) return nullptr;
    s->priceSong = price;
    s->speedSong = speed;
    s->id = id;
    s->bpm = parsed->bpm;
    s->score_ = std::move(parsed);
    return s;
}

const engine::AudioClipPtr& ButtonSong::Clip() {
    if (!song && score_) {
        song = Render(*score_);
        if (song)
            song->name = songName;
        else
            engine::Log::Error("ButtonSong '" + songName + "': its score could not be rendered");
        // One try: a score that cannot render will not render next time either.
        score_.reset();
    }
    return song;
}

std::vector<ButtonSong::Listed> ButtonSong::LoadList() {
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson(kIndexFile, error);
    const std::string file = (engine::Resources::DataDirectory() / kIndexFile).string();
    auto fail = [&](const std::string& why) {
        engine::Resources::ReportFault("Song list: " + (index ? file + ": " : std::string()) + why);
        return std::vector<Listed>{};
    };
    if (!index) return fail(error);
    const nlohmann::json* songs = nullptr;
    if (!JsonFields::Object(*index, "", {"songs"}, error) ||
        !JsonFields::List(*index, "songs", "", true, size_t(kMaxSongs), songs, error))
        return fail(error);
    std::vector<Listed> listed;
    // Song i plays chart i: a song whose level was refused is left out too.
    const std::vector<std::string> charts = Chart::IndexNames();
    std::set<std::string> assets;
    std::set<int32_t> ids;
    for (size_t i = 0; i < songs->size(); ++i) {
        const nlohmann::json& entry = (*songs)[i];
        const std::string place = JsonFields::Path("songs", i);
        // A broken row keeps its place without a song, so that song i still
        // plays scene i + 1 and keeps its saved stars.
        Listed& l = listed.emplace_back();
        std::string playType = "none";
        std::optional<int32_t> code;
        error.clear();
        if (!JsonFields::Object(entry, place, {"asset", "playTypeBtn", "lvlColor"}, error) ||
            !JsonFields::Name(entry, "asset", place, true, l.asset, error) ||
            !JsonFields::String(entry, "playTypeBtn", place, false, playType, error, 32) ||
            !JsonFields::Int(entry, "lvlColor", place, false, l.lvlColor, error, -1, 2)) {
        } else if (!(code = PlayTypeCode(playType))) {
            error = JsonFields::Path(place, "playTypeBtn") + ": \"" + playType + "\" is not none, watchVideo or pay";
        } else if (!assets.insert(l.asset).second) {
            error = JsonFields::Path(place, "asset") + ": \"" + l.asset + "\" is listed twice";
        }
        if (!error.empty()) {
            engine::Resources::ReportFault("Song list: " + file + ": " + error + " (the song is left out)");
            l = Listed{};
            continue;
        }
        l.playTypeBtn = *code;
        if (i < charts.size() && Chart::Refused(charts[i])) continue;
        l.song = engine::Resources::Load<ButtonSong>(l.asset);
        if (l.song && !ids.insert(l.song->id).second) {
            engine::Resources::ReportFault("Song list: " + file + ": " + place + ": song \"" + l.asset + "\" (" + kResourceFolder + "/" + l.asset + ".json) has id " +
                                           std::to_string(l.song->id) + ", which an earlier song has (it is left out)");
            l.song = nullptr;
        }
    }
    return listed;
}
