// The fuzzed entry points (see fuzz_entries.h).
//
// Parse reads the bytes as the data folder's reader does (size cap, depth
// check, one object), then each entry runs the game's own reader and, on what
// it accepted, checks the ranges the game relies on (finite numbers, speeds,
// positions, counts); Require aborts on a broken one, which the fuzzer
// reports like a crash.
#include "fuzz_entries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "game/ads/ads_data.h"
#include "game/ads/placement_ads_data.h"
#include "game/home/button_song.h"
#include "game/home/item_shop_so.h"
#include "game/scenes/chart.h"
#include "game/scenes/run_palette.h"
#include "plugins/ads/ad_sdk_config.h"

namespace FuzzEntry {
namespace {

// A broken promise of a reader: reported like a crash.
void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "accepted a value out of range: %s\n", what);
    // Unlike assert, this still fires in builds that define NDEBUG.
    std::abort();
}

// Needed where a check has one bound: plus infinity passes "at least 0". NaN fails ordered
// comparisons anyway, so checks bounded on both sides refuse it unaided.
bool Finite(float v) {
    return std::isfinite(v);
}

// Parses as the data folder's reader does: capped, depth-checked, one object.
std::optional<nlohmann::json> Parse(const uint8_t* data, size_t size) {
    std::string error;
    // The fuzzer's bytes carry no terminating zero, so the length travels with the pointer.
    std::optional<nlohmann::json> j =
        engine::JsonRead::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    Require(j.has_value() || !error.empty(), "a refused file without a reason");
    // Valid JSON that is not an object, such as a bare number or an array, ends the run quietly
    // and needs no error text.
    if (!j || !j->is_object()) return std::nullopt;
    return j;
}

}  // namespace

// Inside this namespace the plain name means this function, so the game's type is written ::Chart
// below.
void Chart(const uint8_t* data, size_t size) {
    std::optional<nlohmann::json> j = Parse(data, size);
    if (!j) return;
    std::string error;
    std::optional<::Chart> c = ::Chart::FromJson(*j, "fuzz", "fuzz.json", error);
    if (!c) {
        Require(!error.empty(), "a refused chart without a reason");
        return;
    }
    // What the play scene and the music trust.
    Require(Finite(c->finish) && c->finish > 0.f && c->finish <= 20000.f, "finish");
    // These bounds include both ends: a speed of 1 or 200 passes, 0 or 201 aborts.
    Require(c->speed >= 1 && c->speed <= 200, "speed");
    Require(c->bpm >= 30 && c->bpm <= 300, "bpm");
    Require(c->DurationSeconds() <= engine::Synth::kMaxSeconds, "duration");
    // The first half also guards the division, which is skipped when the spacing is below 1. The
    // second caps the number of pieces: a run of 20000 needs them at least 4 apart.
    Require(c->scenery.roadEvery >= 1.f && c->finish / c->scenery.roadEvery <= 5000.f,
            "road pieces");
    Require(c->spawns.size() <= 20000, "spawn count");
    // Half-open: an object at 0 is in the run, one exactly at the finish is not. Relies on the
    // finish having been checked above.
    auto inRun = [&](float z) { return Finite(z) && z >= 0.f && z < c->finish; };
    for (const ChartSpawn& s : c->spawns) {
        Require(inRun(s.z), "spawn z");
        Require(s.x >= ::Chart::kLeftBound && s.x <= ::Chart::kRightBound, "spawn x");
        for (const engine::Vec3& p : {s.a, s.b, s.c})
            Require(Finite(p.x) && Finite(p.y) && Finite(p.z), "ball position");
        // The speed is checked only when the spawn sets one; otherwise its value is not looked at.
        Require(!s.hasSpeed || (s.speed >= 1 && s.speed <= 200), "spawn speed");
        Require(s.sway >= 0.f && Finite(s.sway), "sway");
    }
    for (const ChartPlane& p : c->planes)
        Require(inRun(p.z) && p.speed >= 1 && p.speed <= 200, "plane");
    for (const ChartSpeedPad& p : c->speedPads)
        Require(inRun(p.z) && p.speed >= 1 && p.speed <= 200, "pad");
    for (float z : c->stars) Require(inRun(z), "star");
    // The list holds pointers so that the four vectors are walked in place instead of copied.
    for (const auto* list :
         {&c->scenery.snow, &c->scenery.ships, &c->scenery.portals, &c->scenery.swoops})
        for (float z : *list) Require(inRun(z), "scenery");
}

