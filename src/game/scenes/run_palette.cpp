// Reading data/run/palette.json strictly, with the built-in colours as the
// fallback: a file that cannot be read, or a field with a fault, is reported
// once and the run plays in the defaults, so a bad palette never leaves a
// level without colours.
#include "game/scenes/run_palette.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/run/game_manager.h"
#include "game/scenes/json_fields.h"

namespace {

// The road borders and ship sides cycle through their list; a few are plenty.
constexpr size_t kMaxColours = 16;

// The parse result is dereferenced unchecked, so `text` must be a valid colour; meant for the
// literals in this file, while colours from JSON go through JsonFields.
engine::Color32 Hex(const char* text) {
    return engine::ToColor32(*engine::FromHex(text));
}

// Alpha falls from 0.9 to 0 over the same 0 to 1 span as the colours, so `to` is reached just as
// the trail turns fully transparent.
engine::Gradient Fade(const char* from, const char* to) {
    return engine::Gradient({{*engine::FromHex(from), 0.f}, {*engine::FromHex(to), 1.f}},
                            {{0.9f, 0.f}, {0.f, 1.f}});
}

bool ReadColorList(const nlohmann::json& j, const char* key, std::vector<engine::Color32>& out,
                   std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) {
        error = std::string(key) + ": missing";
        return false;
    }
    // The lower bound keeps the promise that pickers can draw among the first three: a list of 2
    // is refused, as is one of 17.
    if (!it->is_array() || it->size() < 3 || it->size() > kMaxColours) {
        error = std::string(key) + ": expected a list of three to " + std::to_string(kMaxColours) +
                " colours";
        return false;
    }
    out.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        // List entries have no key of their own, so each is wrapped as an object with the single
        // field "c" to go through the same colour reader as the named fields.
        const nlohmann::json entry = {{"c", (*it)[i]}};
        engine::Color32 c;
        if (!JsonFields::Color32(entry, "c", "", true, c, error)) {
            // The reader's message starts with the one-character field name "c"; substr(1) cuts it
            // off and the list's key and index take its place, so a fault in the third road border
            // is reported under roadBorders and index 2.
            error = JsonFields::Path(key, i) + error.substr(1);
            return false;
        }
        out.push_back(c);
    }
    return true;
}

}  // namespace

// Both lists hold exactly three colours, the fewest ReadColorList would accept from a file.
RunPalette RunPalette::Builtin() {
    RunPalette p;
    p.red = Hex("#FF3B5C");
    p.yellow = Hex("#FFC93C");
    p.blue = Hex("#2F7BFF");
    p.lessRed = Hex("#FFD3DA");
    p.lessYellow = Hex("#FFF1C9");
    p.lessBlue = Hex("#D2E2FF");
    p.trailRed = Fade("#FF3B5C", "#FF8A5B");
    p.trailYellow = Fade("#FFC93C", "#FFF3A0");
    p.trailBlue = Fade("#2F7BFF", "#56D6FF");
    p.roadBorders = {Hex("#7CF5D4"), Hex("#F15BB5"), Hex("#FEE440")};
    p.shipSides = {Hex("#00BBF9"), Hex("#F15BB5"), Hex("#9B5DE5")};
    return p;
}

std::optional<RunPalette> RunPalette::FromJson(const nlohmann::json& j, std::string& error) {
    if (!JsonFields::Object(j, "",
                            {"red", "yellow", "blue", "lessRed", "lessYellow", "lessBlue",
                             "trailRed", "trailYellow", "trailBlue", "roadBorders", "shipSides"},
                            error))
        return std::nullopt;
    RunPalette p;
    // The chain stops at the first field that fails, so `error` describes that one and no later
    // read overwrites it. The half-filled palette is then dropped whole: file colours are never
    // mixed with built-in ones.
    const bool ok = JsonFields::Color32(j, "red", "", true, p.red, error) &&
                    JsonFields::Color32(j, "yellow", "", true, p.yellow, error) &&
                    JsonFields::Color32(j, "blue", "", true, p.blue, error) &&
                    JsonFields::Color32(j, "lessRed", "", true, p.lessRed, error) &&
                    JsonFields::Color32(j, "lessYellow", "", true, p.lessYellow, error) &&
                    JsonFields::Color32(j, "lessBlue", "", true, p.lessBlue, error) &&
                    JsonFields::Gradient(j, "trailRed", "", true, p.trailRed, error) &&
                    JsonFields::Gradient(j, "trailYellow", "", true, p.trailYellow, error) &&
                    JsonFields::Gradient(j, "trailBlue", "", true, p.trailBlue, error) &&
                    ReadColorList(j, "roadBorders", p.roadBorders, error) &&
                    ReadColorList(j, "shipSides", p.shipSides, error);
    if (!ok) return std::nullopt;
    return p;
}

RunPalette RunPalette::Load() {
    std::string error;
    std::optional<nlohmann::json> json = engine::Resources::ReadJson(kFile, error);
    std::optional<RunPalette> palette;
    if (json) {
        palette = FromJson(*json, error);
        // FromJson knows only field names, so the file's path is put in front here; when ReadJson
        // itself fails, its message is passed on unchanged.
        if (!palette) error = (engine::Resources::DataDirectory() / kFile).string() + ": " + error;
    }
    if (palette) return *palette;
    // Read at every level load: the fault is logged once.
    engine::Resources::ReportFault(error + " (the built-in run colours are used instead)");
    return Builtin();
}

// The border and ship side lists are not handed over here; code that needs them reads them from
// the palette itself.
void RunPalette::ApplyTo(GameManager& manager) const {
    manager.trailBlue = trailBlue;
    manager.trailYellow = trailYellow;
    manager.trailRed = trailRed;
    manager.red = red;
    manager.yellow = yellow;
    manager.blue = blue;
    manager.lessRed = lessRed;
    manager.lessYellow = lessYellow;
    manager.lessBlue = lessBlue;
}
