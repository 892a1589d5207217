// The skin shop, played through a small home scene: the run manager, the
// player data, the sound manager, the home screen controller with its coin
// text, and the shop with both tabs' item buttons and buy/select buttons wired
// the way the designer wires them. Taps go through the event system.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ad_test_setup.h"
#include "../ui_probe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/placement_advertisement.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/home/button_shop.h"
#include "game/home/buy_btn.h"
#include "game/home/game_controller.h"
#include "game/home/item_shop_so.h"
#include "game/home/shop_controller.h"
#include "game/run/game_manager.h"

namespace {

using UiProbe::Box;

using BuyType = ButtonShop::BuyType;
using BuyTypeBtn = BuyBtn::BuyTypeBtn;

// 22050 zero samples at 22050 a second: one second of silence, built in memory so that no sound
// file is needed.
engine::AudioClipPtr SilentClip() {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 22050;
    clip->samples.assign(22050, 0.f);
    return clip;
}

// What a test may vary before the home scene is built. Tests set fields by name, and C++ wants
// those names in the order of declaration, so reordering the fields breaks tests that set several,
// such as ads with adFill.
struct Design {
    // Ball 0..5 and road 0..3 as offered; item 0 is owned whatever it says.
    std::vector<BuyType> balls{BuyType::coin, BuyType::coin,       BuyType::watchVideo,
                               BuyType::coin, BuyType::watchVideo, BuyType::coin};
    // The tests rely on these positions: ball 1 and road 1 go for coins, ball 2, ball 4 and road 2
    // for a video.
    std::vector<BuyType> roads{BuyType::coin, BuyType::coin, BuyType::watchVideo, BuyType::coin};
    // The prices the assets show (the charge is the shop's own).
    int ballShownPrice = 999;
    // Both shown prices differ from what is charged, 350 for a ball and 200 for a road, so a test
    // can tell which of the two was used.
    int roadShownPrice = 5;
    // Writes a player's earlier progress into the store. It runs once, before the first load, and
    // not again when a test reopens the scene.
    std::function<void(engine::Store&)> saved{};
    // Switches on two things that belong together: the quick ads set up in the constructor and the
    // two ad components in the scene.
    bool ads = false;
    int adFill = 100;
};

// Handles to one tab's widgets, filled by BuildTab. They belong to the scene as last loaded, so a
// test must fetch them again through Tab after Open.
struct TabParts {
    std::vector<engine::Ref<ButtonShop>> items;
    engine::Ref<BuyBtn> buy;
    engine::Ref<engine::Text> caption;
    engine::Ref<engine::Image> videoMark;
    engine::Ref<engine::SceneObject> underline;
    engine::Ref<engine::SceneObject> select;
};

// Owns the world and the home scene for one test, and offers taps and lookups by tab and item
// number. Build and BuildTab do the wiring, and Open can run them again over the same store to
// play a return to the shop.
class ShopHome {
  public:
    explicit ShopHome(Design d) : design(std::move(d)) {
        world.AddSceneToBuild("Boot", [](engine::Scene&) {});
        // The builder captures this and runs at every load of "Home", so the fixture must stay
        // where it was constructed.
        world.AddSceneToBuild("Home", [this](engine::Scene& s) { Build(s); });
        if (design.ads) ad_test::AddQuickAds(design.adFill);
        // The store is filled before Open, so the scene's components find the saved values when
        // they start.
        if (design.saved) design.saved(world.store());
        Open();
    }

    // Loads the home scene (again) and lets its first frames run.
    void Open() {
        // BuildTab appends to the item lists. Without this reset a second Open would leave twelve
        // ball entries, and items.at(1) would still mean the button of the old scene.
        ball = {};
        road = {};
        world.LoadSceneNow("Home");
        world.RunFor(0.3f);
    }

