// Chart: what stands where in one song's level, as the designer wrote it in
// data/charts/<name>.json.
//
// The road runs along world +Z from the rig's start at z = 0; every "z" below
// is a distance along it in world units (the rig covers 0.8 x speed units a
// second, so at the song's speed of 15 a beat of a 120 bpm song is 6 units).
// Sideways positions are local X on the road, inside the ball's steering range
// -4 .. 4.4; heights are above the road surface (a ball's centre sits at 0.5).
//
//   {
//     "title": "Warm-up", "artist": "Chroma Roll", "bpm": 120,
//     "speed": 15, "startColor": "Red",
//     "spawns": [
//       {"kind": "balls", "z": 36, "red": -3, "blue": 0, "yellow": 3},
//       {"kind": "balls", "z": 60, "red": [3, 0.5, 0], "blue": [-3, 0.5, 0], "yellow": [0, 0.5, 0],
//        "speed": 20, "initialization": false},
//       {"kind": "movingBall", "z": 90, "x": 0, "color": "Blue", "missText": true, "sway": 1.5},
//       {"kind": "coin", "z": 100, "x": 1.5, "speed": 71},
//       {"kind": "coinHolder", "z": 120, "x": 0, "color": "Red", "ball1": -2, "ball2": 2, "coin":
//       0}
//     ],
//     "planes": [{"z": 150, "color": "Blue", "speed": 15, "text": "Blue!"}],
//     "speedPads": [{"z": 200, "speed": 15}],
//     "stars": [120, 240, 360],
//     "finish": 470,
//     "scenery": {"roadEvery": 20, "snow": [50], "ships": [80], "portals": [140],
//                 "swoops": [260], "fireworks": true}
//   }
//
// A ball position is [x, y, z] inside its group (or holder), or a plain
// number x for [x, 0.5, 0]. "speed" on a spawn is a speed marker: meeting
// that content sets the run's speed. Every key not listed is a fault, and so
// is content past the finish, a position outside the steering range, a
// colour other than "Red", "Blue" and "Yellow", or a count of stars other
// than three.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/vec.h"

enum class ChartColour { Red = 0, Blue = 1, Yellow = 2 };

struct ChartSpawn {
    enum class Kind { BallGroup, MovingBall, Coin, CoinHolder };

    Kind kind = Kind::BallGroup;
    float z = 0.f;
    // The spawn point's sideways place (moving balls, coins, holders).
    float x = 0.f;
    // Ball group: red, blue, yellow. Coin holder: ball 1, ball 2, coin.
    engine::Vec3 a{0.f};
    engine::Vec3 b{0.f};
    engine::Vec3 c{0.f};
    ChartColour colour = ChartColour::Red;
    bool hasSpeed = false;
    int speed = 0;
    bool missText = true;
    bool initialization = false;
    // Moving balls: half the width of their sideways swing (0 stands still).
    float sway = 0.f;
};

struct ChartPlane {
    float z = 0.f;
    ChartColour colour = ChartColour::Red;
    int speed = 15;
    std::string text;
};

struct ChartSpeedPad {
    float z = 0.f;
    int speed = 15;
};

struct ChartScenery {
    // Length of a road piece; a road spawn point stands at every piece's start.
    float roadEvery = 20.f;
    std::vector<float> snow;
    std::vector<float> ships;
    std::vector<float> portals;
    std::vector<float> swoops;
    bool fireworks = true;
};

struct Chart {
    static constexpr const char* kFolder = "charts";
    static constexpr float kLeftBound = -4.f;
    static constexpr float kRightBound = 4.4f;

    std::string name;
    std::string title;
    std::string artist;
    int bpm = 120;
    int speed = 15;
    ChartColour startColour = ChartColour::Red;
    std::vector<ChartSpawn> spawns;
    std::vector<ChartPlane> planes;
    std::vector<ChartSpeedPad> speedPads;
    std::array<float, 3> stars{};
    float finish = 0.f;
    ChartScenery scenery;

    // "Red", "Blue" or "Yellow".
    static const char* ColourName(ChartColour colour);
    static std::optional<ChartColour> ParseColour(std::string_view name);

    // Parses a chart. On a fault returns nullopt and sets `error` to
    // "<source>: <place>: <fault>".
    static std::optional<Chart> FromJson(const nlohmann::json& j, std::string_view name,
                                         std::string_view source, std::string& error);
    // Reads data/charts/<name>.json; the error names the file.
    static std::optional<Chart> Load(std::string_view name, std::string& error);
    // The same, logging the error; the caller goes on without the chart.
    static std::optional<Chart> LoadOrLog(std::string_view name);
    // True when LoadOrLog refused the chart of that name in this world (the
    // song list leaves its song out; the error has been logged).
    static bool Refused(std::string_view name);
    // The chart names of data/charts/index.json in song order; empty when the
    // index cannot be read (its reader reports that).
    static std::vector<std::string> IndexNames();

    // Seconds the rig takes from the start to the finish at the song's speed.
    float DurationSeconds() const;
};
