// The stored keys against the saves they make.
//
// The keys' text is the save's format: the first group pins it, so a table
// entry edited by mistake fails here before it strands a player's save. The
// second plays the game from its boot scene into a save file on disk (a shop
// buy, the daily prize, the settings, a song unlock, a run with a star, a
// continue, a loss, a replay, a prize claimed) and then holds the file
// against the table: every key the table says the game writes is there, and
// every key there is one the table knows. A literal somewhere that drifts from
// the table shows as one or the other.
#include "game/core/stored_keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/sqlite_store_backend.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_data.h"
#include "game/game_identity.h"
#include "game/home/achivement.h"
#include "game/home/game_controller.h"
#include "game/home/shop_controller.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/run/lose_controller.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"
#include "game/scenes/game_build_list.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;

TEST(StoredKeys, KeepTheTextSavesWereWrittenWith) {
    // Every key of a save in the field, as it is written there.
    const std::set<std::string_view> fixed = {"coin",
                                              "vibrate",
                                              "sound",
                                              "music",
                                              "rate",
                                              "ballcolor",
                                              "songbg",
                                              "level",
                                              "speedball",
                                              "reptime",
                                              "revive",
                                              "playtime",
                                              "allstar",
                                              "oneball",
                                              "oneroad",
                                              "_FirstTime",
                                              "BallChoseId",
                                              "RoadChoseId",
                                              "MY_REWARD_KEY",
                                              "LastDayPlay",
                                              "countInDay",
                                              "firstCheckDay",
                                              "hitsound",
                                              "colorsymbols",
                                              "DailyRewardLastDate",
                                              "DailyRewardLastDay"};
    const std::set<std::string_view> prefixes = {"Star",        "HighScore", "BestPercent",
                                                 "PlayBtnType", "ball",      "road"};
    std::set<std::string_view> tableFixed;
    std::set<std::string_view> tablePrefixes;
    for (const stored_keys::Entry& e : stored_keys::kTable)
        (e.indexed ? tablePrefixes : tableFixed).insert(e.key);
    EXPECT_EQ(tableFixed, fixed);
    EXPECT_EQ(tablePrefixes, prefixes);
    EXPECT_EQ(std::string_view(stored_keys::kClaimedSuffix), "claimed");
    EXPECT_EQ(stored_keys::Find("ballcolor")->value, stored_keys::Value::String);
    EXPECT_EQ(stored_keys::Find("LastDayPlay")->value, stored_keys::Value::String);
}