    TabParts& Tab(bool isRoad) { return isRoad ? road : ball; }
    // The bounds-checked at makes a wrong item number throw instead of reading past the list.
    void TapItem(bool isRoad, int i) { TapOn(Tab(isRoad).items.at(size_t(i))->gameObject()); }
    void TapBuy(bool isRoad) { TapOn(Tab(isRoad).buy->gameObject()); }
    void TapOn(engine::SceneObject& o) {
        // The tap is aimed at the centre of the object's rectangle, so the object needs a
        // RectTransform. The step after it runs one frame before the test looks at the result.
        world.Service<engine::EventSystem>().TapCenterOf(*o.GetComponent<engine::RectTransform>());
        world.Step();
    }
    // A missing object counts as not shown, so a test that expects something hidden also passes
    // when it isn't there at all.
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
    static bool Shown(engine::Component* c) { return c && c->gameObject().activeSelf(); }
    // The items of a tab whose border shows.
    std::vector<int> Bordered(bool isRoad) {
        // Filled in rising order, so comparing with a list of one number checks both that this
        // item has its border and that no other item has one.
        std::vector<int> out;
        for (size_t i = 0; i < Tab(isRoad).items.size(); ++i)
            if (Shown(Tab(isRoad).items[i]->BoderChose)) out.push_back(int(i));
        return out;
    }
    bool OwnedMark(bool isRoad, int i) { return Shown(Tab(isRoad).items.at(size_t(i))->boughtImg); }
    // The tests take 0 as "nothing stored". A bought item is kept under its tab's name and number
    // with the number as the value, such as 3 under "ball3".
    int Stored(const std::string& key) { return world.store().GetInt(key); }

    // Members are built in this order and destroyed in reverse. The log comes first so that it
    // captures the world's whole life, the design outlives the builder that reads it, and the
    // references below go before the world does.
    engine::LogCapture log;
    Design design;
    engine::World world;
    ad_test::FreshVideoCount videoCount;
    // Build assigns this and the references below at every load, so after Open they point into the
    // new scene.
    engine::Ref<GameManager> manager;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::AudioSource> effects;
    engine::Ref<ShopController> shop;
    engine::Ref<engine::RectTransform> strip;
    TabParts ball;
    TabParts road;

  private:
    void BuildTab(ShopController& s, engine::SceneObject& panel, engine::SceneObject& row,
                  bool isRoad) {
        TabParts& tab = Tab(isRoad);
        const std::vector<BuyType>& offers = isRoad ? design.roads : design.balls;
        // References to the shop's own lists. Buttons and assets are added in the same pass, so
        // one index means the same item in both.
        auto& buttons = isRoad ? s.listRoadBtn : s.listBallBtn;
        auto& assets = isRoad ? s.listRoadSO : s.listBallSO;
        for (size_t i = 0; i < offers.size(); ++i) {
            // Centres lie 180 apart and boxes are 150 wide, which leaves gaps of 30: item 0 is at
            // -450 and item 5 at 450. A tap on one centre can't hit a neighbour.
            engine::SceneObject& o = Box(row, (isRoad ? "Road" : "Ball") + std::to_string(i),
                                         {-450.f + 180.f * float(i), 0.f}, {150, 150});
            o.AddComponent<engine::Image>();
            o.AddComponent<engine::Button>();
            ButtonShop& item = o.AddComponent<ButtonShop>();
            item.itemImg = o.GetComponent<engine::Image>();
            item.BoderChose = &Box(o, "Border", {0, 0}, {160, 160});
            // Border and owned mark start hidden, so when a test sees one, the shop's code has
            // switched it on.
            item.BoderChose->SetActive(false);
            item.boughtImg = &Box(o, "Bought", {50, 50}, {30, 30});
            item.boughtImg->SetActive(false);
            item.buyType = offers[i];
            buttons.emplace_back(&o);
            auto asset = std::make_shared<ItemShopSO>();
            asset->idItem = int(i);
            asset->price = isRoad ? design.roadShownPrice : design.ballShownPrice;
            asset->itemImg.shape = engine::ImageShape::Circle;
            // The red part grows with the number, 0 for item 0 and 0.3 for item 3, so a button
            // that was given another item's picture fails the comparison.
            asset->itemImg.color = {0.1f * float(i), 0.4f, 0.8f, 1.f};
            assets.push_back(asset);
            tab.items.emplace_back(&item);
        }
        // The two buttons sit at different heights, the ball's from -560 to -440 and the road's
        // from -760 to -640, so a tap meant for one can't land on the other.
        engine::SceneObject& select = Box(panel, isRoad ? "SelectRoad" : "SelectBall",
                                          {0, isRoad ? -700.f : -500.f}, {400, 120});
        select.AddComponent<engine::Image>();
        BuyBtn& buy = select.AddComponent<BuyBtn>();
        // The listener holds a checked reference, so a click after the button component is gone
        // does nothing. The tab is fixed here, at wiring time, and decides which of the two
        // handlers runs.
        select.AddComponent<engine::Button>().onClick.AddListener(
            [b = engine::Ref<BuyBtn>(buy), isRoad] {
                if (!b) return;
                isRoad ? b->OnRoadBuyClick() : b->OnBallBuyClick();
            });
        engine::Text& caption =
            Box(select, "Caption", {0, 0}, {300, 60}).AddComponent<engine::Text>();
        engine::Image& video =
            Box(select, "VideoMark", {150, 0}, {60, 60}).AddComponent<engine::Image>();
        // The mark covers x from 120 to 180 on a button that reaches to 200. As it takes no
        // raycasts, a tap there is left to the button.
        video.raycastTarget = false;
        (isRoad ? s.buySelectBtnRoad : s.buySelectBtnBall) = &buy;
        (isRoad ? s.selectRoadBtn : s.selectBallBtn) = &select;
        (isRoad ? s.PriceTextRoad : s.PriceText) = &caption;
        (isRoad ? s.watchVidRoad : s.watchVid) = &video;
        engine::SceneObject& underline = Box(panel, isRoad ? "UnderRoad" : "UnderBall",
                                             {isRoad ? 200.f : -200.f, 800.f}, {200, 10});
        // The scene starts with the ball tab's line on and the road's off, the state in which the
        // shop opens.
        underline.SetActive(!isRoad);
        (isRoad ? s.underLineRoad : s.underLineBall) = &underline;
        tab.buy = &buy;
        tab.caption = &caption;
        tab.videoMark = &video;
        tab.underline = &underline;
        tab.select = &select;
    }

