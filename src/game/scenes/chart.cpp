// The chart reader checks everything a level can get wrong before the scene
// is built from it, so that the builder may trust every value: a broken chart
// is refused whole, with one message that names the file, the place and the
// fault, instead of a level that is half there.
#include "game/scenes/chart.h"

#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/core/colour_names.h"
#include "game/scenes/json_fields.h"

namespace {

// Height given to a ball whose position is written as a plain number; the [x, y, z] form brings
// its own y.
constexpr float kBallY = 0.5f;
// The rig covers this share of its speed in units per second.
constexpr float kForwardFraction = 0.8f;
// Limits of what one level can hold. The longest level is a few thousand
// units; these leave room for much longer ones while no value can ask the
// builder or the music for more than a few megabytes.
constexpr float kMaxFinish = 20000.f;
// ReadSpeed holds every speed in a chart to this: the starting speed, planes, pads and spawn
// markers.
constexpr int kMaxSpeed = 200;
constexpr size_t kMaxSpawns = 20000;
// Applies to each list other than "spawns" separately, the scenery lists included.
constexpr size_t kMaxMarks = 2000;
// Road pieces the scenery asks for: finish / roadEvery.
constexpr float kMaxRoadPieces = 5000.f;
// Upper end of `roadEvery`; the lower end, 1, is given where the field is read and also keeps a
// written value from dividing by zero in the road piece check.
constexpr float kMaxRoadEvery = 500.f;
// How far a ball may stand from its group's or holder's point, any axis.
constexpr float kMaxOffset = 50.f;
// Limits the title, the artist and a plane's text alike.
constexpr size_t kMaxTitle = 200;

// Always returns false, so a reader can set the message and leave in one statement. The readers
// here return true on success and chain with &&, so the first fault ends the reading and its
// message is the one that is kept.
bool Fail(std::string& error, std::string text) {
    error = std::move(text);
    return false;
}

// Formats a number for messages without the padding of std::to_string: 4.400000 becomes "4.4". For
// 20000.000000 the search stops at the point, so the zeros before it survive, and the bare point
// is then dropped to give "20000".
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool ReadColour(const nlohmann::json& obj, std::string_view key, std::string_view where,
                bool required, ChartColour& out, std::string& error) {
    std::string name;
    if (!JsonFields::String(obj, key, where, required, name, error)) return false;
    // An optional colour left empty keeps whatever `out` already held; a required one goes on to
    // ParseColour and is refused there if it names no colour.
    if (name.empty() && !required) return true;
    std::optional<ChartColour> c = Chart::ParseColour(name);
    if (!c)
        return Fail(error, JsonFields::Path(where, key) + ": \"" + name +
                               "\" is not a colour (use \"Red\", \"Blue\" or \"Yellow\")");
    out = *c;
    return true;
}

// A ball position: [x, y, z], or a plain number x on the road.
bool ReadBallPos(const nlohmann::json& obj, std::string_view key, std::string_view where,
                 float baseX, engine::Vec3& out, std::string& error) {
    // Looked up by hand because the field has two forms, and the type found decides which reader
    // checks it.
    auto it = obj.find(std::string(key));
    if (it == obj.end()) return Fail(error, JsonFields::Path(where, key) + ": missing");
    if (it->is_number()) {
        float x = 0.f;
        if (!JsonFields::Float(obj, key, where, true, x, error, -kMaxOffset, kMaxOffset))
            return false;
        out = engine::Vec3(x, kBallY, 0.f);
    } else if (!JsonFields::Vec3(obj, key, where, true, out, error, -kMaxOffset, kMaxOffset)) {
        return false;
    }
    // `out` stays relative to the group or holder, while the bounds apply to where the ball will
    // really stand. A holder at x 3 with a ball at 1.5 gives 4.5 and is refused, though 1.5 alone
    // would pass.
    const float x = baseX + out.x;
    if (x < Chart::kLeftBound || x > Chart::kRightBound)
        return Fail(error, JsonFields::Path(where, key) + ": x " + Number(x) +
                               " is outside the steering range -4 .. 4.4");
    return true;
}

// The bounds are tested even when an optional x is omitted, so the default the caller leaves in
// `x` must itself lie within the steering range.
bool ReadX(const nlohmann::json& obj, std::string_view where, bool required, float& x,
           std::string& error) {
    if (!JsonFields::Float(obj, "x", where, required, x, error)) return false;
    if (x < Chart::kLeftBound || x > Chart::kRightBound)
        return Fail(error, JsonFields::Path(where, "x") + ": " + Number(x) +
                               " is outside the steering range -4 .. 4.4");
    return true;
}

bool ReadSpeed(const nlohmann::json& obj, std::string_view key, std::string_view where,
               bool required, int& out, std::string& error) {
    // Presence is noted first because the range test applies only to a speed the chart gives; an
    // omitted optional speed must not be refused for the value already in `out`. A written speed
    // passes from 1 to 200.
    const bool present = obj.contains(std::string(key));
    if (!JsonFields::Int(obj, key, where, required, out, error)) return false;
    if (present && out <= 0)
        return Fail(error, JsonFields::Path(where, key) + ": " + std::to_string(out) +
                               " is not a speed above 0");
    if (present && out > kMaxSpeed)
        return Fail(error, JsonFields::Path(where, key) + ": " + std::to_string(out) +
                               " is faster than " + std::to_string(kMaxSpeed) +
                               ", the fastest a level may go");
    return true;
}

bool ReadMarker(const nlohmann::json& obj, std::string_view where, ChartSpawn& s,
                std::string& error) {
    // Presence is kept apart from the value, so a spawn without a speed marker can be told from
    // one that has it without reserving a special number.
    s.hasSpeed = obj.contains("speed");
    return ReadSpeed(obj, "speed", where, false, s.speed, error);
}

// Reads `kind` first, since it decides which fields are read. The three positions in ChartSpawn
// are shared between kinds: `a`, `b` and `c` hold the red, blue and yellow balls of a group, but
// ball1, ball2 and the coin of a holder. A new kind needs its own branch and a place in the final
// message.
bool ReadSpawn(const nlohmann::json& j, std::string_view where, ChartSpawn& s, std::string& error) {
    if (!j.is_object()) return Fail(error, std::string(where) + ": expected an object");
    std::string kind;
    if (!JsonFields::String(j, "kind", where, true, kind, error)) return false;
    if (kind == "balls") {
        s.kind = ChartSpawn::Kind::BallGroup;
        // The group has no x of its own, so its balls are measured from 0 and their x values are
        // checked as they stand.
        return JsonFields::Object(j, where,
                                  {"kind", "z", "red", "blue", "yellow", "speed", "initialization"},
                                  error) &&
               JsonFields::Float(j, "z", where, true, s.z, error) &&
               ReadBallPos(j, "red", where, 0.f, s.a, error) &&
               ReadBallPos(j, "blue", where, 0.f, s.b, error) &&
               ReadBallPos(j, "yellow", where, 0.f, s.c, error) && ReadMarker(j, where, s, error) &&
               JsonFields::Bool(j, "initialization", where, false, s.initialization, error);
    }
    if (kind == "movingBall") {
        s.kind = ChartSpawn::Kind::MovingBall;
        // The swing can be judged only after both x and sway are read. With x 1 and sway 2 the
        // ball needs -1 to 3.5 and passes; with x 2 and sway 2 it would reach 4.5 and is refused.
        // Even without sway, x 4 fails here although ReadX accepts it, because of the spawner's
        // possible 0.5.
        if (!(JsonFields::Object(j, where,
                                 {"kind", "z", "x", "color", "missText", "sway", "initialization"},
                                 error) &&
              JsonFields::Float(j, "z", where, true, s.z, error) &&
              ReadX(j, where, false, s.x, error) &&
              ReadColour(j, "color", where, true, s.colour, error) &&
              JsonFields::Bool(j, "missText", where, false, s.missText, error) &&
              JsonFields::Float(j, "sway", where, false, s.sway, error, 0.f,
                                Chart::kRightBound - Chart::kLeftBound) &&
              JsonFields::Bool(j, "initialization", where, false, s.initialization, error)))
            return false;
        // The spawner may add up to 0.5 to x; the swing goes both ways.
        if (s.sway < 0.f || s.x - s.sway < Chart::kLeftBound ||
            s.x + 0.5f + s.sway > Chart::kRightBound)
            return Fail(error, JsonFields::Path(where, "sway") + ": " + Number(s.sway) +
                                   " takes the ball outside the steering range -4 .. 4.4 (x " +
                                   Number(s.x) + ", plus up to 0.5)");
        return true;
    }
    if (kind == "coin") {
        s.kind = ChartSpawn::Kind::Coin;
        return JsonFields::Object(j, where, {"kind", "z", "x", "speed"}, error) &&
               JsonFields::Float(j, "z", where, true, s.z, error) &&
               ReadX(j, where, false, s.x, error) && ReadMarker(j, where, s, error);
    }
    if (kind == "coinHolder") {
        s.kind = ChartSpawn::Kind::CoinHolder;
        // The order matters: `s.x` must be read before the three positions, which use it as their
        // base. The && chain guarantees that, as each call's arguments are evaluated only once the
        // calls before it have succeeded.
        return JsonFields::Object(j, where,
                                  {"kind", "z", "x", "color", "ball1", "ball2", "coin", "speed"},
                                  error) &&
               JsonFields::Float(j, "z", where, true, s.z, error) &&
               ReadX(j, where, false, s.x, error) &&
               ReadColour(j, "color", where, true, s.colour, error) &&
               ReadBallPos(j, "ball1", where, s.x, s.a, error) &&
               ReadBallPos(j, "ball2", where, s.x, s.b, error) &&
               ReadBallPos(j, "coin", where, s.x, s.c, error) && ReadMarker(j, where, s, error);
    }
    return Fail(
        error,
        JsonFields::Path(where, "kind") + ": \"" + kind +
            "\" is not a spawn kind (use \"balls\", \"movingBall\", \"coin\" or \"coinHolder\")");
}

// A list under `key` (absent: empty), each entry read by `read`.
template <class T, class Read>
bool ReadList(const nlohmann::json& j, std::string_view key, std::vector<T>& out, Read read,
              std::string& error, std::string_view where = "") {
    // Stays null when the list is absent, which counts as success and leaves `out` empty.
    const nlohmann::json* it = nullptr;
    if (!JsonFields::List(j, key, where, false, key == "spawns" ? kMaxSpawns : kMaxMarks, it,
                          error))
        return false;
    if (!it) return true;
    // The length has already been held to its limit by the List call, so this cannot reserve room
    // for an oversized list.
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        // A fresh item for each entry, so fields an entry omits take their defaults and never the
        // previous entry's values.
        T item{};
        // The place handed to `read` is built from `key` alone; a list inside another object has
        // to add its parent's name itself, as the scenery reader does.
        if (!read((*it)[i], JsonFields::Path(key, i), item, error)) return false;
        out.push_back(std::move(item));
    }
    return true;
}

