// The app's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace chroma {

// What the app does for the player in a play scene.
enum class AutoPlay {
    Off,
    // Taps the start button, then leaves the ball alone: it meets a ball of
    // another colour and the continue countdown comes up.
    TapStart,
    // Taps the start button and steers along the song's chart, hitting every
    // ball of the ball's own colour.
    Steer,
};

struct AppOptions {
    bool headless = false;
    std::string scene;  // empty: start at the boot scene
    std::optional<unsigned long long> seed;
    std::string saveDir;       // empty: the user's data directory
    std::string screenshot;    // PNG to write, then exit
    float screenshotAt = 0.f;  // seconds of game time before the screenshot
    int frames = -1;           // stop after this many frames (-1: run until closed)
    float runFor = -1.f;       // stop after this much game time (-1: no limit)
    AutoPlay autoPlay = AutoPlay::Off;
    bool stats = false;  // print start-up time, frame times and peak memory
    int width = 540;
    int height = 960;
    bool help = false;
    bool version = false;
    bool verbose = false;  // diagnostic lines on stderr too
    std::string record;    // write the run's seed, song, data and input here
    std::string replay;    // play a recorded run back
};

// The limits of the options' values.
struct OptionLimits {
    static constexpr int kMinSide = 64;
    static constexpr int kMaxSide = 16384;
    // An hour of game time: a screenshot further in is a mistake, not a wish.
    static constexpr float kMaxAt = 3600.f;
    // A day, in game time and in 60 Hz frames.
    static constexpr float kMaxRunFor = 86400.f;
    static constexpr int kMaxFrames = 86400 * 60;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // non-empty: print it with the usage and exit 2
};

// Reads the arguments (without the program name). Checks each value's form and
// range, and the options against each other; touches no file.
ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

// Makes the save folder `dir` when it is missing. Empty when it is a folder the
// game can use; else what is wrong, for the usage error.
std::string PrepareSaveDir(const std::string& dir);
// A file the app is to write (--screenshot, --record): its folder must be there
// and it must not be a folder itself. Empty when it can be written there.
std::string CheckOutputFile(const char* option, const std::string& file);

}  // namespace chroma
