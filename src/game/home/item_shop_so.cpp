// A shop item is read strictly from its file: its offer, price and picture
// (shape, colours, pattern). LoadList reads one row of the shop index; an
// item that cannot be read keeps its slot (an empty asset) so item i still
// matches its stored key and material.
#include "game/home/item_shop_so.h"

#include <optional>
#include <set>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/math/color.h"
#include "game/scenes/json_fields.h"
#include "game/ui/game_shapes.h"

namespace {

// A picture's corner radius is in the button's own units (a few hundred).
constexpr float kMaxCornerRadius = 10000.f;

// Reads an optional colour. When no text comes back, `out` keeps the value it came in with, so a
// colour the file leaves out stays at the sprite's default. Text that is present but does not
// parse is an error, not a fallback.
bool ReadColor(const nlohmann::json& obj, std::string_view key, std::string_view where,
               engine::Color& out, std::string& error) {
    std::string text;
    if (!JsonFields::String(obj, key, where, false, text, error)) return false;
    if (text.empty()) return true;
    std::optional<engine::Color> c = engine::FromHex(text);
    if (!c) {
        error = JsonFields::Path(where, key) + ": \"" + text +
                "\" is not a colour (#RRGGBB or #RRGGBBAA)";
        return false;
    }
    out = *c;
    return true;
}

}  // namespace

// Builds the picture in a local sprite and copies it to `out` only at the end, so a failure
// halfway leaves the caller's sprite as it was. An absent optional picture also returns true with
// `out` untouched; the return value alone does not tell the two cases apart.
bool ItemShopSO::ReadPicture(const nlohmann::json& obj, std::string_view key,
                             std::string_view where, bool required, engine::Sprite& out,
                             std::string& error) {
    auto it = obj.find(std::string(key));
    if (it == obj.end()) {
        if (!required) return true;
        error = JsonFields::Path(where, key) + ": missing";
        return false;
    }
    // Faults inside the picture are reported under this longer path, so the message leads to the
    // nested field and not just to the item.
    const std::string place = JsonFields::Path(where, key);
    const nlohmann::json& j = *it;
    if (!JsonFields::Object(j, place,
                            {"shape", "color", "accentColor", "cornerRadius", "thickness",
                             "iconName", "pattern", "patternScale"},
                            error))
        return false;
    GameUi::RegisterShapes();  // the names data may use
    engine::Sprite sprite;
    std::string shape;
    if (!JsonFields::String(j, "shape", place, true, shape, error)) return false;
    std::optional<engine::ImageShape> parsed = engine::ParseImageShape(shape);
    if (!parsed) {
        error = JsonFields::Path(place, "shape") + ": \"" + shape +
                "\" is not a shape (Rect, RoundedRect, "
                "Circle, Ring, Star, Coin, Disc, Icon, Sphere, Swatch)";
        return false;
    }
    sprite.shape = *parsed;
    // The chain stops at the first field that fails, so `error` describes that one. Values go
    // straight into the local sprite, and an optional key that is absent leaves the sprite's own
    // default in place.
    if (!ReadColor(j, "color", place, sprite.color, error) ||
        !ReadColor(j, "accentColor", place, sprite.accentColor, error) ||
        !JsonFields::Float(j, "cornerRadius", place, false, sprite.cornerRadius, error, 0.f,
                           kMaxCornerRadius) ||
        !JsonFields::Float(j, "thickness", place, false, sprite.thickness, error, 0.f, 1.f) ||
        !JsonFields::Name(j, "iconName", place, false, sprite.iconName, error) ||
        !JsonFields::Float(j, "patternScale", place, false, sprite.patternScale, error, 0.f, 100.f))
        return false;
    std::string pattern;
    if (!JsonFields::String(j, "pattern", place, false, pattern, error)) return false;
    // No pattern name keeps the sprite's default pattern, while an unknown name fails the whole
    // picture.
    if (!pattern.empty()) {
        std::optional<engine::SpritePattern> p = engine::ParseSpritePattern(pattern);
        if (!p) {
            error = JsonFields::Path(place, "pattern") + ": \"" + pattern +
                    "\" is not a pattern (None, Bands, Segments, Dots, Stripes)";
            return false;
        }
        sprite.pattern = *p;
    }
    out = sprite;
    return true;
}

