// A copy of the game's data folder with one file damaged: each kind of damage
// is refused with exactly one error that names the file and the field, and the
// game still boots to its home screen (without only what was broken) and still
// plays a song.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_song.h"
#include "game/home/game_controller.h"
#include "game/home/item_shop_so.h"
#include "game/run/drag_player.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "plugins/calendar/daily_reward_calendar.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is closed at the end of the statement, so the whole text is on disk before
// the game opens the file.
void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The kinds of damage, each a change to one file of the copy.
using Damage = std::function<void(const fs::path& file)>;

// Parses the file, replaces the value at a JSON pointer such as /spawns/0/z and writes everything
// out again. Indexing with a pointer creates an object key that is not there, so a misspelt
// pointer adds a field instead of failing in this function.
Damage Set(const char* pointer, nlohmann::json value) {
    return [pointer = std::string(pointer), value](const fs::path& file) {
        nlohmann::json j = nlohmann::json::parse(ReadText(file));
        j[nlohmann::json::json_pointer(pointer)] = value;
        WriteText(file, j.dump(1));
    };
}
// Text no JSON library writes (1e400, huge integers as written).
Damage Rewrite(const char* pattern, const char* replacement) {
    // Works on the raw text, so the result may be something the library would not write itself.
    // Only the first match changes. The assertion leaves just this lambda, not the test, and
    // guards against a pattern that no longer matches the shipped file.
    return [pattern = std::string(pattern),
            replacement = std::string(replacement)](const fs::path& file) {
        const std::string before = ReadText(file);
        const std::string after = std::regex_replace(before, std::regex(pattern), replacement,
                                                     std::regex_constants::format_first_only);
        ASSERT_NE(before, after) << "the damage must change " << file;
        WriteText(file, after);
    };
}
Damage Whole(std::string text) {
    return [text = std::move(text)](const fs::path& file) { WriteText(file, text); };
}
// Puts a directory under the file's own name, with another inside it. The path still exists, so
// this differs from a missing file: opening or reading it is what has to be refused.
Damage Folder() {
    return [](const fs::path& file) {
        fs::remove(file);
        fs::create_directories(file / "inside");
    };
}
// The brackets balance, so the text is valid JSON and depth is its only fault. At 400,000 bytes it
// is also far smaller than the file in the "too large" case, which keeps the two limits apart.
Damage Deep() {
    return [](const fs::path& file) {
        WriteText(file, std::string(200000, '[') + std::string(200000, ']'));
    };
}

// Larger than any song count in use, so the expected number of cards is clamped to zero: with 12
// songs, max(0, 12 - 1000) gives 0.
constexpr int kAll = 1000;

// The songs the shipped list offers.
int ShippedSongs() {
    // Counts in the shipped folder and not in the damaged copy, so a case that ruins
    // songs/index.json does not alter its own expectation.
    return int(
        nlohmann::json::parse(ReadText(fs::path(CHROMA_DATA_DIR) / "songs" / "index.json"))["songs"]
            .size());
}

// One row of the tables below. `what` becomes the test name and must be unique within its suite;
// "a folder" can appear under both Charts and Songs because the suite's prefix tells them apart.
struct Case {
    const char* what;
    const char* file;  // below the data folder
    Damage damage;
    const char* field;  // what the one error names besides the file
    int lost =
        0;  // song cards the damage takes off the home screen (a broken song or level has none)
};

// Gives each test its own fresh copy of the data, so damage never touches the shipped folder or
// carries over to the next case. The plain fixture serves the undamaged run, and DamagedData adds
// the case parameter to it.
class DataCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process use the same path in turn, so whatever is left there is removed
        // before copying.
        dir_ = fs::temp_directory_path() / ("chroma-damaged-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(CHROMA_DATA_DIR, dir_, fs::copy_options::recursive);
        engine::Resources::SetDataDirectory(dir_);
    }
    void TearDown() override {
        engine::Resources::SetDataDirectory({});
        fs::remove_all(dir_);
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }

    static bool InScene(engine::World& world, const char* name) {
        return world.activeScene().name() == name;
    }
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more at the end, so success on the last frame still counts. It can run twice on the same
    // frame and should therefore change nothing.
    static bool RunUntil(engine::World& world, const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds && !done(); t += world.options().frameSeconds) world.Step();
        return done();
    }
    static int SongCards(engine::World& world) {
        int n = 0;
        for (ButtonChoseScript* b : world.FindObjectsOfType<ButtonChoseScript>(true))
            if (b->gameObject().activeSelf()) ++n;
        return n;
    }

    // Boots to the home screen and plays the first song for a while, twice
    // (a second visit reads the per-level data again); returns the errors.
    std::vector<std::string> PlayTheGame(int& songCards, bool& played) {
        // The sink writes into this local list by reference, so it has to be removed before the
        // function returns. The world lives in the inner block and is destroyed first, which means
        // errors logged while it shuts down are collected too. Warnings are ignored.
        std::vector<std::string> errors;
        const int sink = engine::Log::AddSink([&](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.emplace_back(e.text);
        });
        {
            engine::World world;
            GameBuildList::Register(world);
            world.LoadSceneNow("Boot");
            // Boot gets three seconds of game time to reach Home. If it does not, `played` stays
            // false and the visits below are skipped, but the cards are still counted.
            played = RunUntil(
                world, [&] { return InScene(world, "Home"); }, 3.f);
            world.RunFor(0.5f);
            songCards = SongCards(world);
            // The returned services are not used; they are fetched here so that whatever they log
            // on the way is heard by the sink.
            world.Service<plugins::DailyRewardCalendar>();
            world.Service<engine::Device>();
            // The loop goes on only while `played` is true, so assigning it anew inside cannot
            // cover up an earlier failure. A visit counts when scene "1" loads, is still the
            // active scene a second later and has a player. Returning to Home in between makes the
            // second visit a new load.
            for (int visit = 0; visit < 2 && played; ++visit) {
                played = world.LoadSceneNow("1");
                world.RunFor(1.f);
                played = played && InScene(world, "1") && DragPlayer::instance;
                world.LoadSceneNow("Home");
                world.RunFor(0.2f);
            }
        }
        engine::Log::RemoveSink(sink);
        return errors;
    }

    fs::path dir_;
};

