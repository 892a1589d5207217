// RunPalette: the run's colours as the designer set them in data/run/palette.json:
// the three ball colours, the softer sky tints that go with them, the trail
// gradients, and the candidate colours of the road borders and the ship sides.
//
// The play scene paints with one palette everywhere (the run manager, the
// ball, the spawners, the border picker), so it is read from one file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"
#include "engine/math/gradient.h"

class GameManager;

struct RunPalette {
    static constexpr const char* kFile = "run/palette.json";

    engine::Color32 red;
    engine::Color32 yellow;
    engine::Color32 blue;
    engine::Color32 lessRed;
    engine::Color32 lessYellow;
    engine::Color32 lessBlue;
    engine::Gradient trailRed;
    engine::Gradient trailYellow;
    engine::Gradient trailBlue;
    // At least three each: the pickers draw among the first three.
    std::vector<engine::Color32> roadBorders;
    std::vector<engine::Color32> shipSides;

    // The palette the game ships with, for when the file cannot be read.
    static RunPalette Builtin();
    // Parses the file's JSON; nullopt and `error` naming the fault otherwise.
    static std::optional<RunPalette> FromJson(const nlohmann::json& j, std::string& error);
    // Reads data/run/palette.json. A missing or broken file logs one error
    // naming the file and the fault, and the built-in palette stands in, so
    // a run is never left colourless.
    static RunPalette Load();

    // The colours, tints and gradients the run manager carries.
    void ApplyTo(GameManager& manager) const;
};
