// ScoreReader: the strict reader of a song's score (the "song" object of a
// data/songs/ file). Every fault is one message naming the place, from the
// section down to the field and the step ("song.sections[2].bass.rhythm:
// 'q' at step 5 is not one of X x o - ."); the caller adds the file's name.
//
// The file's layout:
//   "bpm", "key" ("C".."B", with "#" or "b"), "mode", "swing", "bars" (the
//   sections' total, kept so tools can read the length without the score);
//   "motifs": {name: "0 - 2 . | 4 - - ."} one token a sixteenth (a degree,
//   "-" holds, "." rests; "|" and spaces only separate);
//   "patterns": {name: {...}} parts that sections name instead of repeating;
//   "sections": [{"name", "bars", "chords": [1, 6, 4, 5], "energy",
//                 "drums", "bass", "pad", "lead", "arp"}, ...].
// A part absent from a section is silent in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/music/score.h"

namespace music {

class ScoreReader {
  public:
    ScoreReader() = delete;

    static std::optional<Score> Read(const nlohmann::json& song, std::string_view where,
                                     std::string& error);
    // "X" 1.0, "x" 0.8, "o" 0.45, "-" hold, "." rest; spaces and "|" ignored.
    static bool ReadRhythm(const nlohmann::json& text, std::string_view where, Rhythm& out,
                           std::string& error);
    static bool ReadMotif(const nlohmann::json& text, std::string_view where, Motif& out,
                          std::string& error);
    // The seven degrees of a mode by name; false for a name it does not know.
    static bool ModeScale(std::string_view mode, std::vector<int>& scale);
};

}  // namespace music
