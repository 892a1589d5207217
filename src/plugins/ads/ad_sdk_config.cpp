// Reading a network's configuration strictly with JsonRead: every field has
// a type and a range (seconds up to an hour, fill 0..100, bounded texts and
// placement lists), unknown fields are refused, and the message names the
// field. LoadOrDefault goes through the resources, which report a bad file.
#include "plugins/ads/ad_sdk_config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/json_read.h"
#include "engine/core/resources.h"

namespace plugins {
namespace {

// Simulated network delays and video lengths: an hour is far beyond any.
constexpr float kMaxSeconds = 3600.f;
// The bound is used for both signs, -100000 to 100000, so an overlay may also be placed below
// other canvases; the default of 30000 lies well inside it.
constexpr int kMaxSortOrder = 100000;
constexpr size_t kMaxText = 200;
// The duplicate check below compares each name with all earlier ones, so a full list costs at most
// 32 * 31 / 2 = 496 comparisons.
constexpr size_t kMaxPlacements = 32;

// The `false` marks the field as optional: when it is absent, `out` keeps the default it came in
// with. `where` is the path of the enclosing object, empty at the top level.
bool ReadSeconds(const nlohmann::json& j, std::string_view where, const char* key, float& out,
                 std::string& error) {
    return engine::JsonRead::Float(j, key, where, false, out, error, 0.f, kMaxSeconds);
}

}  // namespace

// Linear search with an exact, case-sensitive match. The pointer leads into `placements`, so it
// dangles once that vector changes or the config is replaced.
const AdSdkPlacement* AdSdkConfig::FindPlacement(std::string_view name) const {
    for (const auto& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}

// Fills a fresh object that is handed out only after the last check has passed, so a caller gets a
// complete config or nullptr with `error` set, never a half-read one.
std::shared_ptr<AdSdkConfig> AdSdkConfig::FromJson(const nlohmann::json& j, std::string& error) {
    auto c = std::make_shared<AdSdkConfig>();
    // A new field must be added to this list as well as to the reads below, or files that use it
    // are refused as having an unknown key.
    if (!engine::JsonRead::Object(
            j, "",
            {"initializeSeconds", "loadSeconds", "fillRatePercent", "retrySeconds",
             "rewardedSeconds", "interstitialSeconds", "failToShow", "overlaySortOrder",
             "testIdentifiers", "placements"},
            error))
        return nullptr;
    // The chain stops at the first failing read, so `error` describes that field and later ones
    // are not looked at.
    if (!ReadSeconds(j, "", "initializeSeconds", c->initializeSeconds, error) ||
        !ReadSeconds(j, "", "loadSeconds", c->loadSeconds, error) ||
        !ReadSeconds(j, "", "retrySeconds", c->retrySeconds, error) ||
        !ReadSeconds(j, "", "rewardedSeconds", c->rewardedSeconds, error) ||
        !ReadSeconds(j, "", "interstitialSeconds", c->interstitialSeconds, error) ||
        !engine::JsonRead::Int(j, "fillRatePercent", "", false, c->fillRatePercent, error, 0,
                               100) ||
        !engine::JsonRead::Bool(j, "failToShow", "", false, c->failToShow, error) ||
        !engine::JsonRead::Int(j, "overlaySortOrder", "", false, c->overlaySortOrder, error,
                               -kMaxSortOrder, kMaxSortOrder))
        return nullptr;
    // The block and each text in it are optional; whatever is left out stays an empty string.
    if (auto it = j.find("testIdentifiers"); it != j.end()) {
        const auto& t = *it;
        const char* where = "testIdentifiers";
        if (!engine::JsonRead::Object(t, where, {"app", "banner", "interstitial", "rewarded"},
                                      error) ||
            !engine::JsonRead::String(t, "app", where, false, c->testIdentifiers.app, error,
                                      kMaxText) ||
            !engine::JsonRead::String(t, "banner", where, false, c->testIdentifiers.banner, error,
                                      kMaxText) ||
            !engine::JsonRead::String(t, "interstitial", where, false,
                                      c->testIdentifiers.interstitial, error, kMaxText) ||
            !engine::JsonRead::String(t, "rewarded", where, false, c->testIdentifiers.rewarded,
                                      error, kMaxText))
            return nullptr;
    }
    // Stays null when the file has no list; the loop tests the pointer before it asks for the
    // size.
    const nlohmann::json* placements = nullptr;
    if (!engine::JsonRead::List(j, "placements", "", false, kMaxPlacements, placements, error))
        return nullptr;
    for (size_t i = 0; placements && i < placements->size(); ++i) {
        const auto& p = (*placements)[i];
        const std::string where = engine::JsonRead::Path("placements", i);
        // Made anew for each entry, so one without videoSeconds gets the default 15 and not the
        // length of the entry before it.
        AdSdkPlacement placement;
        if (!engine::JsonRead::Object(p, where, {"name", "videoSeconds"}, error) ||
            !engine::JsonRead::String(p, "name", where, false, placement.name, error, kMaxText) ||
            !ReadSeconds(p, where, "videoSeconds", placement.videoSeconds, error))
            return nullptr;
        // The name is read as optional, so a missing one arrives here empty and is refused
        // together with an explicit "".
        if (placement.name.empty()) {
            error = where + ".name: a placement needs a name";
            return nullptr;
        }
        // Runs before the push, so an entry is compared only with earlier ones: for a, b, a the
        // entry at index 2 is reported. FindPlacement returns the first match, so a second entry
        // of the same name could not be reached.
        if (c->FindPlacement(placement.name)) {
            error = where + ".name: '" + placement.name + "' is listed twice";
            return nullptr;
        }
        c->placements.push_back(std::move(placement));
    }
    return c;
}

// Returns a copy, so a caller can change its configuration without touching the loaded asset.
AdSdkConfig AdSdkConfig::LoadOrDefault(std::string_view name) {
    if (auto loaded = engine::Resources::Load<AdSdkConfig>(name)) return *loaded;
    return AdSdkConfig{};
}

}  // namespace plugins
