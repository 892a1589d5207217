// LevelFiles' writer (see level_files.h).
//
// The chart text is written by hand rather than through the JSON library's
// printer: one spawn, plane or pad a line, numbers to two decimals without
// trailing zeros (Num), so a regenerated level diffs line by line against the committed
// file. Each song's seed is a hash of its asset name, so the same song always
// gives the same level whatever its place in the list. The start colour comes
// from the song list's colour code, read through the song buttons' table.
#include "game/levels/level_files.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/resources.h"
#include "game/core/colour_names.h"
#include "game/levels/level_check.h"
#include "game/levels/level_generator.h"
#include "game/music/score_reader.h"

namespace {

// Two decimals are printed first, then zeros are stripped from the right and a point left bare
// goes too: 3.50 becomes 3.5 and 12.00 becomes 12. Stripping stops at the point, so 100.00 gives
// 100 and not 1.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative such as -0.004 prints as -0.00 and strips down to -0. Folding it into 0
    // keeps a rounding leftover from showing up as a changed line.
    if (s == "-0") s = "0";
    return s;
}

// A point at exactly y 0.5 and z 0 shrinks to its x alone; any other is written as [x, y, z]. The
// generator builds its groups with those two literals, so the exact float comparison holds for
// them.
std::string Pos(const engine::Vec3& p, float baseX = 0.f) {
    (void)baseX;
    if (p.y == 0.5f && p.z == 0.f) return Num(p.x);
    return "[" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]";
}

// dump adds the quotation marks and escapes quotes, backslashes and control characters, so a title
// can hold them without breaking the hand-built text. It throws on a string that is not valid
// UTF-8.
std::string Quote(const std::string& s) {
    return nlohmann::json(s).dump();
}

// Each case leaves its object open, so that the optional keys after the switch can still be
// appended before the one closing brace.
std::string SpawnLine(const ChartSpawn& s) {
    std::string o;
    switch (s.kind) {
        case ChartSpawn::Kind::BallGroup:
            // a, b and c hold the red, blue and yellow balls here, the column order of the
            // generator's layouts; for a coin holder the same three fields hold its two balls and
            // its coin.
            o = "{\"kind\": \"balls\", \"z\": " + Num(s.z) + ", \"red\": " + Pos(s.a) +
                ", \"blue\": " + Pos(s.b) + ", \"yellow\": " + Pos(s.c);
            break;
        case ChartSpawn::Kind::MovingBall:
            o = "{\"kind\": \"movingBall\", \"z\": " + Num(s.z) + ", \"x\": " + Num(s.x) +
                ", \"color\": " + Quote(colour_names::Name(s.colour)) +
                ", \"missText\": " + (s.missText ? "true" : "false");
            if (s.sway > 0.f) o += ", \"sway\": " + Num(s.sway);
            break;
        case ChartSpawn::Kind::Coin:
            o = "{\"kind\": \"coin\", \"z\": " + Num(s.z) + ", \"x\": " + Num(s.x);
            break;
        case ChartSpawn::Kind::CoinHolder:
            o = "{\"kind\": \"coinHolder\", \"z\": " + Num(s.z) + ", \"x\": " + Num(s.x) +
                ", \"color\": " + Quote(colour_names::Name(s.colour)) + ", \"ball1\": " + Pos(s.a) +
                ", \"ball2\": " + Pos(s.b) + ", \"coin\": " + Pos(s.c);
            break;
    }
    // The optional keys appear only when set. A burst coin from the generator ends in its speed, a
    // plain coin right after its x.
    if (s.hasSpeed) o += ", \"speed\": " + std::to_string(s.speed);
    if (s.initialization) o += ", \"initialization\": true";
    return o + "}";
}

// The separator goes in front of every item but the first, so an empty list gives [] and 40, 360
// gives [40, 360].
std::string List(const std::vector<float>& v) {
    std::string o = "[";
    for (size_t i = 0; i < v.size(); ++i) o += (i ? ", " : "") + Num(v[i]);
    return o + "]";
}

// This is 64-bit FNV-1a: xor in a byte, then multiply, wrapping modulo 2^64. The cast through
// uint8_t stops bytes above 127 from being sign-extended where char is signed, which would give
// another seed, and so another level, on another platform.
uint64_t Seed(const std::string& name) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : name) h = (h ^ uint64_t(uint8_t(c))) * 0x100000001b3ull;
    return h;
}

}  // namespace

std::string LevelFiles::Text(const Chart& c) {
    std::string o = "{\n";
    o += "  \"title\": " + Quote(c.title) + ",\n";
    o += "  \"artist\": " + Quote(c.artist) + ",\n";
    o += "  \"bpm\": " + std::to_string(c.bpm) + ",\n";
    o += "  \"speed\": " + std::to_string(c.speed) + ",\n";
    o += "  \"startColor\": " + Quote(colour_names::Name(c.startColour)) + ",\n";
    o += "  \"spawns\": [\n";
    // JSON allows no comma after the last item, so the last spawn ends in a bare newline; the
    // planes below follow the same rule.
    for (size_t i = 0; i < c.spawns.size(); ++i)
        o += "    " + SpawnLine(c.spawns[i]) + (i + 1 < c.spawns.size() ? ",\n" : "\n");
    o += "  ],\n  \"planes\": [\n";
    for (size_t i = 0; i < c.planes.size(); ++i) {
        const ChartPlane& p = c.planes[i];
        o += "    {\"z\": " + Num(p.z) + ", \"color\": " + Quote(colour_names::Name(p.colour)) +
             ", \"speed\": " + std::to_string(p.speed) + ", \"text\": " + Quote(p.text) + "}" +
             (i + 1 < c.planes.size() ? ",\n" : "\n");
    }
    o += "  ],\n  \"speedPads\": [";
    for (size_t i = 0; i < c.speedPads.size(); ++i)
        o += std::string(i ? ", " : "") + "{\"z\": " + Num(c.speedPads[i].z) +
             ", \"speed\": " + std::to_string(c.speedPads[i].speed) + "}";
    o += "],\n";
    o += "  \"stars\": [" + Num(c.stars[0]) + ", " + Num(c.stars[1]) + ", " + Num(c.stars[2]) +
         "],\n";
    o += "  \"finish\": " + Num(c.finish) + ",\n";
    const ChartScenery& s = c.scenery;
    o += "  \"scenery\": {\"roadEvery\": " + Num(s.roadEvery) + ", \"snow\": " + List(s.snow) +
         ", \"ships\": " + List(s.ships) + ", \"portals\": " + List(s.portals) +
         ", \"swoops\": " + List(s.swoops) +
         ", \"fireworks\": " + (s.fireworks ? "true" : "false") + "}\n}\n";
    return o;
}

