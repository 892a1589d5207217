// Achievement IDs against the game's own stored keys: a row's ID becomes a key
// of the player's store, so a file that names one of the game's keys must be
// refused (naming the file and the ID) or reaching that goal would overwrite
// the saved value. Each case is a one-row achievements file in a data folder
// of its own; the loader runs without a world, so its fault is a plain error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/stored_keys.h"
#include "game/home/achivement_row.h"

namespace {

namespace fs = std::filesystem;

class AchievementIds : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        dir_ = fs::temp_directory_path() / ("chroma-achievement-ids-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "achievements");
        engine::Resources::SetDataDirectory(dir_);
    }
    void TearDown() override {
        engine::Resources::SetDataDirectory({});
        fs::remove_all(dir_);
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }

    // Loads a file of one Score row with `id`; the errors go to `errors`.
    std::vector<AchivementRow> LoadOne(const std::string& id, std::vector<std::string>& errors) {
        const nlohmann::json file = {{"achievements",
                                      {{{"ID", id},
                                        {"type", "Score"},
                                        {"goal", 10},
                                        {"coinBonusAmount", 5},
                                        {"description", "Hold 10 coins"}}}}};
        std::ofstream(dir_ / AchivementRow::kFile) << file.dump();
        const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.emplace_back(e.text);
        });
        std::vector<AchivementRow> rows = AchivementRow::LoadList();
        engine::Log::RemoveSink(sink);
        return rows;
    }

    void ExpectRefused(const std::string& id) {
        SCOPED_TRACE(id);
        std::vector<std::string> errors;
        EXPECT_TRUE(LoadOne(id, errors).empty()) << "the row is left out";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("achievements.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("\"" + id + "\" is a key the game already stores"),
                  std::string::npos)
            << errors[0];
    }

    fs::path dir_;
};

// Keys written out as the saves hold them: the two the loader once let
// through ("colorsymbols", "BestPercent<n>") among them, the calendar's keys
// and an index of several digits.
TEST_F(AchievementIds, AnIdThatIsAGameKeyIsRefusedNamingTheFileAndTheId) {
    for (const char* id :
         {"coin", "colorsymbols", "hitsound", "MY_REWARD_KEY", "BallChoseId", "LastDayPlay",
          "DailyRewardLastDate", "DailyRewardLastDay", "BestPercent0", "BestPercent12", "Star3",
          "HighScore0", "PlayBtnType2", "ball1", "road40"})
        ExpectRefused(id);
}

// Every key of the table, so a key added there is refused here without a
// second list to keep.
TEST_F(AchievementIds, EveryKeyOfTheTableIsRefused) {
    for (const stored_keys::Entry& e : stored_keys::kTable)
        ExpectRefused(e.indexed ? std::string(e.key) + "7" : std::string(e.key));
}

// Near a game key is not a game key: the shipped IDs, a bare prefix (no
// index follows it) and a prefix followed by more than digits.
TEST_F(AchievementIds, AnOrdinaryIdIsAccepted) {
    for (const char* id : {"AchieveScore500", "Star", "ball", "Star3x", "coins", "BestPercent"}) {
        SCOPED_TRACE(id);
        std::vector<std::string> errors;
        const std::vector<AchivementRow> rows = LoadOne(id, errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].id, id);
        EXPECT_EQ(rows[0].goal, 10);
    }
}

}  // namespace