TEST(StoredKeys, IndexedKeysReadAsPrefixAndDecimal) {
    struct Case {
        stored_keys::IndexedKey key;
        std::string_view text;
    };
    const Case cases[] = {
        {stored_keys::Star(0), "Star0"},
        {stored_keys::HighScore(12), "HighScore12"},
        {stored_keys::BestPercent(6), "BestPercent6"},
        {stored_keys::PlayBtnType(2147483647), "PlayBtnType2147483647"},
        {stored_keys::BallOwned(-1), "ball-1"},
        {stored_keys::RoadOwned(-2147483647 - 1), "road-2147483648"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key.view(), c.text);
    static_assert(stored_keys::Star(3).view() == "Star3", "built at compile time too");
    EXPECT_EQ(stored_keys::AchievementClaimed("Replay5"), "Replay5claimed");
}

TEST(StoredKeys, FindTellsTheGameKeysFromOtherText) {
    struct Case {
        std::string_view key;
        bool known;
    };
    const Case cases[] = {
        {"coin", true},         {"Star3", true},       {"ball12", true},
        {"road0", true},        {"ballcolor", true},   {"DailyRewardLastDay", true},
        {"Star", false},        {"Stars", false},      {"ball1x", false},
        {"Coin", false},        {"threeStars", false}, {"", false},
        {"HighScore-1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(stored_keys::IsGameKey(c.key), c.known) << c.key;
}

// The game from its boot scene, with its save in a file of this process.
class GameSave : public ::testing::Test {
  protected:
    GameSave() {
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        dir_ = fs::temp_directory_path() / ("chroma-keys-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::WorldOptions options;
        options.saveFile = file();
        options.identity = chroma::GameIdentity();
        world.emplace(options);
    }
    ~GameSave() override {
        world.reset();
        fs::remove_all(dir_);
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
    fs::path file() const { return dir_ / "save.db"; }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += world->options().frameSeconds) {
            if (done()) return true;
            if (autopilot && DragPlayer::instance) autopilot->Drive(*world, *DragPlayer::instance);
            world->Step();
        }
        return done();
    }
    SceneObject* Find(const std::string& path) { return world->activeScene().Find(path); }
    void Tap(SceneObject* o, const std::string& what) {
        ASSERT_NE(o, nullptr) << what;
        world->Service<engine::EventSystem>().TapCenterOf(
            *o->GetComponent<engine::RectTransform>());
    }
    void Tap(const std::string& path) { Tap(Find(path), path); }
    bool InScene(const char* name) { return world->activeScene().name() == name; }
    bool Shown(const engine::Ref<SceneObject>& o) { return o && o->activeInHierarchy(); }

    std::optional<engine::World> world;
    std::optional<ChartAutopilot> autopilot;

  private:
    fs::path dir_;
};

TEST_F(GameSave, HoldsEveryKeyOfTheTableAndNoOther) {
    GameBuildList::Register(*world);
    ASSERT_TRUE(world->LoadSceneNow("Boot"));
    ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 2.f));
    world->RunFor(1.2f);
    ASSERT_TRUE(GameController::Instance);
    GameData::CoinData(2000);

    // The settings beside the three of the first launch.
    Tap("HomeCanvas/Bar/Setting");
    world->RunFor(0.4f);
    Tap("HomeCanvas/SettingPanel/Window/Symbols");
    Tap("HomeCanvas/SettingPanel/Window/Hit notes");
    Tap("HomeCanvas/SettingPanel/Window/Close");
    world->RunFor(0.4f);

    // The daily prize.
    Tap("HomeCanvas/Bar/Daily");
    Tap("DailyRewardCanvas/Backdrop/Window/Claim");
    world->RunFor(0.5f);
    Tap("DailyRewardCanvas/Backdrop/Window/Close");
    world->RunFor(0.5f);

    // A ball and a road from the shop.
    Tap("HomeCanvas/Bar/Shop");
    world->RunFor(0.4f);
    ASSERT_TRUE(ShopController::instance) << "the shop did not open";
    ShopController& shop = *ShopController::instance;
    Tap(shop.listBallBtn.at(1).Get(), "ball 1");
    Tap("HomeCanvas/ShopPanel/Window/BuyBall");
    Tap("HomeCanvas/ShopPanel/Window/RoadTab");
    world->RunFor(0.4f);
    Tap(shop.listRoadBtn.at(1).Get(), "road 1");
    Tap("HomeCanvas/ShopPanel/Window/BuyRoad");
    Tap("HomeCanvas/ShopPanel/Window/Close");
    world->RunFor(0.4f);

    // A prize that the purchases reached.
    Tap("HomeCanvas/Bar/Achieve");
    world->RunFor(0.4f);
    for (Achivement* row : world->FindObjectsOfType<Achivement>()) row->OnClaimClick();
    Tap("HomeCanvas/AchievePanel/Window/Close");
    world->RunFor(0.4f);

    // The second song bought with coins, then the first one played.
    Tap("HomeCanvas/Songs/Viewport/Content/Song1/Play");
    world->RunFor(0.5f);
    ASSERT_TRUE(InScene("Home"));
    Tap("HomeCanvas/Songs/Viewport/Content/Song0/Play");
    ASSERT_TRUE(RunUntil([&] { return InScene("1"); }, 2.f));
    world->RunFor(0.5f);
    ASSERT_TRUE(InGameUI::instance && DragPlayer::instance);

    // A star, then a hand that lets go: the first failure is continued...
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    ASSERT_TRUE(chart) << error;
    Tap(InGameUI::instance->firstTapBtn.Get(), "first tap");
    autopilot.emplace(*chart);
    ASSERT_TRUE(RunUntil([&] { return DragPlayer::instance->starInThisLvl >= 1; }, 60.f));
    autopilot->Release(*world);
    autopilot.reset();
    ASSERT_TRUE(RunUntil([&] { return Shown(InGameUI::instance->countdownPanel); }, 60.f));
    InGameUI::instance->ContinueOnClick();
    world->RunFor(0.5f);
    // ... and the second one loses; the lose screen replays.
    Tap(InGameUI::instance->firstTapBtn.Get(), "first tap after the continue");
    ASSERT_TRUE(RunUntil([&] { return Shown(InGameUI::instance->losePanel); }, 60.f));
    world->RunFor(1.f);
    LoseController* lose = InGameUI::instance->losePanel->GetComponent<LoseController>();
    ASSERT_NE(lose, nullptr);
    lose->Replay();
    world->RunFor(1.f);

    // The achievements' own keys are data: the rows of the home scene name them.
    std::set<std::string> achievementKeys;
    world->LoadSceneNow("Home");
    world->RunFor(0.5f);
    for (Achivement* row : world->FindObjectsOfType<Achivement>(true)) {
        achievementKeys.insert(row->ID);
        achievementKeys.insert(stored_keys::AchievementClaimed(row->ID));
    }
    world.reset();

    std::vector<engine::StoreRow> rows;
    ASSERT_TRUE(
        engine::SqliteStoreBackend::Open(file(), chroma::GameIdentity().sqliteApplicationId, rows));
    std::set<std::string_view> written;
    for (const engine::StoreRow& row : rows) {
        const stored_keys::Entry* entry = stored_keys::Find(row.key);
        if (entry) written.insert(entry->key);
        EXPECT_TRUE(entry || achievementKeys.contains(row.key))
            << "the save holds \"" << row.key << "\", which the table does not know";
        if (entry) {
            EXPECT_EQ(std::holds_alternative<std::string>(row.value),
                      entry->value == stored_keys::Value::String)
                << row.key;
        }
    }
    bool claimed = false;
    for (const engine::StoreRow& row : rows)
        claimed = claimed || row.key.ends_with(stored_keys::kClaimedSuffix);
    EXPECT_TRUE(claimed) << "no prize was claimed";
    for (const stored_keys::Entry& e : stored_keys::kTable) {
        if (!e.writtenBy) continue;
        EXPECT_TRUE(written.contains(e.key))
            << "no \"" << e.key << "\" in the save (written by " << e.writtenBy << ")";
    }
}

}  // namespace