class DamagedData : public DataCopy, public ::testing::WithParamInterface<Case> {};

// The baseline for the damaged cases: with nothing changed there are no errors at all, so the
// single error each of them expects can be put down to its damage.
TEST_F(DataCopy, TheShippedDataPlaysWithoutAnError) {
    int cards = 0;
    bool played = false;
    const std::vector<std::string> errors = PlayTheGame(cards, played);
    // The streamed message is evaluated only when the expectation fails, and then the list has at
    // least one entry, so front() is never called on an empty one.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(cards, ShippedSongs());
    EXPECT_TRUE(played);
}

TEST_P(DamagedData, IsOneErrorNamingFileAndFieldAndTheGameStillPlays) {
    const Case& c = GetParam();
    // The damage has to come after SetUp has made the copy and before the world is built, since
    // the game reads its data while it boots and plays.
    c.damage(dir_ / c.file);
    int cards = 0;
    bool played = false;
    const std::vector<std::string> errors = PlayTheGame(cards, played);
    // This must be an assertion that ends the test, because the lines below read errors[0]. On
    // failure the lambda lists every error, each cut to 300 characters so that a huge quoted value
    // does not flood the output.
    ASSERT_EQ(errors.size(), 1u) << [&] {
        std::string all;
        for (const auto& e : errors) all += e.substr(0, 300) + "\n";
        return all;
    }();
    // Only the last part of the path is looked for: charts/neon_skyline.json has to appear as
    // neon_skyline.json.
    EXPECT_NE(errors[0].find(fs::path(c.file).filename().string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
    EXPECT_LT(errors[0].size(), 600u) << "a damaged value is quoted short";
    EXPECT_EQ(cards, std::max(0, ShippedSongs() - c.lost));
    EXPECT_TRUE(played) << "the first song still plays";
}

const nlohmann::json kHuge = 4294967311ull;  // 2^32 + 15: read as 15 when narrowed
// Far longer than the 600 characters an error may have, so a message that repeats the name in full
// fails the length check.
const std::string kLongName(20000, 'a');

// Every row costs one card. Several numbers would look harmless if cut to 32 bits: the finish
// 4294967776 is 2^32 + 480 and the roadEvery 4294967316 is 2^32 + 20, so the range check must see
// the full value. The oversized file is 2,097,152 spaces before an empty object, valid JSON whose
// size is the fault.
INSTANTIATE_TEST_SUITE_P(
    Charts, DamagedData,
    ::testing::Values(
        Case{"wrong type", "charts/neon_skyline.json", Set("/speed", "fast"), "speed", 1},
        Case{"narrowed integer", "charts/neon_skyline.json", Set("/bpm", kHuge), "bpm", 1},
        Case{"finish past any song", "charts/neon_skyline.json", Set("/finish", 4294967776.0),
             "finish", 1},
        Case{"finish as infinity", "charts/neon_skyline.json",
             Rewrite(R"("finish": [0-9.]+)", R"("finish": 1e400)"), "1e400", 1},
        Case{"road cut too fine", "charts/neon_skyline.json",
             Set("/scenery/roadEvery", 4294967316.0), "scenery.roadEvery", 1},
        Case{"road pieces too many", "charts/neon_skyline.json", Set("/scenery/roadEvery", 0.01),
             "roadEvery", 1},
        Case{"unknown colour", "charts/neon_skyline.json", Set("/startColor", "Green"),
             "startColor", 1},
        Case{"content behind the start", "charts/neon_skyline.json", Set("/spawns/0/z", -5),
             "spawns[0]", 1},
        Case{"ball off the road", "charts/neon_skyline.json", Set("/spawns/0/red", 1e30),
             "spawns[0].red", 1},
        Case{"a list at the top", "charts/neon_skyline.json", Whole("[]"), "one JSON object", 1},
        Case{"null at the top", "charts/neon_skyline.json", Whole("null"), "one JSON object", 1},
        Case{"a folder", "charts/neon_skyline.json", Folder(), "folder", 1},
        Case{"deep nesting", "charts/neon_skyline.json", Deep(), "nest deeper", 1},
        Case{"too large", "charts/neon_skyline.json", Whole(std::string(2 << 20, ' ') + "{}"),
             "bytes", 1},
        Case{"a long chart name", "charts/index.json", Set("/songs/1", kLongName), "asset name",
             1}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "road cut too fine" is
        // registered as road_cut_too_fine.
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The damage stays off the first song, which must still play. "../charts/test" points at a chart
// that ships, so it has to be refused for being a path and not for leading nowhere. In the last
// row the list itself is unreadable: no cards remain, yet scene "1" must still load.
INSTANTIATE_TEST_SUITE_P(
    Songs, DamagedData,
    ::testing::Values(
        Case{"wrong type", "songs/neon_skyline.json", Set("/songName", 5), "songName", 1},
        Case{"price as 1e300", "songs/neon_skyline.json",
             Rewrite(R"("priceSong": [0-9]+)", R"("priceSong": 1e300)"), "priceSong", 1},
        Case{"narrowed price", "songs/neon_skyline.json", Set("/priceSong", kHuge), "priceSong", 1},
        Case{"negative speed", "songs/neon_skyline.json", Set("/speedSong", -3), "speedSong", 1},
        Case{"duplicate id", "songs/neon_skyline.json", Set("/id", 0), "id 0", 1},
        Case{"a folder", "songs/neon_skyline.json", Folder(), "folder", 1},
        Case{"null at the top", "songs/neon_skyline.json", Whole("null"), "one JSON object", 1},
        Case{"a long asset name", "songs/index.json", Set("/songs/1/asset", kLongName),
             "songs[1].asset", 1},
        Case{"a path for a name", "songs/index.json", Set("/songs/1/asset", "../charts/test"),
             "songs[1].asset", 1},
        Case{"an asset listed twice", "songs/index.json", Set("/songs/1/asset", "test_drive"),
             "listed twice", 1},
        Case{"narrowed colour binding", "songs/index.json", Set("/songs/1/lvlColor", kHuge),
             "songs[1].lvlColor", 1},
        Case{"deep nesting", "songs/index.json", Deep(), "nest deeper", kAll}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// These rows leave `lost` at 0: a fault in the shop, rewards, ads, materials or palette may not
// take a song card away. The largest daily reward, 18446744073709551615, is 2^64 - 1 and would
// turn into -1 as a signed 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Others, DamagedData,
    ::testing::Values(
        Case{"shop price negative", "shop/ball1.json", Set("/price", -5), "price"},
        Case{"shop duplicate id", "shop/ball1.json", Set("/idItem", 0), "idItem"},
        Case{"shop item a folder", "shop/ball1.json", Folder(), "folder"},
        Case{"shop path for a name", "shop/index.json", Set("/balls/1/asset", "../songs/index"),
             "balls[1].asset"},
        Case{"shop long name", "shop/index.json", Set("/roads/1/asset", kLongName),
             "roads[1].asset"},
        Case{"achievement goal negative", "achievements/achievements.json",
             Set("/achievements/0/goal", -1), "achievements[0].goal"},
        Case{"achievement prize narrowed", "achievements/achievements.json",
             Set("/achievements/0/coinBonusAmount", kHuge), "achievements[0].coinBonusAmount"},
        Case{"achievement duplicate id", "achievements/achievements.json",
             Set("/achievements/1/ID", "AchieveScore500"), "used by an earlier row"},
        Case{"material wrong type", "materials/Coin.json", Set("/shader", 5), "shader"},
        Case{"material float 1e300", "materials/Coin.json", Set("/floats/_Glossiness", 1e300),
             "_Glossiness"},
        Case{"material a folder", "materials/Coin.json", Folder(), "folder"},
        Case{"ad limit narrowed", "ads/AdmodData.json", Set("/limitVideoReward", kHuge),
             "limitVideoReward"},
        Case{"ad fill rate narrowed", "ads/AdNetworkSdk.json", Set("/fillRatePercent", kHuge),
             "fillRatePercent"},
        Case{"ad delay 1e300", "ads/AdPlacementSdk.json", Set("/loadSeconds", 1e300),
             "loadSeconds"},
        Case{"app identifier wrong type", "settings/app.json", Set("/identifier", 5), "identifier"},
        Case{"app settings a list", "settings/app.json", Whole("[]"), "one JSON object"},
        Case{"app settings null", "settings/app.json", Whole("null"), "one JSON object"},
        Case{"daily reward wraps", "rewards/daily.json",
             Set("/days/0/reward", 18446744073709551615ull), "days[0].reward"},
        Case{"daily reward negative", "rewards/daily.json", Set("/days/0/reward", -1),
             "days[0].reward"},
        Case{"palette unknown colour", "run/palette.json", Set("/red", "Green"), "red"},
        Case{"palette deep", "run/palette.json", Deep(), "nest deeper"}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

}  // namespace
