// AchivementRow: one row of the achievements panel as the data file gives it
// (its ID, what it asks, the counter it follows, the goal and the prize),
// before the home scene turns it into an Achivement on the panel.
#pragma once

#include <string>
#include <vector>

#include "game/home/achivement.h"

struct AchivementRow {
    static constexpr const char* kFile = "achievements/achievements.json";

    std::string id;
    std::string description;
    Achivement::AchiveType type = Achivement::AchiveType::Score;
    int goal = 0;
    int coinBonusAmount = 0;

    // The rows of kFile that can be used, in the file's order; each fault is
    // reported and its row left out.
    static std::vector<AchivementRow> LoadList();
};