// Same pattern as for charts: a null result must come with a reason, and an accepted song must
// keep its fields within the limits the class declares.
void Song(const uint8_t* data, size_t size) {
    std::optional<nlohmann::json> j = Parse(data, size);
    if (!j) return;
    std::string error;
    std::shared_ptr<ButtonSong> s = ButtonSong::FromJson(*j, error);
    if (!s) {
        Require(!error.empty(), "a refused song without a reason");
        return;
    }
    Require(!s->songName.empty() && s->songName.size() <= ButtonSong::kMaxTitle, "songName");
    Require(s->priceSong >= 0 && s->priceSong <= ButtonSong::kMaxPrice, "priceSong");
    Require(s->speedSong >= 1 && s->speedSong <= ButtonSong::kMaxSpeed, "speedSong");
    // The upper limit is a count, so the highest id allowed is one below it, while the price and
    // speed limits above are themselves allowed.
    Require(s->id >= 0 && s->id < ButtonSong::kMaxSongs, "id");
    Require(s->bpm >= 1, "bpm");
}

// One harness covers several readers: the first byte modulo 7 picks the reader and the rest is the
// JSON. A first byte of 10 picks reader 3. A seed file therefore needs an extra byte in front, or
// its opening brace is taken as the choice. Refusals are not checked for a reason here, unlike for
// charts and songs.
void Assets(const uint8_t* data, size_t size) {
    // Without this the read of the first byte would run past an empty input, and the size passed
    // on would wrap around.
    if (size == 0) return;
    const uint8_t reader = data[0] % 7;
    std::optional<nlohmann::json> j = Parse(data + 1, size - 1);
    if (!j) return;
    std::string error;
    switch (reader) {
        case 0:
            if (auto m = engine::Material::FromJson(*j, error))
                Require(m->renderQueue() >= 0 && m->renderQueue() <= 5000, "renderQueue");
            break;
        case 1:
        case 2:
            // Two of the seven choices lead here, so this reader is picked about twice as often by
            // evenly spread first bytes.
            if (auto c = plugins::AdSdkConfig::FromJson(*j, error)) {
                Require(c->fillRatePercent >= 0 && c->fillRatePercent <= 100, "fillRatePercent");
                for (float s : {c->initializeSeconds, c->loadSeconds, c->retrySeconds,
                                c->rewardedSeconds, c->interstitialSeconds})
                    Require(Finite(s) && s >= 0.f && s <= 3600.f, "seconds");
                for (const auto& p : c->placements)
                    Require(Finite(p.videoSeconds) && p.videoSeconds >= 0.f, "video");
            }
            break;
        case 3:
            if (auto d = VariRivove::Ads::AdsData::FromJson(*j, error))
                Require(d->limitVideoReward >= 0 && d->limitVideoReward <= 1000,
                        "limitVideoReward");
            break;
        case 4:
            // The result is dropped: this case only shows up crashes and whatever the build's
            // sanitizers catch.
            VariRivove::Ads::PlacementAdsData::FromJson(*j, error);
            break;
        case 5:
            if (auto item = ItemShopSO::FromJson(*j, error)) {
                Require(item->price >= 0 && item->price <= ItemShopSO::kMaxPrice, "price");
                Require(item->idItem >= 0 && item->idItem < ItemShopSO::kMaxItems, "idItem");
                Require(Finite(item->itemImg.cornerRadius) && Finite(item->itemImg.thickness),
                        "picture");
            }
            break;
        // Only 6 is left for this case, as the remainder cannot exceed it. A new reader needs its
        // own case and a larger modulus, which also changes what the first byte of existing inputs
        // picks.
        default:
            if (auto p = RunPalette::FromJson(*j, error))
                Require(p->roadBorders.size() >= 3, "roadBorders");
            break;
    }
}

}  // namespace FuzzEntry
