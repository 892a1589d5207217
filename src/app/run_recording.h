// RunRecording: one run as data, so that it can be played again frame for
// frame: the seed, the song (its play scene and chart), a digest of every game
// data file the run reads, the screen size, the length of every frame that was
// not the default one, and every raw input event with the frame that first took
// it. Recorded at the engine's raw input feed, so a window's mouse, a touch
// screen, the keyboard and the auto player all land in the same list.
//
// The file is plain text, one record a line, so a recording can be read and
// compared by eye:
//   chromaroll-recording 1
//   version 0.1.0
//   seed 24301
//   scene 1
//   chart test
//   screen 0 540 960              from frame 0 on (again whenever it changes)
//   frame-seconds 0.0166666675
//   data charts/test.json 9f3c...  FNV-1a 64 of the file's bytes
//   dt 120 0.0321                 a frame of another length
//   input 31 down 1 270 400       frame, kind, id, x, y (key/button: 1 down, 0 up)
//   end 1834                      the last frame of the run
//   result won score 12 ...       what the run came to, for the reader
// Floats are written with nine significant digits, which reads back to the
// same float.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace chroma {

struct RunRecording {
    static constexpr int kFormat = 1;

    struct Event {
        int64_t frame = 0;
        engine::Input::RawEvent event{};
    };
    struct ScreenSize {
        int64_t frame = 0;
        int width = 0;
        int height = 0;
    };

    std::string version;
    uint64_t seed = 0;
    std::string scene;
    std::string chart;
    float frameSeconds = 1.f / 60.f;
    // Relative data path -> digest.
    std::map<std::string, std::string> data;
    std::vector<ScreenSize> screens;
    // Frame number -> its length, for frames not of frameSeconds.
    std::map<int64_t, float> frameLengths;
    std::vector<Event> events;
    int64_t endFrame = 0;
    std::string result;

    // The files whose bytes decide how the song `chart`, listed at `songIndex`,
    // plays, with their digests; a file that cannot be read digests as
    // "missing".
    static std::map<std::string, std::string> DigestGameData(const std::string& chart,
                                                             int songIndex);
    // FNV-1a 64 of the bytes, as 16 hex digits.
    static std::string Digest(const std::string& bytes);

    std::string ToText() const;
    // Empty with `error` set when the text is not a recording this version reads.
    static std::optional<RunRecording> FromText(const std::string& text, std::string* error);

    bool Write(const std::filesystem::path& file, std::string* error) const;
    static std::optional<RunRecording> Read(const std::filesystem::path& file, std::string* error);

    // The data files whose digest differs from `now` (changed, gone or new),
    // one per line; empty when the game data is the recorded one.
    std::string DataChanges(const std::map<std::string, std::string>& now) const;
};

}  // namespace chroma
