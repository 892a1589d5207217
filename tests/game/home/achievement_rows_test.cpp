// Achievements: rows that follow the player's counters, the badge that counts
// the prizes waiting, and claims. A small home scene holds what the rows
// need (the home controller's coin text and coin flight, the manager and its
// badge) and one row per entry of the fixture's table; the song list's part,
// the recount 0.1 s after the first frame, is played by the test. One test
// goes through the real home scene, where the song list recounts AllStar.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui_probe.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_controller.h"
#include "game/run/coin_manager.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_templates.h"

namespace {

using engine::SceneObject;
using Type = Achivement::AchiveType;

struct RowDesign {
    std::string id;
    Type type;
    int goal;
    int bonus;
};

engine::Text& Label(SceneObject& parent, const char* name) {
    return UiProbe::Box(parent, name).AddComponent<engine::Text>();
}

class Achievements : public ::testing::Test {
  protected:
    void SetUp() override {
        world.AddSceneToBuild("Home", [this](engine::Scene& scene) { Build(scene); });
    }

    void Build(engine::Scene& scene) {
        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        SceneObject& homeObject = scene.CreateObject("Home");
        GameController& home = homeObject.AddComponent<GameController>();
        AchivementManager& manager = homeObject.AddComponent<AchivementManager>();
        home.totalCoinTxt = &Label(canvas, "Coins");
        SceneObject& flights = UiProbe::Box(canvas, "Flights");
        CoinManager& coins = flights.AddComponent<CoinManager>();
        coins.animatedCoinPrefab = RunTemplates::MakeFlyingCoin();
        coins.target = &home.totalCoinTxt->gameObject();
        coins.maxCoins = 20;
        home.coinManagerH = &coins;

        SceneObject& badge = canvas.CreateChild("Noti");
        manager.noti = &badge;
        manager.notiNumberText = &Label(badge, "Number");
        badge.SetActive(false);

        for (const RowDesign& d : rows) {
            SceneObject& o = canvas.CreateChild(d.id);
            Achivement& row = o.AddComponent<Achivement>();
            row.ID = d.id;
            row.typeAchive = d.type;
            row.goal = d.goal;
            row.coinBonusAmount = d.bonus;
            row.description = "goal " + d.id;
            row.DescriptionText = &Label(o, "Description");
            row.progress = &Label(o, "Progress");
            row.bonusCoin = &Label(o, "Bonus");
            SceneObject& holder = o.CreateChild("ClaimHolder");
            SceneObject& claim = UiProbe::Box(holder, "Claim");
            claim.AddComponent<engine::Image>();
            engine::Button& button = claim.AddComponent<engine::Button>();
            button.interactable = false;
            button.onClick.AddListener([r = engine::Ref<Achivement>(&row)] {
                if (r) r->OnClaimClick();
            });
            row.claim = &button;
            row.claimHolder = &holder;
            row.coinStartPos = &claim;
            SceneObject& tick = o.CreateChild("Tick");
            tick.SetActive(false);
            row.Tick = &tick;
            manager._achivementObj.emplace_back(&o);
        }
    }

    // A home start: the scene loads, and 0.1 s after its first frame the song
    // list starts the recount, which takes 0.3 s.
    void StartHome() {
        if (world.activeScene().name() == "Home")
            world.LoadScene("Home");
        else
            world.LoadSceneNow("Home");
        world.Step();
        world.Step();
        world.RunFor(0.1f);
        manager().CheckActiveAchieve();
        world.RunFor(0.35f);
    }
    void Recount() {
        manager().CheckActiveAchieve();
        world.RunFor(0.35f);
    }

    AchivementManager& manager() { return *AchivementManager::Instance; }
    Achivement& Row(const std::string& id) {
        return *world.activeScene().Find("Canvas/" + id)->GetComponent<Achivement>();
    }
    bool Claimable(const std::string& id) { return Row(id).claim->interactable; }
    int Flying() {
        CoinManager& coins = *GameController::Instance->coinManagerH;
        return coins.maxCoins - int(coins.coinsQueue.size());
    }

