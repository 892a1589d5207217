// ItemShopSO: one skin of the shop (a ball or a road), as the designer wrote it
// in data/shop/<name>.json.
//
// The shop's rows are data/shop/index.json: the ball items and the road items
// in order (item i dresses the ball with material "ball<i>", the road with
// "RoadMat/Road<i>"), each with how its button offers it. LoadList reads one
// row for the home scene's builder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/sprite.h"

struct ItemShopSO {
    static constexpr const char* kResourceFolder = "shop";
    static constexpr const char* kIndexFile = "shop/index.json";
    // A row's items and their prices: far more than a shop page shows, far
    // less than a coin balance can hold.
    static constexpr int kMaxItems = 100;
    static constexpr int kMaxPrice = 1000000;

    int32_t idItem = 0;
    // The price shown on the buy button; the charge itself is the shop's own.
    int32_t price = 0;
    // The item's picture on its button.
    engine::Sprite itemImg;

    // Strict: unknown keys, wrong types, a negative price or an unknown shape
    // are errors naming the field.
    static std::shared_ptr<ItemShopSO> FromJson(const nlohmann::json& j, std::string& error);

    // One item of a row of data/shop/index.json.
    struct Listed {
        std::string asset;
        // Null when the asset could not be loaded (logged); the item keeps its
        // place, since its index names its material and its stored keys.
        std::shared_ptr<ItemShopSO> item;
        // The button's designed offer, as ButtonShop::BuyType: 0 coins, 1 video.
        int32_t buyType = 0;
    };
    // `row` is "balls" or "roads". An unreadable index or row logs one error
    // and gives an empty list. A broken row, an asset listed twice or an item
    // whose idItem an earlier one has keeps its slot without an item.
    static std::vector<Listed> LoadList(std::string_view row);

    // Reads a picture written as {"shape": "Disc", "color": "#RRGGBB",
    // "accentColor": ..., "cornerRadius": ..., "thickness": ..., "iconName": ...}
    // (every key but "shape" optional). The song assets use it too.
    static bool ReadPicture(const nlohmann::json& obj, std::string_view key, std::string_view where,
                            bool required, engine::Sprite& out, std::string& error);
};