// The checks run in order and stop at the first failure, which returns null with `error` filled.
// The price and picture are required but idItem is not: it falls back to 0, so two files of one
// row that both omit it clash in LoadList, and the second loses its item.
std::shared_ptr<ItemShopSO> ItemShopSO::FromJson(const nlohmann::json& j, std::string& error) {
    auto item = std::make_shared<ItemShopSO>();
    int idItem = 0;
    int price = 0;
    const bool ok = JsonFields::Object(j, "", {"idItem", "price", "itemImg"}, error) &&
                    JsonFields::Int(j, "idItem", "", false, idItem, error, 0, kMaxItems - 1) &&
                    JsonFields::Int(j, "price", "", true, price, error, 0, kMaxPrice) &&
                    ReadPicture(j, "itemImg", "", true, item->itemImg, error);
    if (!ok) return nullptr;
    if (price < 0) {
        error = "price: " + std::to_string(price) + " is below 0";
        return nullptr;
    }
    item->idItem = idItem;
    item->price = price;
    return item;
}

std::vector<ItemShopSO::Listed> ItemShopSO::LoadList(std::string_view row) {
    std::vector<Listed> listed;
    std::string error;
    std::optional<nlohmann::json> index = engine::Resources::ReadJson(kIndexFile, error);
    const std::string file = (engine::Resources::DataDirectory() / kIndexFile).string();
    const std::string where(row);
    // Both rows read the same index: a fault in it is reported once.
    auto report = [&](const std::string& why) {
        // The file's path is put in front only once the index has been read; before that, the
        // message is ReadJson's own.
        engine::Resources::ReportFault("Shop items: " + (index ? file + ": " : std::string()) +
                                       why);
    };
    const nlohmann::json* items = nullptr;
    // `!index` has to be tested first, since the checks after it dereference the index. Both row
    // names are accepted as keys whichever row was asked for.
    if (!index || !JsonFields::Object(*index, "", {"balls", "roads"}, error) ||
        !JsonFields::List(*index, where, "", true, size_t(kMaxItems), items, error)) {
        report(error);
        return listed;
    }
    // These sets live for one call, so repeats are caught within a row only: a ball and a road may
    // share an idItem.
    std::set<std::string> assets;
    std::set<int32_t> ids;
    for (size_t i = 0; i < items->size(); ++i) {
        const nlohmann::json& entry = (*items)[i];
        const std::string place = JsonFields::Path(where, i);
        // A broken row keeps its slot without an item: the slot's place is
        // the skin it sells and the key its purchase is saved under.
        Listed& l = listed.emplace_back();
        std::string buyType = "coin";
        // The test after the chain looks only at `error`, so text left by an earlier broken row
        // would throw out this good one.
        error.clear();
        // The empty branch is deliberate: the failed read has already filled `error`, and taking
        // it skips the later tests. A row that fails here or on its buyType therefore never claims
        // its asset name in `assets`.
        if (!JsonFields::Object(entry, place, {"asset", "buyType"}, error) ||
            !JsonFields::Name(entry, "asset", place, true, l.asset, error) ||
            !JsonFields::String(entry, "buyType", place, false, buyType, error, 32)) {
        } else if (buyType != "coin" && buyType != "watchVideo") {
            error = JsonFields::Path(place, "buyType") + ": \"" + buyType +
                    "\" is not coin or watchVideo";
        } else if (!assets.insert(l.asset).second) {
            error = JsonFields::Path(place, "asset") + ": \"" + l.asset + "\" is listed twice";
        }
        if (!error.empty()) {
            report(error + " (the item is left out)");
            // Also wipes an asset name that was already read, so the slot ends up fully empty.
            l = Listed{};
            continue;
        }
        l.buyType = buyType == "coin" ? 0 : 1;
        // A broken item file is reported by the loader; the item keeps its slot.
        l.item = engine::Resources::Load<ItemShopSO>(l.asset);
        // Only a loaded item claims its idItem. With ids 0, 1, 1 the third slot loses its item but
        // keeps its asset and buyType, and the list still has three entries.
        if (l.item && !ids.insert(l.item->idItem).second) {
            report(place + ": item \"" + l.asset + "\" (" + kResourceFolder + "/" + l.asset +
                   ".json) has idItem " + std::to_string(l.item->idItem) +
                   ", which an earlier item of the row has (it is left out)");
            l.item = nullptr;
        }
    }
    return listed;
}
