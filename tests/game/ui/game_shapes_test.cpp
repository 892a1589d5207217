// The game's shapes and icons as data and code meet them: after the one
// start-up call every name the game's files and screens use resolves, each
// icon is a drawing of its own (not the fallback square, not another icon's),
// and a name nobody registered is refused with the file's field and the name.
#include "game/ui/game_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/icon_registry.h"
#include "engine/ui/sprite.h"
#include "game/home/item_shop_so.h"

namespace {

constexpr const char* kGameIcons[] = {
    "play",  "lock",  "gear", "cart",   "trophy",  "gift",    "music",    "sound",       "vibrate",
    "close", "video", "home", "replay", "symbols", "markBar", "markRing", "markTriangle"};

// Where the icon covers a 16 x 16 grid over its square: its silhouette.
std::vector<bool> Silhouette(engine::IconDistance distance) {
    std::vector<bool> inside;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 16; ++col)
            inside.push_back(distance({(col + 0.5f) / 8.f - 1.f, 1.f - (row + 0.5f) / 8.f}) < 0.f);
    return inside;
}

TEST(GameShapes, EveryNameTheGameUsesResolvesAfterRegistering) {
    GameUi::RegisterShapes();
    GameUi::RegisterShapes();  // a second call (a second world) changes nothing
    const struct {
        const char* written;
        engine::ImageShape shape;
    } kNames[] = {
        {"Coin", GameUi::ImageShape::Coin},     {"disc", GameUi::ImageShape::Disc},
        {"SPHERE", GameUi::ImageShape::Sphere}, {"Swatch", GameUi::ImageShape::Swatch},
        {"Star", GameUi::ImageShape::Star},     {"RoundedRect", GameUi::ImageShape::RoundedRect}};
    for (const auto& n : kNames) {
        SCOPED_TRACE(n.written);
        ASSERT_EQ(engine::ParseImageShape(n.written), n.shape);
    }
    EXPECT_STREQ(engine::ToString(GameUi::ImageShape::Coin), "Coin");

    std::vector<std::vector<bool>> seen;
    for (const char* name : kGameIcons) {
        SCOPED_TRACE(name);
        const engine::IconDistance distance = engine::IconRegistry::Find(name);
        ASSERT_NE(distance, nullptr);
        const std::vector<bool> shape = Silhouette(distance);
        EXPECT_NE(std::count(shape.begin(), shape.end(), true), 0) << "draws nothing";
        for (const std::vector<bool>& other : seen) EXPECT_NE(shape, other) << "a copy";
        seen.push_back(shape);
    }
}

// The atlas lays icons out in registration order; the game keeps the order its
// icons have always had, "close" (the engine's own) in its old place.
TEST(GameShapes, IconsKeepTheirAtlasOrder) {
    GameUi::RegisterShapes();
    std::vector<std::string> names;
    for (const engine::IconRegistry::Entry& e : engine::IconRegistry::All())
        names.push_back(e.name);
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kGameIcons), std::end(kGameIcons)));
}

TEST(GameShapes, AShapeNobodyRegisteredIsRefusedWithItsFieldAndName) {
    const auto item = nlohmann::json::parse(R"({"itemImg": {"shape": "Hexagon"}})");
    engine::Sprite sprite;
    sprite.shape = GameUi::ImageShape::Coin;
    std::string error;
    EXPECT_FALSE(ItemShopSO::ReadPicture(item, "itemImg", "", true, sprite, error));
    EXPECT_NE(error.find("itemImg.shape"), std::string::npos) << error;
    EXPECT_NE(error.find("Hexagon"), std::string::npos) << error;
    EXPECT_EQ(sprite.shape, GameUi::ImageShape::Coin) << "a refused picture leaves the old one";
}

}  // namespace
