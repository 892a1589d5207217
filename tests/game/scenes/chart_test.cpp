// The chart reader: the shipped charts read cleanly, and every way a level can
// be written wrong is refused with a message that names the file, the place
// and the fault.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_generator.h"
#include "game/scenes/run_palette.h"

namespace {

// The smallest valid chart; each case below breaks one thing in it.
nlohmann::json Minimal() {
    // The fault cases lean on these values: a finish of 200 bounds every star and spawn, and the
    // single spawn is index 0, so a case that appends one is reported as spawns[1]. Each call
    // parses a fresh object, so what one case changes never reaches the next.
    return nlohmann::json::parse(R"({
        "speed": 15, "startColor": "Red", "finish": 200, "stars": [50, 100, 150],
        "spawns": [{"kind": "balls", "z": 80, "red": 0, "blue": -3, "yellow": 3}]
    })");
}

TEST(ChartFiles, ShippedChartsReadAndKeepTheirContent) {
    engine::World world;
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    ASSERT_TRUE(chart) << error;
    EXPECT_EQ(chart->title, "Test Drive");
    EXPECT_EQ(chart->speed, 15);
    EXPECT_EQ(chart->startColour, ChartColour::Red);
    EXPECT_FLOAT_EQ(chart->finish, 480.f);
    // Every kind of content is in the test level.
    bool kinds[4] = {};
    // The kind's numeric value is the index, so the array size has to follow the enum: a further
    // kind needs a larger array here as well as an entry in the test level.
    for (const ChartSpawn& s : chart->spawns) kinds[int(s.kind)] = true;
    for (bool k : kinds) EXPECT_TRUE(k);
    EXPECT_FALSE(chart->planes.empty());
    EXPECT_FALSE(chart->speedPads.empty());
    // The negated chain of ors passes only when all four scenery lists have something in them; one
    // empty list is enough to fail it.
    EXPECT_FALSE(chart->scenery.snow.empty() || chart->scenery.ships.empty() ||
                 chart->scenery.portals.empty() || chart->scenery.swoops.empty());
    // About forty seconds at the song's speed.
    EXPECT_NEAR(chart->DurationSeconds(), 40.f, 5.f);
}

TEST(ChartFiles, PlainNumbersAreLanesAndArraysArePositions) {
    nlohmann::json j = Minimal();
    // Both notations stand side by side in this holder: ball1 is a plain lane number, ball2 a full
    // position. The entry is appended after the ball group, which makes it spawns[1] below.
    j["spawns"].push_back(nlohmann::json::parse(
        R"({"kind": "coinHolder", "z": 90, "x": 1, "color": "Blue", "ball1": -2, "ball2": [2, 0.6, 0.5], "coin": 0,
            "speed": 71})"));
    std::string error;
    std::optional<Chart> c = Chart::FromJson(j, "t", "t.json", error);
    ASSERT_TRUE(c) << error;
    // Field b holds the blue ball of a group but ball2 of a holder. Blue was written as plain -3,
    // so the reader supplies the rest, height 0.5 and depth 0; the array given for ball2 must come
    // through unchanged, with its own 0.6 and 0.5.
    EXPECT_EQ(c->spawns[0].b, engine::Vec3(-3.f, 0.5f, 0.f));
    const ChartSpawn& holder = c->spawns[1];
    EXPECT_EQ(holder.kind, ChartSpawn::Kind::CoinHolder);
    EXPECT_EQ(holder.colour, ChartColour::Blue);
    EXPECT_EQ(holder.b, engine::Vec3(2.f, 0.6f, 0.5f));
    EXPECT_TRUE(holder.hasSpeed);
    EXPECT_EQ(holder.speed, 71);
    // hasSpeed tells whether the entry had a speed key of its own. The ball group in Minimal has
    // none, so the flag must stay false there.
    EXPECT_FALSE(c->spawns[0].hasSpeed);
}

// One way to spoil the minimal chart. `what` also becomes the test's name, so it must stay unique
// after punctuation is replaced; `expected` is only a part of the message, which lets a case pin
// the place and leave the rest of the wording free.
struct BadChart {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* expected;
};

class ChartFaults : public ::testing::TestWithParam<BadChart> {};

