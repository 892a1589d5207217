// The app's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace chroma {

struct AppOptions {
    bool headless = false;
    std::string scene;          // empty: start at the boot scene
    std::optional<unsigned long long> seed;
    std::string saveDir;        // empty: the user's data directory
    std::string screenshot;     // PNG to write, then exit
    float screenshotAt = 0.f;   // seconds of game time before the screenshot
    int frames = -1;            // stop after this many frames (-1: run until closed)
    int width = 540;
    int height = 960;
    bool help = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // non-empty: print it with the usage and exit 2
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string Usage(const std::string& program);

}  // namespace chroma
