#include <gtest/gtest.h>

#include "command_line.h"

namespace chroma {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--scene", "Home", "--seed", "42", "--save-dir", "/tmp/s",
                               "--screenshot", "a.png", "--at", "2.5", "--frames", "10", "--size",
                               "1080x1920", "--run-for", "120", "--autoplay", "--stats"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Home");
    EXPECT_EQ(r.options.seed, 42ull);
    EXPECT_EQ(r.options.saveDir, "/tmp/s");
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_FLOAT_EQ(r.options.screenshotAt, 2.5f);
    EXPECT_EQ(r.options.frames, 10);
    EXPECT_EQ(r.options.width, 1080);
    EXPECT_EQ(r.options.height, 1920);
    EXPECT_FLOAT_EQ(r.options.runFor, 120.f);
    EXPECT_EQ(r.options.autoPlay, AutoPlay::Steer);
    EXPECT_TRUE(r.options.stats);
}

TEST(CommandLine, PicksWhatTheAppDoesForThePlayer) {
    struct Case {
        std::vector<std::string> args;
        AutoPlay expected;
    };
    const Case cases[] = {
        {{}, AutoPlay::Off},
        {{"--autoplay"}, AutoPlay::Steer},
        {{"--tap-start"}, AutoPlay::TapStart},
        // Saying it twice is no conflict.
        {{"--tap-start", "--scene", "1", "--tap-start"}, AutoPlay::TapStart},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        ASSERT_EQ(r.error, "") << testing::PrintToString(c.args);
        EXPECT_EQ(r.options.autoPlay, c.expected) << testing::PrintToString(c.args);
    }
    const auto defaults = ParseCommandLine({}).options;
    EXPECT_LT(defaults.runFor, 0.f) << "no time limit unless asked";
    EXPECT_FALSE(defaults.stats);
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        const char* fault;
    };
    const Case cases[] = {
        {{"--fullscreen-please"}, "unknown option"},
        {{"--seed"}, "needs a value"},
        {{"--seed", "x1"}, "whole number"},
        {{"--frames", "-3"}, "whole number"},
        {{"--at", "soon"}, "seconds"},
        {{"--size", "540"}, "WIDTHxHEIGHT"},
        {{"--at", "inf"}, "seconds"},
        {{"--run-for", "0"}, "above 0"},
        {{"--run-for", "nan"}, "above 0"},
        {{"--run-for", "-5"}, "above 0"},
        {{"--run-for"}, "needs a value"},
        {{"--autoplay", "--tap-start"}, "exclude each other"},
        {{"--tap-start", "--autoplay"}, "exclude each other"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.args[0] << ": " << r.error;
    }
    for (const char* option : {"--screenshot", "--autoplay", "--tap-start", "--run-for", "--stats"})
        EXPECT_NE(Usage("chromaroll").find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace chroma