    std::vector<RowDesign> rows;
    engine::World world;
};

TEST_F(Achievements, EachCounterReachesItsGoal) {
    struct Case {
        Type type;
        std::function<void(int)> set;
    };
    const Case cases[] = {
        {Type::Score, [](int v) { GameData::CoinData(v); }},
        {Type::Replay, [](int v) { GameData::ReplayTimes(v); }},
        {Type::Revive, [](int v) { GameData::ReviveTimes(v); }},
        {Type::PlayTime, [](int v) { GameData::PlaySongTimes(v); }},
        {Type::GetAllStar, [](int v) { GameData::AllStar(v); }},
        {Type::BuyABall, [](int v) { GameData::BuyOneBallData(v); }},
        {Type::BuyARoad, [](int v) { GameData::BuyOneRoadData(v); }},
    };
    for (const Case& c : cases)
        rows.push_back({std::string("A") + Achivement::TypeName(c.type), c.type, 3, 10});
    StartHome();

    int waiting = 0;
    for (const Case& c : cases) {
        const std::string id = rows[size_t(c.type)].id;
        SCOPED_TRACE(id);
        c.set(2);
        Recount();
        EXPECT_FALSE(Claimable(id));
        EXPECT_EQ(Row(id).current, 2);
        EXPECT_EQ(world.store().GetInt(id), 0);
        c.set(3);
        manager().notiNumber = 0;
        Recount();
        ++waiting;
        EXPECT_TRUE(Claimable(id));
        EXPECT_TRUE(Row(id).unlocked);
        EXPECT_EQ(Row(id).current, 3);
        EXPECT_EQ(world.store().GetInt(id), 1);
        EXPECT_EQ(manager().notiNumber, waiting) << "each reached goal counts on the badge once";
        // Counters of the other rows are untouched by this one.
        c.set(0);
    }
}

TEST_F(Achievements, AReachedScoreGoalStaysClaimableWhenCoinsAreSpent) {
    rows = {{"Coins500", Type::Score, 500, 100}};
    GameData::CoinData(500);
    StartHome();
    ASSERT_TRUE(Claimable("Coins500"));
    GameData::CoinData(120);
    manager().notiNumber = 0;
    Recount();
    EXPECT_TRUE(Claimable("Coins500"));
    EXPECT_EQ(Row("Coins500").current, 500);
    EXPECT_EQ(manager().notiNumber, 1);
}

TEST_F(Achievements, AClaimPaysOnceFliesTenCoinsAndTicksLater) {
    rows = {{"Ball", Type::BuyABall, 1, 100}, {"Road", Type::BuyARoad, 1, 50}};
    GameData::BuyOneBallData(1);
    GameData::BuyOneRoadData(1);
    GameData::CoinData(20);
    StartHome();
    ASSERT_EQ(manager().notiNumber, 2);
    Achivement& ball = Row("Ball");

    ball.claim->Click();
    EXPECT_EQ(GameData::CoinData(), 120);
    EXPECT_EQ(GameController::Instance->totalCoinTxt->text, "120");
    EXPECT_EQ(Flying(), Achivement::kFlightCoins);
    EXPECT_FALSE(ball.claim->interactable);
    EXPECT_EQ(manager().notiNumber, 1);
    EXPECT_EQ(manager().notiNumberText->text, "1");
    EXPECT_TRUE(manager().noti->activeSelf());
    EXPECT_EQ(world.store().GetInt("Ballclaimed"), 1);
    world.RunFor(0.05f);
    EXPECT_FALSE(ball.Tick->activeSelf()) << "the tick comes 0.1 s after the claim";
    world.RunFor(0.1f);
    EXPECT_TRUE(ball.Tick->activeSelf());
    EXPECT_FALSE(ball.claimHolder->activeSelf());

    // A claim that still reaches the row (a stray call) pays nothing more.
    ball.OnClaimClick();
    EXPECT_EQ(GameData::CoinData(), 120);

    // The last prize waiting hides the badge.
    Row("Road").claim->Click();
    EXPECT_EQ(GameData::CoinData(), 170);
    EXPECT_EQ(manager().notiNumber, 0);
    EXPECT_FALSE(manager().noti->activeSelf());
}

TEST_F(Achievements, AGoalNotReachedCannotBeClaimed) {
    rows = {{"Replay5", Type::Replay, 5, 100}};
    StartHome();
    Row("Replay5").OnClaimClick();
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_EQ(world.store().GetInt("Replay5claimed"), 0);
}

TEST_F(Achievements, AClaimedAchievementShowsItsTickOnLaterStarts) {
    rows = {{"Coins500", Type::Score, 500, 100}, {"Replay5", Type::Replay, 5, 10}};
    GameData::CoinData(500);
    StartHome();
    Row("Coins500").claim->Click();
    world.RunFor(0.2f);
    // Coins spent: the counter is far below the goal now.
    GameData::CoinData(40);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        StartHome();
        Achivement& row = Row("Coins500");
        EXPECT_TRUE(row.Tick->activeSelf());
        EXPECT_FALSE(row.claimHolder->activeSelf());
        EXPECT_FALSE(row.claim->interactable);
        EXPECT_EQ(row.progress->text, "500/500");
        EXPECT_EQ(manager().notiNumber, 0);
        EXPECT_FALSE(manager().noti->activeSelf());
        EXPECT_EQ(Row("Replay5").progress->text, "0/5");
    }
}

