// The achievement rows' loader: data/achievements/achievements.json, read
// strictly. A file that cannot be read leaves the panel empty; a row with a
// fault is left out with one line naming the file, the row and the fault.
//
// An achievement's ID becomes a key of the player's store (1 once reached,
// ID + "claimed" once claimed), so an ID must be unique and must not be a key
// the game already stores for something else, including the numbered
// families ("Star3", "ball1"), or reaching the goal would overwrite that
// saved value.
#include "game/home/achivement_row.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "game/core/stored_keys.h"
#include "game/scenes/json_fields.h"

namespace {

bool ParseType(const std::string& name, Achivement::AchiveType& out) {
    for (int v = 0; v <= int(Achivement::AchiveType::BuyARoad); ++v) {
        const auto type = Achivement::AchiveType(v);
        if (name == Achivement::TypeName(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// A panel of rows, each a goal with its prize: bounded like every data list.
constexpr size_t kMaxAchievements = 200;

}  // namespace

std::vector<AchivementRow> AchivementRow::LoadList() {
    std::vector<AchivementRow> rows;
    const std::string file = (engine::Resources::DataDirectory() / kFile).string();
    std::string error;
    std::optional<nlohmann::json> json = engine::Resources::ReadJson(kFile, error);
    const nlohmann::json* achievements = nullptr;
    if (!json || !JsonFields::Object(*json, "", {"achievements"}, error) ||
        !JsonFields::List(*json, "achievements", "", true, kMaxAchievements, achievements, error)) {
        engine::Resources::ReportFault("Achievements " + file + " cannot be read (" + error +
                                       "); the panel stays empty");
        return rows;
    }
    std::set<std::string> seen;
    const nlohmann::json& list = *achievements;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = JsonFields::Path("achievements", i);
        const nlohmann::json& entry = list[i];
        AchivementRow row;
        std::string type;
        error.clear();
        const bool read =
            JsonFields::Object(entry, where,
                               {"ID", "description", "type", "goal", "coinBonusAmount"}, error) &&
            JsonFields::String(entry, "ID", where, true, row.id, error,
                               JsonFields::kMaxNameLength) &&
            JsonFields::String(entry, "description", where, true, row.description, error, 200) &&
            JsonFields::String(entry, "type", where, true, type, error, 32) &&
            JsonFields::Int(entry, "goal", where, true, row.goal, error, 1, 1000000000) &&
            JsonFields::Int(entry, "coinBonusAmount", where, true, row.coinBonusAmount, error, 0,
                            1000000);
        if (read) {
            if (!ParseType(type, row.type))
                error =
                    where + ".type: \"" + type +
                    "\" is not Score, Replay, Revive, PlayTime, GetAllStar, BuyABall or BuyARoad";
            else if (row.id.empty())
                error = where + ".ID is empty";
            else if (stored_keys::IsGameKey(row.id))
                error = where + ".ID \"" + row.id + "\" is a key the game already stores";
            else if (!seen.insert(row.id).second)
                error = where + ".ID \"" + row.id + "\" is used by an earlier row";
            else if (row.goal < 1)
                error = where + ".goal must be at least 1";
            else if (row.coinBonusAmount < 0)
                error = where + ".coinBonusAmount must not be negative";
        }
        if (!error.empty()) {
            engine::Resources::ReportFault("Achievements " + file + ": " + error +
                                           "; the row is left out");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