bool ReadZ(const nlohmann::json& v, const std::string& where, float& z, std::string& error) {
    // JsonFields::Float finds its value by key, so the bare list entry is wrapped in an object
    // with the single key "z". Its message would name that made-up key, which is why a failure is
    // reworded below with the real place and the value as written.
    const nlohmann::json wrap = {{"z", v}};
    if (JsonFields::Float(wrap, "z", "", true, z, error)) return true;
    return Fail(error, where + ": " + v.dump() + " is not a number");
}

bool InRun(float z, float finish, const std::string& where, std::string& error) {
    // The start counts as inside the run and the finish does not: with a finish of 500, z 0 and
    // 499.5 pass and 500 is refused.
    if (z >= 0.f && z < finish) return true;
    return Fail(error, where + ": z " + Number(z) +
                           " is not between the start (0) and the finish (" + Number(finish) + ")");
}

bool ReadScenery(const nlohmann::json& j, ChartScenery& s, std::string& error) {
    auto it = j.find("scenery");
    // Scenery is optional as a whole; without it the defaults in `s` stand, and the caller still
    // checks the default `roadEvery` against the length of the road.
    if (it == j.end()) return true;
    const nlohmann::json& sc = *it;
    const std::string where = "scenery";
    if (!JsonFields::Object(
            sc, where, {"roadEvery", "snow", "ships", "portals", "swoops", "fireworks"}, error))
        return false;
    if (!JsonFields::Float(sc, "roadEvery", where, false, s.roadEvery, error, 1.f, kMaxRoadEvery))
        return false;
    // Reads one list of distances. Only their type is checked here; whether they lie within the
    // run is tested in ReadChart, which knows the finish.
    auto zs = [&](const char* key, std::vector<float>& out) {
        return ReadList(
            sc, key, out,
            [](const nlohmann::json& v, const std::string& w, float& z, std::string& e) {
                // Puts back the parent's name, so the message says "scenery." before the list's
                // own path.
                return ReadZ(v, "scenery." + w, z, e);
            },
            error, where);
    };
    return zs("snow", s.snow) && zs("ships", s.ships) && zs("portals", s.portals) &&
           zs("swoops", s.swoops) &&
           JsonFields::Bool(sc, "fireworks", where, false, s.fireworks, error);
}