// Today's songs are a loop (a four-to-the-floor groove under a two-bar line
// of eighth notes) with no sections of their own: the map cuts them into
// eight-bar phrases whose energy rises and falls (quiet, lively, loud,
// middling), so that each phrase gets its own pace and colour.
std::optional<music::MusicMap> LevelFiles::SongMap(const nlohmann::json& asset,
                                                   const std::string& where, std::string& error) {
    // find also returns end() when the asset is not an object at all, so that case gets this error
    // too instead of an exception.
    auto song = asset.find("song");
    if (song == asset.end() || !song->is_object()) {
        error = where + ": song: missing (the song's score)";
        return std::nullopt;
    }
    std::optional<music::Score> score = music::ScoreReader::Read(*song, "song", error);
    if (!score) {
        // The right side is built in full before the assignment, so the reader's own message
        // survives behind the file name.
        error = where + ": " + error;
        return std::nullopt;
    }
    return music::MapOf(*score);
}

bool LevelFiles::Make(std::vector<File>& out, std::string& error,
                      std::vector<std::string>* summary) {
    std::optional<nlohmann::json> index = engine::Resources::ReadJson("songs/index.json", error);
    if (!index) return false;
    std::vector<std::string> names;
    // On this non-const object a missing songs key is created as null, whose size is 0: the loop
    // is skipped and the index lists no songs.
    const nlohmann::json& songs = (*index)["songs"];
    for (size_t i = 0; i < songs.size(); ++i) {
        const std::string asset = songs[i].value("asset", "");
        // The hand-made song gets no chart text and no summary line, but its chart name still
        // takes its place in the index.
        if (asset == kHandMadeSong) {
            names.push_back(kHandMadeChart);
            continue;
        }
        const std::string file = "songs/" + asset + ".json";
        std::optional<nlohmann::json> song = engine::Resources::ReadJson(file, error);
        if (!song) return false;
        std::optional<music::MusicMap> map = SongMap(*song, file, error);
        if (!map) return false;
        LevelPlan plan;
        plan.name = asset;
        plan.title = song->value("songName", asset);
        plan.artist = song->value("artistName", "");
        // The place counts every entry of the list, the hand-made one included, so a song right
        // behind a hand-made first entry has place 1.
        plan.place = int(i);
        plan.speed = song->value("speedSong", 15);
        const int lvl = songs[i].value("lvlColor", 1);
        // A code outside the three reads as the songs' default, 1 (red).
        const char* start = colour_names::SongCodeName(lvl);
        // The result is dereferenced without a test, so every name SongCodeName can return must be
        // one that FromName knows.
        plan.startColour = *colour_names::FromName<ChartColour>(start ? start : colour_names::kRed);
        plan.seed = Seed(asset);
        const Chart chart = LevelGenerator::Generate(*map, plan);
        // The checks run before anything is appended for this song, so no failing chart reaches
        // `out`. Charts of earlier songs stay there, so a caller must use `out` only after a true
        // result.
        const std::vector<std::string> problems = LevelCheck::Problems(chart);
        if (!problems.empty()) {
            error = file + ": the level made for it fails its checks: " + problems.front();
            return false;
        }
        out.push_back({"charts/" + asset + ".json", Text(chart)});
        names.push_back(asset);
        if (summary) {
            int groups = 0, coins = 0, movers = 0;
            for (const ChartSpawn& s : chart.spawns) {
                // A comparison adds 1 or 0, so one pass counts the three kinds; a speed-burst coin
                // counts as a coin.
                groups += s.kind == ChartSpawn::Kind::BallGroup;
                coins += s.kind == ChartSpawn::Kind::Coin;
                movers += s.kind == ChartSpawn::Kind::MovingBall;
            }
            std::string speeds;
            for (const ChartPlane& p : chart.planes)
                speeds += (speeds.empty() ? "" : " ") + std::to_string(p.speed);
            // The finish time from the checker's walk stands beside the song's length, so a level
            // that drifts from its music can be seen in the summary.
            summary->push_back(asset + ": " + std::to_string(groups) + " groups, " +
                               std::to_string(coins) + " coins, " + std::to_string(movers) +
                               " moving balls, " + std::to_string(chart.planes.size()) +
                               " planes (speeds " + speeds + "), " +
                               Num(LevelCheck::Walk(chart).TimeAt(chart.finish)) +
                               " s to the finish of a " + Num(map->length) + " s song");
        }
    }
    std::string list = "{\"songs\": [";
    for (size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + Quote(names[i]);
    // The index goes in last because `names` is complete only after the loop.
    out.push_back({"charts/index.json", list + "]}\n"});
    return true;
}