    // Runs at each load of "Home" and leaves nothing from the scene before: every reference the
    // tests use is assigned here or in BuildTab.
    void Build(engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("GameData").AddComponent<GameData>();
        engine::SceneObject& soundObject = scene.CreateObject("SoundManager");
        SoundManager& sound = soundObject.AddComponent<SoundManager>();
        auto& source = soundObject.CreateChild("Effects").AddComponent<engine::AudioSource>();
        // Nothing should play by itself, as the tests count the one-shots of this source.
        source.playOnAwake = false;
        sound.sound = &source;
        effects = &source;
        // Silence is enough, since the tests check how many sounds were played and not which.
        for (int i = 0; i < 8; ++i) sound.listSound.push_back(SilentClip());
        if (design.ads) {
            scene.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
            scene.CreateObject("Placement").AddComponent<VariRivove::Ads::PlacementAdvertisement>();
        }

        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
        canvas.AddComponent<engine::RectTransform>();
        engine::SceneObject& homeObject = Box(canvas, "Home", {0, 0}, {1080, 1920});
        GameController& home = homeObject.AddComponent<GameController>();
        home.totalCoinTxt =
            &Box(homeObject, "Coins", {400, 900}, {200, 60}).AddComponent<engine::Text>();
        coinText = home.totalCoinTxt;

        engine::SceneObject& panel = Box(canvas, "Shop", {0, 0}, {1080, 1920});
        ShopController& s = panel.AddComponent<ShopController>();
        shop = &s;
        // The holder is 2450 wide. Half of that, 1225, is how far left the tab test expects it to
        // slide for the roads.
        engine::SceneObject& holder = Box(panel, "PanelHolder", {0, 0}, {2450, 800});
        s.panelHolder = &holder;
        strip = holder.GetComponent<engine::RectTransform>();
        // Both rows hang in the holder and move with it, while the buy buttons hang in the panel
        // and stay put. The rows don't overlap, with the balls from 120 to 280 and the roads from
        // -180 to -20, so road items can be tapped before the tab is switched.
        BuildTab(s, panel, Box(holder, "BallRow", {0, 200}, {1000, 160}), false);
        BuildTab(s, panel, Box(holder, "RoadRow", {0, -100}, {1000, 160}), true);
    }
};

// The store is empty here, so item 0 has to come out owned and chosen without any saved key.
TEST(ShopFreshInstall, ItemZeroOfEachTabIsOwnedAndChosenAndBothButtonsReadSelected) {
    ShopHome home(Design{});
    for (bool isRoad : {false, true}) {
        SCOPED_TRACE(isRoad ? "road" : "ball");
        TabParts& tab = home.Tab(isRoad);
        EXPECT_EQ(home.Bordered(isRoad), std::vector<int>{0});
        for (size_t i = 0; i < tab.items.size(); ++i) {
            EXPECT_EQ(home.OwnedMark(isRoad, int(i)), i == 0) << "item " << i;
            EXPECT_EQ(tab.items[i]->_itemId, int(i));
            // Each button must show the picture of the asset at its own index, which catches lists
            // that have got out of step.
            EXPECT_EQ(tab.items[i]->itemImg->sprite,
                      (isRoad ? home.shop->listRoadSO : home.shop->listBallSO)[i]->itemImg);
        }
        EXPECT_EQ(tab.caption->text, "Selected");
        EXPECT_TRUE(ShopHome::Shown(tab.caption.Get()));
        EXPECT_FALSE(ShopHome::Shown(tab.videoMark.Get()));
        EXPECT_EQ(tab.buy->buyTypeBtn, BuyTypeBtn::none);
    }
    // The ball tab is shown first.
    EXPECT_TRUE(ShopHome::Shown(home.ball.select));
    EXPECT_FALSE(ShopHome::Shown(home.road.select));
}

TEST(ShopItemTap, AnOwnedItemIsChosenAtOnceAnUnownedOneIsOnlyPreviewed) {
    struct Case {
        const char* what;
        bool isRoad;
        int item;
        bool owned;
        const char* caption;  // nullptr: the caption is hidden
        bool videoMark;
        BuyTypeBtn buy;
    };
    // Ball 3 and road 3 are offered for coins in the design, yet must read "Selected" once saved
    // as owned: ownership goes before the offer.
    const Case cases[] = {
        {"owned ball", false, 3, true, "Selected", false, BuyTypeBtn::none},
        {"ball for coins", false, 1, false, "999", false, BuyTypeBtn::coin},
        {"ball for a video", false, 2, false, nullptr, true, BuyTypeBtn::watchVideo},
        {"owned road", true, 3, true, "Selected", false, BuyTypeBtn::none},
        {"road for coins", true, 1, false, "5", false, BuyTypeBtn::coin},
        {"road for a video", true, 2, false, nullptr, true, BuyTypeBtn::watchVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopHome home(Design{.saved = [](engine::Store& s) {
            s.SetInt("ball3", 3);
            s.SetInt("road3", 3);
        }});
        const std::string chosenKey = c.isRoad ? "RoadChoseId" : "BallChoseId";
        TabParts& tab = home.Tab(c.isRoad);
        // Taken just before the tap, so sounds from the scene's start don't count.
        const int oneShotsBefore = home.effects->oneShotCount();
        home.TapItem(c.isRoad, c.item);

        EXPECT_EQ(home.Bordered(c.isRoad), std::vector<int>{c.item});
        EXPECT_EQ(home.Bordered(!c.isRoad), std::vector<int>{0}) << "the other tab is left alone";
        EXPECT_EQ(home.effects->oneShotCount(), oneShotsBefore + 1);
        // The shop's current number follows every tap, preview or not. The stored choice and the
        // run manager's number, checked below, move only for an owned item.
        EXPECT_EQ(c.isRoad ? home.shop->_idRoad : home.shop->_idBall, c.item);
        EXPECT_EQ(ShopHome::Shown(tab.caption.Get()), c.caption != nullptr);
        if (c.caption) {
            EXPECT_EQ(tab.caption->text, c.caption);
        }
        EXPECT_EQ(ShopHome::Shown(tab.videoMark.Get()), c.videoMark);
        EXPECT_EQ(tab.buy->buyTypeBtn, c.buy);
        EXPECT_EQ(home.Stored(chosenKey), c.owned ? c.item : 0);
        EXPECT_EQ(c.isRoad ? home.manager->roadId : home.manager->ballId, c.owned ? c.item : 0);

        // Leaving the shop and coming back: the stored choice is what shows.
        home.Open();
        // A preview is not kept: after ball 1 was merely looked at, the reopened shop shows item 0
        // again.
        EXPECT_EQ(home.Bordered(c.isRoad), std::vector<int>{c.owned ? c.item : 0});
        EXPECT_EQ(home.Tab(c.isRoad).buy->buyTypeBtn, BuyTypeBtn::none);
    }
}

TEST(ShopPurchase, TheFixedPriceIsChargedWhateverTheAssetShowsAndOneCoinShortDoesNothing) {
    struct Case {
        bool isRoad;
        int coins;
        bool buys;
        // Expected in a single case, a ball with 349 coins. The cases with 99 coins and the road
        // with 199 must leave the log without the message.
        bool logsShortOfMoney;
    };
    // The cases sit on the edges of the price: 350 coins buy a ball and leave 0, 349 buy nothing,
    // and 200 against 199 does the same for a road.
    const Case cases[] = {
        {false, 350, true, false}, {false, 1000, true, false}, {false, 349, false, true},
        {false, 99, false, false}, {true, 200, true, false},   {true, 199, false, false},
        {true, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.isRoad ? "road, " : "ball, ") + std::to_string(c.coins) +
                     " coins");
        // The lambda runs inside the constructor, while c is still alive, so capturing by
        // reference is enough.
        ShopHome home(
            Design{.saved = [&](engine::Store& s) { s.SetInt(GameData::kCoinKey, c.coins); }});
        const int price = c.isRoad ? 200 : 350;
        const std::string prefix = c.isRoad ? "road" : "ball";
        TabParts& tab = home.Tab(c.isRoad);
        // The road tab's buy button shows only on the road tab.
        if (c.isRoad) home.shop->OnRoadClick();
        home.TapItem(c.isRoad, 1);
        // Stops the test if the tap didn't show the asset's price, as the purchase below would
        // then prove nothing about the fixed charge.
        ASSERT_EQ(tab.caption->text, c.isRoad ? "5" : "999");
        home.TapBuy(c.isRoad);

        // With 1000 coins a ball leaves 650, although its caption said 999.
        EXPECT_EQ(GameData::CoinData(), c.buys ? c.coins - price : c.coins);
        EXPECT_EQ(home.Stored(prefix + "1"), c.buys ? 1 : 0);
        EXPECT_EQ(home.OwnedMark(c.isRoad, 1), c.buys);
        EXPECT_EQ(home.Stored(c.isRoad ? "RoadChoseId" : "BallChoseId"), c.buys ? 1 : 0);
        // Each tab has its own "bought one" value. Buying in one must leave the other at 0, as the
        // next line checks.
        EXPECT_EQ(c.isRoad ? GameData::BuyOneRoadData() : GameData::BuyOneBallData(),
                  c.buys ? 1 : 0);
        EXPECT_EQ(c.isRoad ? GameData::BuyOneBallData() : GameData::BuyOneRoadData(), 0);
        EXPECT_EQ(home.log.Contains("Not enough money!"), c.logsShortOfMoney);
        if (c.buys) {
            // The coin text of the home screen has to change at once, without a reload of the
            // scene.
            EXPECT_EQ(home.coinText->text, std::to_string(c.coins - price));
            EXPECT_EQ(tab.caption->text, "Selected");
            EXPECT_EQ(tab.buy->buyTypeBtn, BuyTypeBtn::none);
            EXPECT_EQ(home.Bordered(c.isRoad), std::vector<int>{1});
            EXPECT_EQ(c.isRoad ? home.manager->roadId : home.manager->ballId, 1);
            // A second tap only confirms the choice.
            home.TapBuy(c.isRoad);
            // The balance is the same as after the first tap, so the item isn't charged twice.
            EXPECT_EQ(GameData::CoinData(), c.coins - price);
        } else {
            EXPECT_EQ(tab.buy->buyTypeBtn, BuyTypeBtn::coin);
            EXPECT_EQ(home.Bordered(c.isRoad), std::vector<int>{1}) << "the preview stays";
        }
    }
}

// The reward must go to ball 4, which was current when the video began, and not to ball 1, current
// when it ends. The second tap calls Click on the button itself, so it lands even if the event
// system would hold back a tap during a video.
TEST(ShopPurchase, AWatchedVideoPaysForTheItemItWasStartedFor) {
    ShopHome home(Design{.ads = true});
    home.TapItem(false, 4);
    home.TapBuy(false);
    // Another item tapped before the reward comes in (the tap that a closing
    // video lets through).
    home.ball.items[1]->gameObject().GetComponent<engine::Button>()->Click();
    // Time for the quick ad to run and for its reward to arrive.
    home.world.RunFor(2.5f);

    EXPECT_EQ(home.Stored("ball4"), 4);
    EXPECT_EQ(home.Stored("ball1"), 0);
    EXPECT_EQ(home.Stored("BallChoseId"), 4);
    EXPECT_TRUE(home.OwnedMark(false, 4));
    // The border had moved to ball 1 with the late tap, and the reward brings it back to ball 4.
    EXPECT_EQ(home.Bordered(false), std::vector<int>{4});
    EXPECT_EQ(GameData::BuyOneBallData(), 1);
    EXPECT_EQ(home.manager->ballId, 4);
    EXPECT_TRUE(home.log.Contains("watch video to have item ^^"));
}

// The ad components are present but the fill is 0, so this covers a request that brings no video,
// not a scene without ads. The road tab is opened first because its buy button can't be tapped
// otherwise.
TEST(ShopPurchase, WithNoVideoTheItemStaysUnownedAndTheChoiceStays) {
    ShopHome home(Design{.ads = true, .adFill = 0});
    home.shop->OnRoadClick();
    home.TapItem(true, 2);
    home.TapBuy(true);
    // As long as the wait in the rewarded case, so a reward that came late would still be noticed.
    home.world.RunFor(2.5f);
    EXPECT_EQ(home.Stored("road2"), 0);
    EXPECT_EQ(home.Stored("RoadChoseId"), 0);
    EXPECT_FALSE(home.OwnedMark(true, 2));
    EXPECT_EQ(GameData::BuyOneRoadData(), 0);
}

TEST(ShopTabs, TheStripSlidesToTheRoadTabAndBack) {
    ShopHome home(Design{});
    home.shop->OnRoadClick();
    // The slide must be over by now: the position is compared with its end value, not with a
    // range.
    home.world.RunFor(0.35f);
    EXPECT_FLOAT_EQ(home.strip->anchoredPosition().x, -1225.f);
    EXPECT_FLOAT_EQ(home.strip->anchoredPosition().y, 0.f);
    EXPECT_TRUE(ShopHome::Shown(home.road.underline));
    EXPECT_FALSE(ShopHome::Shown(home.ball.underline));
    EXPECT_TRUE(ShopHome::Shown(home.road.select));
    EXPECT_FALSE(ShopHome::Shown(home.ball.select));

    // Turned round half way: the strip ends where the last tap sent it.
    home.shop->OnBallClick();
    // Shorter than the 0.35 seconds given to a full slide, so the next click comes while the strip
    // may still be moving. An earlier slide left running would pull the strip away from 0 at the
    // end.
    home.world.RunFor(0.1f);
    home.shop->OnRoadClick();
    home.world.RunFor(0.1f);
    home.shop->OnBallClick();
    home.world.RunFor(0.35f);
    EXPECT_FLOAT_EQ(home.strip->anchoredPosition().x, 0.f);
    EXPECT_TRUE(ShopHome::Shown(home.ball.underline));
    EXPECT_TRUE(ShopHome::Shown(home.ball.select));
    EXPECT_FALSE(ShopHome::Shown(home.road.select));
}

// The design has six balls, 0 to 5, so a stored 12 points past the row. The shop must fall back to
// item 0 instead of using it as an index.
TEST(ShopStart, AStoredChoiceFromALongerRowShowsTheFirstItemAndSaysWhy) {
    ShopHome home(Design{.saved = [](engine::Store& s) { s.SetInt("BallChoseId", 12); }});
    EXPECT_EQ(home.Bordered(false), std::vector<int>{0});
    // The error gives both the key and the value it held, so that the bad save can be found from
    // the log.
    EXPECT_TRUE(home.log.Contains("BallChoseId holds 12", engine::LogLevel::Error));
}

}  // namespace