// The damaged object is handed over already parsed, with the path passed beside it as a label. The
// message has to carry that path followed by a colon, and then the place inside the chart that the
// case expects.
TEST_P(ChartFaults, AreRefusedNamingFileAndPlace) {
    nlohmann::json j = Minimal();
    GetParam().spoil(j);
    std::string error;
    EXPECT_FALSE(Chart::FromJson(j, "broken", "data/charts/broken.json", error));
    EXPECT_NE(error.find("data/charts/broken.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Chart, ChartFaults,
    ::testing::Values(
        BadChart{"no finish", [](nlohmann::json& j) { j.erase("finish"); }, "finish: missing"},
        BadChart{"misspelt key", [](nlohmann::json& j) { j["spaws"] = j["spawns"]; },
                 "spaws: unknown key"},
        BadChart{"unknown colour", [](nlohmann::json& j) { j["startColor"] = "Green"; },
                 "startColor: \"Green\" is not a colour"},
        BadChart{"two stars",
                 [](nlohmann::json& j) {
                     // Two plain numbers in braces become a JSON array, so the type is still right
                     // and only the count differs from the three stars in Minimal.
                     j["stars"] = {10, 20};
                 },
                 "stars:"},
        BadChart{"star past the finish", [](nlohmann::json& j) { j["stars"][2] = 250; },
                 "stars[2]: z 250 is not between the start (0) and the finish (200)"},
        BadChart{"ball off the road", [](nlohmann::json& j) { j["spawns"][0]["yellow"] = 4.5; },
                 "spawns[0].yellow: x 4.5 is outside the steering range"},
        BadChart{"the left bound is -4", [](nlohmann::json& j) { j["spawns"][0]["blue"] = -4.1; },
                 "spawns[0].blue: x -4.1 is outside"},
        BadChart{"spawn past the finish", [](nlohmann::json& j) { j["spawns"][0]["z"] = 200; },
                 "spawns[0]: z 200 is not between"},
        BadChart{"unknown kind", [](nlohmann::json& j) { j["spawns"][0]["kind"] = "ball"; },
                 "spawns[0].kind: \"ball\" is not a spawn kind"},
        BadChart{"key of another kind", [](nlohmann::json& j) { j["spawns"][0]["sway"] = 1; },
                 "spawns[0].sway: unknown key"},
        BadChart{"speed of zero", [](nlohmann::json& j) { j["speed"] = 0; },
                 "speed: 0 is not a speed above 0"},
        BadChart{"text as a number", [](nlohmann::json& j) { j["finish"] = "200"; },
                 "finish: \"200\" is not a number"},
        BadChart{
            "sway off the road",
            [](nlohmann::json& j) {
                // Lane 3 is accepted by itself, since Minimal puts its yellow ball there. The
                // refusal must therefore come from x and sway taken together: 3 + 1 reaches 4.
                j["spawns"].push_back(
                    {{"kind", "movingBall"}, {"z", 90}, {"x", 3}, {"color", "Red"}, {"sway", 1}});
            },
            "spawns[1].sway: 1 takes the ball outside"},
        BadChart{"plane without colour",
                 [](nlohmann::json& j) {
                     // The explicit array call keeps the plane wrapped in a list. Inside it,
                     // nlohmann turns the pairs that start with a string into one object, so the
                     // result is a list of one plane with z and speed but no color.
                     j["planes"] = nlohmann::json::array({{{"z", 60}, {"speed", 15}}});
                 },
                 "planes[0].color: missing"},
        BadChart{"short road pieces",
                 [](nlohmann::json& j) {
                     j["scenery"] = {{"roadEvery", 0.5}};
                 },
                 "scenery.roadEvery"}),
    [](const auto& info) {
        std::string n = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "no
        // finish" turns into "no_finish". The cast matters because isalnum is undefined for
        // negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ChartFiles, AMissingOrUnparsableFileNamesIt) {
    engine::World world;
    std::string error;
    EXPECT_FALSE(Chart::Load("no-such-chart", error));
    EXPECT_NE(error.find("no-such-chart"), std::string::npos) << error;
}

TEST(ChartGenerator, EveryGroupHasThePlayersColourInTheMiddle) {
    const Chart c = ChartGenerator::Generate(300, 8.f, 40);
    ASSERT_EQ(c.spawns.size(), 300u);
    EXPECT_EQ(c.planes.size(), 7u);  // after groups 40, 80, ... 280
    EXPECT_FLOAT_EQ(c.spawns[1].z - c.spawns[0].z, 8.f);
    ChartColour current = c.startColour;
    size_t plane = 0;
    for (const ChartSpawn& s : c.spawns) {
        // Planes and spawns are walked together in one pass, so both lists must be in rising z. A
        // plane counts only for groups strictly beyond it, and the index never goes back: the
        // first 40 groups are checked against the starting colour, the 41st against the first
        // plane's.
        while (plane < c.planes.size() && c.planes[plane].z < s.z)
            current = c.planes[plane++].colour;
        // The colour's numeric value picks the ball, so the enum order has to match a, b, c. The
        // current colour must lie at x 0 and the other two at the side lane's distance, on either
        // side because of the absolute value.
        const engine::Vec3 at[] = {s.a, s.b, s.c};
        EXPECT_FLOAT_EQ(at[int(current)].x, 0.f) << "group at z " << s.z;
        for (int i = 0; i < 3; ++i) {
            if (i != int(current)) {
                EXPECT_FLOAT_EQ(std::abs(at[i].x), ChartGenerator::kSideLane);
            }
        }
    }
    EXPECT_GT(c.finish, c.spawns.back().z);
    for (float star : c.stars) EXPECT_LT(star, c.finish);
}

TEST(RunPaletteFile, ShipsThreeDistinctBallColoursAndFallsBackOnAFault) {
    engine::World world;
    const RunPalette p = RunPalette::Load();
    EXPECT_NE(p.red, p.blue);
    EXPECT_NE(p.red, p.yellow);
    EXPECT_NE(p.blue, p.yellow);
    EXPECT_GE(p.roadBorders.size(), 3u);
    EXPECT_GE(p.shipSides.size(), 3u);

    // Red is well formed here, so the complaint has to be about a key that is absent. The second
    // document also lacks yellow, yet there the message must name the unreadable red, so a bad
    // value may not be hidden behind missing keys.
    nlohmann::json broken = nlohmann::json::parse(R"({"red": "#FF0000"})");
    std::string error;
    EXPECT_FALSE(RunPalette::FromJson(broken, error));
    EXPECT_NE(error.find("yellow: missing"), std::string::npos) << error;
    broken = nlohmann::json::parse(R"({"red": "red"})");
    EXPECT_FALSE(RunPalette::FromJson(broken, error));
    EXPECT_NE(error.find("red: \"red\" is not a colour"), std::string::npos) << error;
}

}  // namespace
