#include "game/home/button_song.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/home/item_shop_so.h"
#include "game/music/score_reader.h"
#include "game/music/song_render.h"
#include "game/scenes/json_fields.h"

namespace {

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
                    JsonFields::String(j, "songName", "", true, s->songName, error) &&
                    JsonFields::String(j, "artistName", "", false, s->artistName, error) &&
                    JsonFields::Int(j, "priceSong", "", false, price, error) &&
                    JsonFields::Int(j, "speedSong", "", true, speed, error) &&
                    JsonFields::Int(j, "id", "", false, id, error) &&
                    ItemShopSO::ReadPicture(j, "starOn", "", false, s->starOn, error) &&
                    ItemShopSO::ReadPicture(j, "starOff", "", false, s->starOff, error) &&
                    ItemShopSO::ReadPicture(j, "discImg", "", false, s->discImg, error);
    if (!ok) return nullptr;
    if (s->songName.empty()) {
        error = "songName: empty";
        return nullptr;
    }
    if (price < 0) {
        error = "priceSong: " + std::to_string(price) + " is below 0";
        return nullptr;
    }
    if (speed < 1) {
        error = "speedSong: " + std::to_string(speed) + " is below 1";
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
    s->bpm = parsed->bpm;
    s->score_ = std::make_shared<const music::Score>(std::move(*parsed));
    s->renderKey_ = s->songName + "/" + std::to_string(std::hash<std::string>{}(score->dump()));
    return s;
}

const engine::AudioClipPtr& ButtonSong::Clip() {
    if (!song && score_ && !renderKey_.empty()) {
        song = music::SongRender::Get(renderKey_, score_);
        if (!song) engine::Log::Error("ButtonSong '" + songName + "': its score could not be rendered");
        // One try: a score that cannot render will not render next time either.
        renderKey_.clear();
    }
    return song;
}

const std::shared_ptr<const music::MusicMap>& ButtonSong::Map() {
    if (!map_ && score_) map_ = std::make_shared<const music::MusicMap>(music::MapOf(*score_));
    return map_;
}

void ButtonSong::StartRender() {
    if (!song && score_ && !renderKey_.empty()) music::SongRender::Start(renderKey_, score_);
}

bool ButtonSong::ClipReady() const {
    return song || !score_ || renderKey_.empty() || music::SongRender::Ready(renderKey_);
}

float ButtonSong::RenderProgress() const {
    return ClipReady() ? 1.f : music::SongRender::Progress(renderKey_);
}

std::vector<ButtonSong::Listed> ButtonSong::LoadList() {
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson(kIndexFile, error);
    auto fail = [](const std::string& why) {
        engine::Log::Error(std::string("Song list: ") + kIndexFile + ": " + why);
        return std::vector<Listed>{};
    };
    if (!index) return fail(error);
    if (!JsonFields::Object(*index, "", {"songs"}, error)) return fail(error);
    auto songs = index->find("songs");
    if (songs == index->end() || !songs->is_array()) return fail("songs: expected a list of songs");
    std::vector<Listed> listed;
    for (size_t i = 0; i < songs->size(); ++i) {
        const nlohmann::json& entry = (*songs)[i];
        const std::string place = JsonFields::Path("songs", i);
        Listed l;
        std::string playType = "none";
        if (!JsonFields::Object(entry, place, {"asset", "playTypeBtn", "lvlColor"}, error) ||
            !JsonFields::String(entry, "asset", place, true, l.asset, error) ||
            !JsonFields::String(entry, "playTypeBtn", place, false, playType, error) ||
            !JsonFields::Int(entry, "lvlColor", place, false, l.lvlColor, error))
            return fail(error);
        std::optional<int32_t> code = PlayTypeCode(playType);
        if (!code)
            return fail(JsonFields::Path(place, "playTypeBtn") + ": \"" + playType +
                        "\" is not none, watchVideo or pay");
        if (l.lvlColor < -1 || l.lvlColor > 2)
            return fail(JsonFields::Path(place, "lvlColor") + ": " + std::to_string(l.lvlColor) +
                        " is not -1 (none), 0 (Blue), 1 (Red) or 2 (Yellow)");
        l.playTypeBtn = *code;
        l.song = engine::Resources::Load<ButtonSong>(l.asset);
        listed.push_back(std::move(l));
    }
    return listed;
}