// Reads the plain fields first because the later checks lean on them: the song length needs
// `speed` and `finish`, and every placed thing is tested against `finish`. On failure `c` may be
// half filled, so the caller must drop it.
bool ReadChart(const nlohmann::json& j, Chart& c, std::string& error) {
    if (!JsonFields::Object(j, "",
                            {"title", "artist", "bpm", "speed", "startColor", "spawns", "planes",
                             "speedPads", "stars", "finish", "scenery"},
                            error))
        return false;
    if (!(JsonFields::String(j, "title", "", false, c.title, error, kMaxTitle) &&
          JsonFields::String(j, "artist", "", false, c.artist, error, kMaxTitle) &&
          JsonFields::Int(j, "bpm", "", false, c.bpm, error, 30, 300) &&
          ReadSpeed(j, "speed", "", true, c.speed, error) &&
          ReadColour(j, "startColor", "", true, c.startColour, error) &&
          JsonFields::Float(j, "finish", "", true, c.finish, error, 0.f, kMaxFinish)))
        return false;
    // The range given to the reader above lets 0 itself through, so an empty run is refused here.
    if (c.finish <= 0.f)
        return Fail(error, "finish: " + Number(c.finish) + " is not ahead of the start");
    // The song is rendered for the level's length at its starting speed.
    if (c.finish / (kForwardFraction * float(c.speed)) > engine::Synth::kMaxSeconds)
        return Fail(error, "finish: " + Number(c.finish) + " at speed " + std::to_string(c.speed) +
                               " takes longer than " + Number(engine::Synth::kMaxSeconds / 60.f) +
                               " minutes, the longest song");

    if (!ReadList(j, "spawns", c.spawns, ReadSpawn, error)) return false;
    // The item readers do not know the finish, so positions are checked in a second pass once the
    // whole list has been read.
    for (size_t i = 0; i < c.spawns.size(); ++i)
        if (!InRun(c.spawns[i].z, c.finish, JsonFields::Path("spawns", i), error)) return false;

    auto readPlane = [](const nlohmann::json& p, const std::string& w, ChartPlane& plane,
                        std::string& e) {
        // Unlike a spawn's marker, a plane's speed is required; only its text may be left out.
        return JsonFields::Object(p, w, {"z", "color", "speed", "text"}, e) &&
               JsonFields::Float(p, "z", w, true, plane.z, e) &&
               ReadColour(p, "color", w, true, plane.colour, e) &&
               ReadSpeed(p, "speed", w, true, plane.speed, e) &&
               JsonFields::String(p, "text", w, false, plane.text, e, kMaxTitle);
    };
    if (!ReadList(j, "planes", c.planes, readPlane, error)) return false;
    for (size_t i = 0; i < c.planes.size(); ++i)
        if (!InRun(c.planes[i].z, c.finish, JsonFields::Path("planes", i), error)) return false;

    auto readPad = [](const nlohmann::json& p, const std::string& w, ChartSpeedPad& pad,
                      std::string& e) {
        return JsonFields::Object(p, w, {"z", "speed"}, e) &&
               JsonFields::Float(p, "z", w, true, pad.z, e) &&
               ReadSpeed(p, "speed", w, true, pad.speed, e);
    };
    if (!ReadList(j, "speedPads", c.speedPads, readPad, error)) return false;
    for (size_t i = 0; i < c.speedPads.size(); ++i)
        if (!InRun(c.speedPads[i].z, c.finish, JsonFields::Path("speedPads", i), error))
            return false;

    auto stars = j.find("stars");
    if (stars == j.end()) return Fail(error, "stars: missing (a level has three star points)");
    // The count must be exactly three, since the loop below fills `c.stars` by index.
    if (!stars->is_array() || stars->size() != 3)
        return Fail(error, "stars: " + stars->dump() + " is not a list of three distances");
    for (size_t i = 0; i < 3; ++i)
        if (!ReadZ((*stars)[i], JsonFields::Path("stars", i), c.stars[i], error) ||
            !InRun(c.stars[i], c.finish, JsonFields::Path("stars", i), error))
            return false;

    if (!ReadScenery(j, c.scenery, error)) return false;
    // Limits the number of pieces rather than their spacing: a finish of 20000 passes with
    // `roadEvery` 4, which makes 5000 pieces, but not with 1, which makes 20000.
    if (c.finish / c.scenery.roadEvery > kMaxRoadPieces)
        return Fail(error, "scenery.roadEvery: " + Number(c.scenery.roadEvery) +
                               " cuts the road to the finish (" + Number(c.finish) +
                               ") into more than " + Number(kMaxRoadPieces) + " pieces");
    // The four lists share one loop, so the message gives the offending z under "scenery" without
    // saying which list it came from.
    for (auto* list : {&c.scenery.snow, &c.scenery.ships, &c.scenery.portals, &c.scenery.swoops})
        for (float z : *list)
            if (!InRun(z, c.finish, "scenery", error)) return false;
    return true;
}

}  // namespace

