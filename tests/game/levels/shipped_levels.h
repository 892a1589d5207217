// The charts the game ships, by name, read from data/charts/index.json while
// the tests are registered, so that every level is a case of its own.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"

namespace shipped_levels {

inline std::vector<std::string> Names() {
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson("charts/index.json", error);
    if (!index) return {"<" + error + ">"};
    std::vector<std::string> names;
    for (const nlohmann::json& n : (*index)["songs"])
        names.push_back(n.is_string() ? n.get<std::string>() : n.dump());
    return names;
}

inline std::string CaseName(const std::string& chart) {
    std::string name;
    for (char c : chart) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

}  // namespace shipped_levels
