/*
 * Turns JSON into the ad settings, refusing unknown keys and values of the wrong type or range
 * with a message that says where. The helpers write the error and return false, so FromJson chains
 * them with || and gives up with null at the first failure. A missing key is no error: the setting
 * keeps the default it was constructed with. LoadOrDefault falls back to a default config when the
 * resource does not load.
 */
#include "engine/platform/ad_sdk_config.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/core/resources.h"

namespace engine {
namespace {

bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Runs before the readers of the same object: find on a JSON value that is not an object just
// reports the key as missing, so a list or a number would otherwise pass as all defaults.
bool OnlyKeys(const nlohmann::json& j, std::string_view where,
              std::initializer_list<std::string_view> allowed, std::string& error) {
    if (!j.is_object()) return Fail(error, std::string(where) + ": expected an object");
    for (const auto& [key, value] : j.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            return Fail(error, std::string(where) + "." + key + ": unknown key");
    }
    return true;
}

// A missing key succeeds and leaves `out` untouched. Zero is accepted; negative and non-finite
// numbers are refused.
bool ReadSeconds(const nlohmann::json& j, const char* key, float& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0)
        return Fail(error, std::string(key) + ": " + it->dump() + " is not a number of seconds >= 0");
    out = it->get<float>();
    return true;
}

// `where` must bring its own trailing dot, unlike in OnlyKeys, which adds one: "testIdentifiers."
// and "app" give "testIdentifiers.app".
bool ReadText(const nlohmann::json& j, std::string_view where, const char* key, std::string& out,
          std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_string())
        return Fail(error, std::string(where) + key + ": " + it->dump() + " is not a string");
    out = it->get<std::string>();
    return true;
}

}  // namespace

// The result points into placements, so it must not be kept across changes to that list.
const AdSdkPlacement* AdSdkConfig::FindPlacement(std::string_view name) const {
    for (const auto& p : placements)
        if (p.name == name) return &p;
    return nullptr;
}

std::shared_ptr<AdSdkConfig> AdSdkConfig::FromJson(const nlohmann::json& j, std::string& error) {
    auto c = std::make_shared<AdSdkConfig>();
    if (!OnlyKeys(j, "the file",
                  {"initializeSeconds", "loadSeconds", "fillRatePercent", "retrySeconds",
                   "rewardedSeconds", "interstitialSeconds", "failToShow", "overlaySortOrder",
                   "testIdentifiers", "placements"},
                  error))
        return nullptr;
    if (!ReadSeconds(j, "initializeSeconds", c->initializeSeconds, error) ||
        !ReadSeconds(j, "loadSeconds", c->loadSeconds, error) ||
        !ReadSeconds(j, "retrySeconds", c->retrySeconds, error) ||
        !ReadSeconds(j, "rewardedSeconds", c->rewardedSeconds, error) ||
        !ReadSeconds(j, "interstitialSeconds", c->interstitialSeconds, error))
        return nullptr;
    if (auto it = j.find("fillRatePercent"); it != j.end()) {
        // The type is tested before the range, so 50.0 is refused as well as -1 and 101, while 0
        // and 100 pass.
        if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 100) {
            error = "fillRatePercent: " + it->dump() + " is not a whole number from 0 to 100";
            return nullptr;
        }
        c->fillRatePercent = it->get<int>();
    }
    if (auto it = j.find("failToShow"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "failToShow: " + it->dump() + " is not true or false";
            return nullptr;
        }
        c->failToShow = it->get<bool>();
    }
    if (auto it = j.find("overlaySortOrder"); it != j.end()) {
        if (!it->is_number_integer()) {
            error = "overlaySortOrder: " + it->dump() + " is not a whole number";
            return nullptr;
        }
        c->overlaySortOrder = it->get<int>();
    }
    if (auto it = j.find("testIdentifiers"); it != j.end()) {
        const auto& t = *it;
        if (!OnlyKeys(t, "testIdentifiers", {"app", "banner", "interstitial", "rewarded"}, error) ||
            !ReadText(t, "testIdentifiers.", "app", c->testIdentifiers.app, error) ||
            !ReadText(t, "testIdentifiers.", "banner", c->testIdentifiers.banner, error) ||
            !ReadText(t, "testIdentifiers.", "interstitial", c->testIdentifiers.interstitial, error) ||
            !ReadText(t, "testIdentifiers.", "rewarded", c->testIdentifiers.rewarded, error))
            return nullptr;
    }
    if (auto it = j.find("placements"); it != j.end()) {
        if (!it->is_array()) {
            error = "placements: expected a list";
            return nullptr;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const auto& p = (*it)[i];
            const std::string where = "placements[" + std::to_string(i) + "]";
            AdSdkPlacement placement;
            if (!OnlyKeys(p, where, {"name", "videoSeconds"}, error) ||
                !ReadText(p, where + ".", "name", placement.name, error) ||
                !ReadSeconds(p, "videoSeconds", placement.videoSeconds, error)) {
                // ReadSeconds names only the key, so the entry's place is put in front, as in
                // "placements[2].videoSeconds: -1 is not a number of seconds >= 0". Messages from
                // the other two helpers already start with the place and are left alone.
                if (error.rfind("videoSeconds", 0) == 0) error = where + "." + error;
                return nullptr;
            }
            // ReadText lets a missing name through, so emptiness is checked separately here.
            if (placement.name.empty()) {
                error = where + ".name: a placement needs a name";
                return nullptr;
            }
            // Only earlier entries are in the list yet, so the later of two equal names is the one
            // reported.
            if (c->FindPlacement(placement.name)) {
                error = where + ".name: '" + placement.name + "' is listed twice";
                return nullptr;
            }
            c->placements.push_back(std::move(placement));
        }
    }
    return c;
}

AdSdkConfig AdSdkConfig::LoadOrDefault(std::string_view name) {
    // Returns a copy, so a caller that edits its settings does not alter the loaded resource.
    if (auto loaded = Resources::Load<AdSdkConfig>(name)) return *loaded;
    return AdSdkConfig{};
}

}  // namespace engine
