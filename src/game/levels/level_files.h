// LevelFiles: every generated level of the song list, as the files that
// data/charts/ holds.
//
// Reads data/songs/index.json and each song's asset; for every song but the
// hand-made first one it reads the song's score into its MusicMap (SongMap), lays the level
// out with LevelGenerator and writes it in the charts' hand-written layout
// (one spawn, plane or pad a line), and it writes charts/index.json in list
// order. LevelCheck must find nothing wrong with a level it makes; a fault
// there is an error that names the song, like a broken song file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/music/music_map.h"
#include "game/scenes/chart.h"

class LevelFiles {
  public:
    LevelFiles() = delete;

    struct File {
        // Relative to the data folder ("charts/neon_skyline.json").
        std::string path;
        std::string text;
    };

    // The songs whose level is written by hand: asset name, chart name.
    static constexpr const char* kHandMadeSong = "test_drive";
    static constexpr const char* kHandMadeChart = "test";

    // Every file, or false with `error` set. `summary` gets one line a level.
    static bool Make(std::vector<File>& out, std::string& error,
                     std::vector<std::string>* summary = nullptr);
    // The chart as a file.
    static std::string Text(const Chart& chart);
    // Where the song's music falls, from its asset's "song" object. `where`
    // names the file in an error.
    static std::optional<music::MusicMap> SongMap(const nlohmann::json& asset,
                                                  const std::string& where, std::string& error);
};
