// A song asset reads its file strictly and renders its score lazily: the
// first Clip() (or StartRender on a worker) makes the clip and the MusicMap
// the level and the hit notes are laid from. LoadList reads the index and
// leaves out every song whose file or level cannot be read, with one line
// naming the fault.
#include "game/home/button_song.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/home/item_shop_so.h"
#include "game/music/score_reader.h"
#include "game/music/song_render.h"
#include "game/scenes/chart.h"
#include "game/scenes/json_fields.h"

namespace {

// The codes are those of Listed::playTypeBtn. An unknown name gives nullopt rather than a default,
// so LoadList can report the row instead of offering the song as playable.
std::optional<int32_t> PlayTypeCode(std::string_view name) {
    if (name == "none") return 0;
    if (name == "watchVideo") return 1;
    if (name == "pay") return 2;
    return std::nullopt;
}

}  // namespace

// The checks are chained with &&, so the first one that fails ends the reading and its message is
// the one left in error. Numbers go into local ints first and reach the asset only once everything
// has passed; the caller gets either a complete song or null.
std::shared_ptr<ButtonSong> ButtonSong::FromJson(const nlohmann::json& j, std::string& error) {
    auto s = std::make_shared<ButtonSong>();
    int price = 0;
    int speed = s->speedSong;
    int id = 0;
    const bool ok =
        JsonFields::Object(j, "",
                           {"songName", "artistName", "priceSong", "song", "speedSong", "starOn",
                            "starOff", "discImg", "id"},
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
    std::optional<music::Score> parsed = music::ScoreReader::Read(*score, "song", error);
    if (!parsed) return nullptr;
    s->priceSong = price;
    s->speedSong = speed;
    s->id = id;
    // Read the tempo before the next line moves the score out of parsed.
    s->bpm = parsed->bpm;
    s->score_ = std::make_shared<const music::Score>(std::move(*parsed));
    // Two songs with the same title but different scores get different keys, because the hash
    // covers the whole score text. The key is never empty here, which matters because Clip() uses
    // an empty key to mean that its one try is spent.
    s->renderKey_ = s->songName + "/" + std::to_string(std::hash<std::string>{}(score->dump()));
    return s;
}

const engine::AudioClipPtr& ButtonSong::Clip() {
    if (!song && score_ && !renderKey_.empty()) {
        song = music::SongRender::Get(renderKey_, score_);
        if (!song)
            engine::Log::Error("ButtonSong '" + songName + "': its score could not be rendered");
        // One try: a score that cannot render will not render next time either.
        renderKey_.clear();
    }
    return song;
}

// The map comes straight from the score, so it needs no rendered clip and can be asked for before
// Clip(). It is built once and then shared; an asset without a score gives null.
const std::shared_ptr<const music::MusicMap>& ButtonSong::Map() {
    if (!map_ && score_) map_ = std::make_shared<const music::MusicMap>(music::MapOf(*score_));
    return map_;
}

// Tests the same conditions as Clip(), so it does nothing once the clip exists or the one try is
// spent. The key is kept, since Clip() later asks SongRender for the same render by it.
void ButtonSong::StartRender() {
    if (!song && score_ && !renderKey_.empty()) music::SongRender::Start(renderKey_, score_);
}

// Also true when there is nothing left to render: no score, or a try that failed and cleared the
// key. Without those cases a caller waiting for a failed song would wait forever.
bool ButtonSong::ClipReady() const {
    return song || !score_ || renderKey_.empty() || music::SongRender::Ready(renderKey_);
}

float ButtonSong::RenderProgress() const {
    return ClipReady() ? 1.f : music::SongRender::Progress(renderKey_);
}

std::vector<ButtonSong::Listed> ButtonSong::LoadList() {
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson(kIndexFile, error);
    const std::string file = (engine::Resources::DataDirectory() / kIndexFile).string();
    // The file name goes in front only when the index was read and its content is at fault; a
    // failed read passes on the message of ReadJson unchanged.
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
        // The string is shared by all rows, and any text in it after the checks rejects the row. A
        // message left from the row before would throw out a good one.
        error.clear();
        // The empty branch is intended: the failed check has already filled error, and the tests
        // below must not run on half-read fields. An asset name is recorded only by a row that got
        // past the play type, so a row refused earlier does not make a later one a duplicate.
        if (!JsonFields::Object(entry, place, {"asset", "playTypeBtn", "lvlColor"}, error) ||
            !JsonFields::Name(entry, "asset", place, true, l.asset, error) ||
            !JsonFields::String(entry, "playTypeBtn", place, false, playType, error, 32) ||
            !JsonFields::Int(entry, "lvlColor", place, false, l.lvlColor, error, -1, 2)) {
        } else if (!(code = PlayTypeCode(playType))) {
            error = JsonFields::Path(place, "playTypeBtn") + ": \"" + playType +
                    "\" is not none, watchVideo or pay";
        } else if (!assets.insert(l.asset).second) {
            error = JsonFields::Path(place, "asset") + ": \"" + l.asset + "\" is listed twice";
        }
        if (!error.empty()) {
            engine::Resources::ReportFault("Song list: " + file + ": " + error +
                                           " (the song is left out)");
            // Some fields may already be filled, so the whole row goes back to its defaults: no
            // asset, no song, offer 0, colour -1.
            l = Listed{};
            continue;
        }
        l.playTypeBtn = *code;
        // Unlike a broken row, this one keeps its asset name, offer and colour and only lacks the
        // song. A row beyond the end of the chart list is not refused here.
        if (i < charts.size() && Chart::Refused(charts[i])) continue;
        l.song = engine::Resources::Load<ButtonSong>(l.asset);
        // The first song with an id keeps it. A song file without an id has 0, so of two such
        // files the second is left out.
        if (l.song && !ids.insert(l.song->id).second) {
            engine::Resources::ReportFault("Song list: " + file + ": " + place + ": song \"" +
                                           l.asset + "\" (" + kResourceFolder + "/" + l.asset +
                                           ".json) has id " + std::to_string(l.song->id) +
                                           ", which an earlier song has (it is left out)");
            l.song = nullptr;
        }
    }
    return listed;
}