TEST_F(Achievements, ARowShownBeforeTheRecountKnowsItWasClaimed) {
    rows = {{"Coins500", Type::Score, 500, 100}};
    GameData::CoinData(500);
    StartHome();
    Row("Coins500").claim->Click();
    world.RunFor(0.2f);
    GameData::CoinData(40);

    // The next start, without the recount: the row alone must not offer the
    // prize again or show the counter that has fallen.
    world.LoadScene("Home");
    world.RunFor(0.1f);
    Achivement& row = Row("Coins500");
    EXPECT_TRUE(row.Tick->activeSelf());
    EXPECT_FALSE(row.claimHolder->activeSelf());
    EXPECT_FALSE(row.claim->interactable);
    EXPECT_EQ(row.progress->text, "500/500");
}

// The real home scene: the song list recounts AllStar from the stored stars
// on every start, and the rows that follow it, from the game's data, answer.
TEST(AchievementsAtHome, AllStarGoalsFollowTheStarsOfTheSongs) {
    engine::World world;
    GameBuildList::Register(world);
    world.store().SetInt("Star0", 3);
    world.store().SetInt("Star1", 2);
    // A stale larger count from an earlier install does not carry over.
    GameData::AllStar(5);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    world.RunFor(0.6f);
    EXPECT_EQ(GameData::AllStar(), 1);

    std::vector<Achivement*> allStar;
    for (Achivement* row : world.FindObjectsOfType<Achivement>(true))
        if (row->typeAchive == Achivement::AchiveType::GetAllStar) allStar.push_back(row);
    ASSERT_GE(allStar.size(), 2u) << "data/achievements has a one-song and a several-song goal";
    int claimable = 0;
    for (Achivement* row : allStar) {
        SCOPED_TRACE(row->ID);
        EXPECT_EQ(row->claim->interactable, row->goal <= 1);
        claimable += row->claim->interactable ? 1 : 0;
    }
    EXPECT_EQ(claimable, 1);
    EXPECT_GE(AchivementManager::Instance->notiNumber, 1);
    EXPECT_TRUE(AchivementManager::Instance->noti->activeSelf());
}

}  // namespace
