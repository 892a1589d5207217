// The shop's items of data/shop/: the rows the home scene is built from, each
// item matching the material the play scene dresses the ball or the road
// with, and the loader's refusals of a broken item file.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/home/item_shop_so.h"
#include "game/ui/game_shapes.h"

namespace {

// The position i in the loaded row is also the number at the end of the material's name: ball 3
// needs "ball3", road 0 needs "RoadMat/Road0". Moving or inserting an item in the index therefore
// means renumbering the materials to match.
TEST(ShopAssets, EveryShippedItemLoadsAndHasTheMaterialItsIndexNames) {
    struct Row {
        const char* row;
        // A lower bound, so a row may grow without a change here.
        size_t atLeast;
        const char* material;
    };
    for (Row r : {Row{"balls", 6, "ball"}, Row{"roads", 4, "RoadMat/Road"}}) {
        SCOPED_TRACE(r.row);
        // Declared before the world so that it captures everything from the world's construction
        // up to the error count at the end of the pass.
        engine::LogCapture log;
        engine::World world;
        const std::vector<ItemShopSO::Listed> items = ItemShopSO::LoadList(r.row);
        ASSERT_GE(items.size(), r.atLeast);
        int videos = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].asset);
            ASSERT_TRUE(items[i].item);
            EXPECT_GE(items[i].item->price, 0);
            // Item 0 may cost nothing, because the shop gives it to the player from the start.
            if (i > 0) {
                EXPECT_GT(items[i].item->price, 0) << "an item for sale shows a price";
            }
            // The comparison adds 1 for an item offered for a video, buy type 1, and 0 for the
            // others.
            videos += items[i].buyType == 1;
            EXPECT_TRUE(engine::Resources::Load<engine::Material>(r.material + std::to_string(i)));
        }
        EXPECT_GT(videos, 0) << "no item to unlock by video";
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

// What the shop shows of a skin is what the run draws: a patterned material
// and its picture carry the same pattern at the same scale, and no two skins
// of a row look alike.
TEST(ShopAssets, EachPictureShowsItsSkinsPatternAndNoTwoSkinsLookAlike) {
    struct Row {
        const char* row;
        const char* material;
    };
    for (Row r : {Row{"balls", "ball"}, Row{"roads", "RoadMat/Road"}}) {
        SCOPED_TRACE(r.row);
        engine::World world;
        const std::vector<ItemShopSO::Listed> items = ItemShopSO::LoadList(r.row);
        std::set<std::string> looks;
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].asset);
            ASSERT_TRUE(items[i].item);
            const engine::MaterialPtr m =
                engine::Resources::Load<engine::Material>(r.material + std::to_string(i));
            ASSERT_TRUE(m);
            const engine::Sprite& picture = items[i].item->itemImg;
            // A material without a "_Pattern" value reads as 0, so its picture must carry pattern
            // 0 as well.
            const int pattern = int(m->GetFloat("_Pattern", 0.f));
            EXPECT_EQ(int(picture.pattern), pattern);
            if (pattern != 0) {
                // A patterned material that sets no scale counts as 4, and its picture must then
                // say 4 too.
                EXPECT_FLOAT_EQ(picture.patternScale, m->GetFloat("_PatternScale", 4.f));
                EXPECT_TRUE(picture.shape == GameUi::ImageShape::Sphere ||
                            picture.shape == GameUi::ImageShape::Swatch);
            }
            // A flat look is a flat disc in the shop.
            if (m->shader() == "Unlit") {
                EXPECT_EQ(picture.shape, engine::ImageShape::Circle);
            }
            const engine::Color emission = m->GetColor("_EmissionColor", engine::Color::Black());
            // The key joins shader, pattern, scale, colour and emission. Two skins that differ in
            // some other property alone still count as alike.
            const std::string look = m->shader() + "/" + std::to_string(pattern) + "/" +
                                     std::to_string(m->GetFloat("_PatternScale", 0.f)) + "/" +
                                     engine::ToHex(m->color()) + "/" + engine::ToHex(emission);
            // The set is made anew for each row, so a ball may look like a road, but not like
            // another ball.
            EXPECT_TRUE(looks.insert(look).second) << "looks like another skin: " << look;
        }
    }
}

TEST(ShopAssets, ARowThatIsNotInTheIndexIsReported) {
    engine::LogCapture log;
    engine::World world;
    // An unknown row gives an empty list and not a crash, and the error names the row that was
    // asked for.
    EXPECT_TRUE(ItemShopSO::LoadList("hats").empty());
    EXPECT_TRUE(log.Contains("hats", engine::LogLevel::Error));
}

TEST(ShopAssets, ABrokenItemFileNamesTheField) {
    struct Case {
        const char* what;
        const char* json;
        // Text the error must contain. A field inside the picture is named by its dotted path,
        // such as "itemImg.color".
        const char* named;
    };
    const Case cases[] = {
        {"negative price", R"({"price": -5, "itemImg": {"shape": "Circle"}})", "price"},
        {"price as text", R"({"price": "cheap", "itemImg": {"shape": "Circle"}})", "price"},
        {"no picture", R"({"price": 350})", "itemImg"},
        {"unknown key", R"({"price": 350, "itemImg": {"shape": "Circle"}, "colour": 1})", "colour"},
        {"unknown shape", R"({"price": 350, "itemImg": {"shape": "Blob"}})", "itemImg.shape"},
        {"bad colour", R"({"price": 350, "itemImg": {"shape": "Circle", "color": "#12"}})",
         "itemImg.color"},
        {"unknown pattern", R"({"price": 350, "itemImg": {"shape": "Sphere", "pattern": "Plaid"}})",
         "itemImg.pattern"},
        {"pattern scale as text",
         R"({"price": 350, "itemImg": {"shape": "Sphere", "pattern": "Dots", "patternScale": "big"}})",
         "itemImg.patternScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh string for each case, so that the message of an earlier refusal can't satisfy
        // the search.
        std::string error;
        EXPECT_FALSE(ItemShopSO::FromJson(nlohmann::json::parse(c.json), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
    // The counterpart to the refusals: a well-formed item must still load, with its values in
    // place. The red part FF is 255 of 255, hence 1.
    std::string error;
    auto good = ItemShopSO::FromJson(
        nlohmann::json::parse(
            R"({"idItem": 2, "price": 350, "itemImg": {"shape": "Circle", "color": "#FF0000"}})"),
        error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->price, 350);
    EXPECT_EQ(good->itemImg.shape, engine::ImageShape::Circle);
    EXPECT_FLOAT_EQ(good->itemImg.color.r, 1.f);
}

}  // namespace