const char* Chart::ColourName(ChartColour colour) {
    // A value outside the enumeration (a cast from a bad number) reads as the
    // first colour rather than as no colour: the callers store it as text.
    const char* name = colour_names::Name(colour);
    return name ? name : colour_names::kRed;
}

// Empty for a name that is no colour; ReadColour turns that into a message listing the names a
// chart may use.
std::optional<ChartColour> Chart::ParseColour(std::string_view name) {
    return colour_names::FromName<ChartColour>(name);
}

std::optional<Chart> Chart::FromJson(const nlohmann::json& j, std::string_view name,
                                     std::string_view source, std::string& error) {
    Chart c;
    c.name = std::string(name);
    // The fault is collected apart from `error`, which is written only on failure and then starts
    // with `source`, so the reader of the log knows which file to open.
    std::string fault;
    if (!ReadChart(j, c, fault)) {
        error = std::string(source) + ": " + fault;
        return std::nullopt;
    }
    // A chart with no title, or an empty one, is shown under its own name.
    if (c.title.empty()) c.title = c.name;
    return c;
}

// Checks the name, reads the file, then hands the JSON to FromJson. Each stage fails with its own
// wording, so the message shows whether the index, the file or its contents is at fault. Nothing
// is logged or remembered as refused here; LoadOrLog does that.
std::optional<Chart> Chart::Load(std::string_view name, std::string& error) {
    std::string nameError;
    // Must come before the name is joined into a path below.
    if (!JsonFields::AssetName(name, false, nameError)) {
        // Chart names come from the charts' index.
        error = std::string("A chart named in ") +
                (engine::Resources::DataDirectory() / kFolder / "index.json").string() + ": " +
                nameError;
        return std::nullopt;
    }
    const std::filesystem::path rel =
        std::filesystem::path(kFolder) / (std::string(name) + ".json");
    // The full path serves only the messages; the reading itself goes through the relative one.
    const std::string file = (engine::Resources::DataDirectory() / rel).string();
    std::string readError;
    std::optional<nlohmann::json> j = engine::Resources::ReadJson(rel, readError);
    if (!j) {
        error = "chart '" + std::string(name) + "': " + readError;
        return std::nullopt;
    }
    return FromJson(*j, name, file, error);
}

