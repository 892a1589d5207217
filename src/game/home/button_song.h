// ButtonSong: one song of the home screen's list, as the designer wrote it in
// data/songs/<name>.json.
//
// The song's music is not a recording: the file carries a composed score
// (game/music/score.h) that is rendered into `song` the first time the clip is
// needed. A render takes a noticeable moment, so the home screen pays only for
// the song it plays, and StartRender runs it on a worker while the loading
// screen shows RenderProgress(); Clip() waits for it (or renders on the spot).
//
// The list itself, in play order, is data/songs/index.json: each entry names
// the asset, how its button offers it at first (playable, video, coins) and the
// ball colour its button may bind. LoadList reads it for the home scene's
// builder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/ui/sprite.h"
#include "game/music/score.h"

struct ButtonSong {
    static constexpr const char* kResourceFolder = "songs";
    // Songs are rendered at a lower rate than the effects: music needs less.
    static constexpr int kSampleRate = 22050;
    static constexpr const char* kIndexFile = "songs/index.json";
    // Limits of a song's fields and of the list: prices and speeds a player
    // could meet, a list that fits a home screen many times over.
    static constexpr int kMaxSongs = 100;
    static constexpr int kMaxPrice = 1000000;
    static constexpr int kMaxSpeed = 200;
    static constexpr size_t kMaxTitle = 100;

    std::string songName;
    std::string artistName;
    // Price in coins when the song is sold for coins.
    int32_t priceSong = 0;
    // The song's music. Empty for an asset from a data file until Clip() has
    // rendered it; read it through Clip().
    engine::AudioClipPtr song;
    // The run's starting forward speed.
    int32_t speedSong = 15;
    engine::Sprite starOn;
    engine::Sprite starOff;
    // The disc picture of the song's button.
    engine::Sprite discImg;
    int32_t id = 0;

    // The score's tempo, for the play scene's chart: its objects stand on the
    // song's beats.
    int32_t bpm = 120;

    // `song`, rendered from the score first when it is not made yet. Null only
    // for an asset made in code without a clip.
    const engine::AudioClipPtr& Clip();
    // Starts rendering the score off the frame thread (once per process).
    void StartRender();
    // Whether Clip() would return at once.
    bool ClipReady() const;
    // 0..1 of the render StartRender began.
    float RenderProgress() const;
    // The score (null for an asset made in code).
    const std::shared_ptr<const music::Score>& score() const { return score_; }

    // Strict: unknown keys, wrong types, an empty title, a negative price, a
    // speed below 1 or a score that cannot be played are errors naming the
    // field.
    static std::shared_ptr<ButtonSong> FromJson(const nlohmann::json& j, std::string& error);

    // One row of data/songs/index.json.
    struct Listed {
        std::string asset;
        // Null when the asset could not be loaded (the error is in the log):
        // the row keeps its place so song i still plays scene i + 1.
        std::shared_ptr<ButtonSong> song;
        // The button's designed offer, as ButtonChoseScript::playType: 0 playable,
        // 1 unlocked by video, 2 sold for coins.
        int32_t playTypeBtn = 0;
        // The argument of the button's ball-colour binding (0 Blue, 1 Red,
        // 2 Yellow), or -1 when the button binds none.
        int32_t lvlColor = -1;
    };
    // The song list in order; an unreadable index logs one error and gives an
    // empty list. A broken row, a broken song file, an asset listed twice or
    // a song whose id an earlier one has keeps its row without a song (one
    // error each).
    static std::vector<Listed> LoadList();

  private:
    std::shared_ptr<const music::Score> score_;
    // Names the render: the title and a hash of the score as written.
    std::string renderKey_;
};
