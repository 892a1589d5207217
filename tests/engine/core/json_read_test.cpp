// The strict field reader every data reader shares, and the data folder's own
// refusals: numbers out of range are refused before they are converted, depth
// and size are capped before the parser runs, names are checked before they
// become paths, and a missing data folder is one error however many readers ask.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <unistd.h>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"

namespace {

using engine::JsonRead;
using nlohmann::json;

// Each row goes through JsonRead::Int as a one-field object. The range has to be compared at the
// value's full width, since a 64-bit number cut to 32 bits first can land inside the range and
// look valid.
TEST(JsonReadNumbers, WholeNumbersAreCheckedBeforeTheyAreNarrowed) {
    struct Case {
        json value;
        int lo, hi;
        bool ok;
        int read;
    };
    // 2^64 - 1 would turn into -1 if read as signed, and INT_MIN - 1 would wrap to INT_MAX, both
    // inside the full int range, so a check made after the conversion would accept them. The upper
    // end belongs to the range: INT_MAX passes with hi at INT_MAX.
    const Case cases[] = {
        {15, 0, 100, true, 15},
        {4294967311ull, 0, 100, false, 0},            // 2^32 + 15 is not 15
        {4294967311ull, INT_MIN, INT_MAX, false, 0},  // nor any int
        {18446744073709551615ull, INT_MIN, INT_MAX, false, 0},
        {-1, 0, 100, false, 0},
        {int64_t(INT_MIN) - 1, INT_MIN, INT_MAX, false, 0},
        {INT_MAX, INT_MIN, INT_MAX, true, INT_MAX},
        {-5, -10, -1, true, -5},
        {3, 5, 10, false, 0},  // unsigned below a positive floor
        {2.5, 0, 100, false, 0},
        {1e300, INT_MIN, INT_MAX, false, 0},
        {"7", 0, 100, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        int out = 0;
        std::string error;
        EXPECT_EQ(JsonRead::Int(json{{"n", c.value}}, "n", "row", true, out, error, c.lo, c.hi),
                  c.ok)
            << error;
        EXPECT_EQ(out, c.read);
        if (!c.ok) {
            // rfind from position 0 matches only at the very start, so the message must open with
            // the place and the key.
            EXPECT_EQ(error.rfind("row.n: ", 0), 0u) << error;
        }
    }
}

TEST(JsonReadNumbers, RealNumbersAreFiniteAndInTheirRangeBeforeTheyBecomeFloats) {
    struct Case {
        json value;
        float lo, hi;
        bool ok;
    };
    // NaN compares false with both ends, so a test for below lo or above hi alone would let it
    // through. 4294967776 is 2^32 + 480 and would pass as 480 if cut to 32 bits. A boolean is not
    // taken as the number 1.
    const Case cases[] = {
        {0.5, 0.f, 1.f, true},
        {1e300, -FLT_MAX, FLT_MAX, false},  // finite as a double, infinite as a float
        {-1e39, -FLT_MAX, FLT_MAX, false},
        {std::numeric_limits<double>::quiet_NaN(), -FLT_MAX, FLT_MAX, false},
        {std::numeric_limits<double>::infinity(), -FLT_MAX, FLT_MAX, false},
        {1.0000001, 0.f, 1.f, false},
        {4294967776ull, 0.f, 20000.f, false},
        {true, 0.f, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        float out = -7.f;
        std::string error;
        EXPECT_EQ(JsonRead::Float(json{{"x", c.value}}, "x", "", true, out, error, c.lo, c.hi),
                  c.ok)
            << error;
        if (!c.ok) {
            EXPECT_EQ(out, -7.f) << "a refused value is not written";
        }
        EXPECT_TRUE(std::isfinite(out));
    }
    engine::Vec3 v;
    std::string error;
    EXPECT_FALSE(JsonRead::Vec3(json{{"p", {0, 1e300, 0}}}, "p", "", true, v, error));
    EXPECT_NE(error.find("p:"), std::string::npos);
}

TEST(JsonReadFields, TextListsAndObjectsHaveTheirLimits) {
    std::string error, text;
    EXPECT_FALSE(JsonRead::String(json{{"t", std::string(5000, 'x')}}, "t", "", true, text, error));
    EXPECT_NE(error.find("5000 characters"), std::string::npos) << error;
    EXPECT_TRUE(JsonRead::String(json{{"t", "ok"}}, "t", "", true, text, error));
    const json* list = nullptr;
    EXPECT_FALSE(
        JsonRead::List(json{{"l", json::array({1, 2, 3})}}, "l", "", true, 2, list, error));
    EXPECT_FALSE(JsonRead::List(json{{"l", 5}}, "l", "", true, 2, list, error));
    // An absent optional list is a success that leaves the pointer null, so a caller has to test
    // the pointer as well as the result.
    EXPECT_TRUE(JsonRead::List(json::object(), "l", "", false, 2, list, error));
    EXPECT_EQ(list, nullptr);
    // A reader handed a list or null where it expects an object refuses it.
    int n = 0;
    // The field is optional here, yet both calls fail: a missing field is only allowed when there
    // is an object for it to be missing from.
    EXPECT_FALSE(JsonRead::Int(json::array(), "n", "", false, n, error));
    EXPECT_FALSE(JsonRead::Int(json(nullptr), "n", "", false, n, error));
    // An unknown key of 20,000 characters is quoted short.
    EXPECT_FALSE(JsonRead::Object(json{{std::string(20000, 'k'), 1}}, "", {"a"}, error));
    EXPECT_LT(error.size(), 200u);
}

TEST(JsonReadParse, DepthAndSizeAreRefusedBeforeTheParserRuns) {
    struct Case {
        std::string text;
        bool ok;
        const char* says;
    };
    // The limit is exact: 32 levels pass, 33 do not. The 33 open braces are never closed, yet the
    // error is about depth and not syntax, which shows the depth check comes first. In the text
    // row, ending the string at the escaped quote would count the 100 braces after it and refuse a
    // valid file.
    const Case cases[] = {
        {std::string(200000, '[') + std::string(200000, ']'), false, "nest deeper than 32"},
        {std::string(33, '{'), false, "nest deeper"},
        {std::string(32, '[') + std::string(32, ']'), true, ""},
        // Brackets inside text do not nest, escaped quotes do not end it.
        {"{\"a\": \"" + std::string(100, '[') + "\\\"" + std::string(100, '{') + "\"}", true, ""},
        {std::string(JsonRead::kMaxFileBytes + 1, ' '), false, "bytes"},
        {"{\"a\": 1e400}", false, "number overflow"},
        {"{\"a\": NaN}", false, "parse error"},
        {"", false, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        EXPECT_EQ(JsonRead::Parse(c.text, error).has_value(), c.ok) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(JsonReadNames, OnlyPlainNamesBecomePaths) {
    struct Case {
        std::string name;
        bool folders;
        bool ok;
    };
    // The last row passes its length because a plain C string would stop at the zero byte and be
    // tested as the valid name a. With folders allowed, every part between slashes must still be a
    // name, so a//b and a/ fail on an empty part.
    const Case cases[] = {
        {"ball0", false, true},
        {"test_drive", false, true},
        {"RoadMat/Road0", true, true},
        {"RoadMat/Road0", false, false},
        {"..", false, false},
        {"../songs/index", true, false},
        {"a/../b", true, false},
        {"/etc/passwd", true, false},
        {"a//b", true, false},
        {"a/", true, false},
        {"", false, false},
        {"a b", false, false},
        {"a\\b", false, false},
        {"caf\xC3\xA9", false, false},
        {std::string(64, 'a'), false, true},
        {std::string(65, 'a'), false, false},
        {std::string(20000, 'a'), true, false},
        {std::string("a\0b", 3), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        std::string error;
        EXPECT_EQ(JsonRead::AssetName(c.name, c.folders, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_LT(error.size(), 250u) << "a long name is quoted short";
        }
    }
}

// A data folder of the test's own.
class DataFolder : public ::testing::Test {
  protected:
    // The process id keeps test runs at the same time apart. The folder is removed and not
    // created, so a test starts with it missing and makes what it needs.
    DataFolder()
        : dir_(std::filesystem::temp_directory_path() /
               ("chroma-json-read-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        engine::Resources::SetDataDirectory(dir_);
    }
    ~DataFolder() override {
        // The setting is static and would outlast the fixture, so it is replaced before the folder
        // goes.
        engine::Resources::SetDataDirectory({});
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(DataFolder, AMissingDataFolderIsOneErrorHoweverManyReadersAsk) {
    engine::World world;
    engine::LogCapture log;
    // Nine requests in all, three in each round, must add up to one logged error.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine::Resources::Load<engine::Material>("Coin"), nullptr);
        EXPECT_EQ(engine::Resources::Load<engine::Material>("Sky"), nullptr);
        std::string error;
        EXPECT_FALSE(engine::Resources::ReadJson("run/palette.json", error));
        engine::Resources::ReportFault(error);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(dir_.string(), engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("data folder", engine::LogLevel::Error));
}

TEST_F(DataFolder, ADataFileThatIsAFolderOrNotAnObjectIsRefusedNamingIt) {
    std::filesystem::create_directories(dir_ / "run" / "palette.json");
    std::filesystem::create_directories(dir_ / "settings");
    std::string error;
    EXPECT_FALSE(engine::Resources::ReadJson("run/palette.json", error));
    EXPECT_NE(error.find("palette.json"), std::string::npos);
    EXPECT_NE(error.find("folder"), std::string::npos);
    for (const char* text : {"[]", "null", "5", "\"text\""}) {
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before ReadJson opens the file. Each text is valid JSON and is refused only for its
        // top-level type.
        std::ofstream(dir_ / "settings" / "app.json") << text;
        EXPECT_FALSE(engine::Resources::ReadJson("settings/app.json", error)) << text;
        EXPECT_NE(error.find("app.json: a data file holds one JSON object"), std::string::npos)
            << error;
    }
}

}  // namespace