namespace {
// The charts refused in one world.
struct RefusedCharts : engine::WorldService {
    using WorldService::WorldService;
    // The std::less<> comparator lets Refused search with a string_view without building a string
    // first.
    std::set<std::string, std::less<>> names;
};
}  // namespace

// Knows only what LoadOrLog has recorded in the current world: a chart not tried yet, or refused
// through Load alone, reads as false, as does every name when there is no world. A recorded name
// stays, even if a later load succeeds.
bool Chart::Refused(std::string_view name) {
    engine::World* world = engine::World::TryCurrent();
    if (!world) return false;
    const auto& names = world->Service<RefusedCharts>().names;
    return names.find(name) != names.end();
}

std::vector<std::string> Chart::IndexNames() {
    std::vector<std::string> names;
    std::string error;
    std::optional<nlohmann::json> index =
        engine::Resources::ReadJson(std::string(kFolder) + "/index.json", error);
    // An index that cannot be read gives an empty list, and the reason is dropped.
    if (!index) return names;
    auto songs = index->find("songs");
    // A list of more than 1000 songs is ignored whole, not cut short.
    if (songs == index->end() || !songs->is_array() || songs->size() > 1000) return names;
    // An entry that is not a string is kept as an empty name, so positions still match the index:
    // ["a", 5, "b"] gives three names, with "b" still third.
    for (const nlohmann::json& entry : *songs)
        names.push_back(entry.is_string() ? entry.get<std::string>() : "");
    return names;
}

// Without a current world the refusal is not recorded, but the fault is still reported and the
// result is empty all the same.
std::optional<Chart> Chart::LoadOrLog(std::string_view name) {
    std::string error;
    std::optional<Chart> c = Load(name, error);
    if (!c)
        if (engine::World* world = engine::World::TryCurrent())
            world->Service<RefusedCharts>().names.emplace(name);
    // A level is read at start-up and again when it is played: its fault is
    // logged once.
    if (!c) engine::Resources::ReportFault(error);
    return c;
}

// Time to the finish at the starting speed alone; speed changes from planes, pads and markers are
// not counted. A finish of 800 at speed 20 gives 800 / 16 = 50 seconds. `speed` must be above 0,
// which holds for a chart that came through FromJson.
float Chart::DurationSeconds() const {
    return finish / (kForwardFraction * float(speed));
}
