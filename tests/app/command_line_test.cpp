#include <gtest/gtest.h>

#include "command_line.h"

namespace chroma {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--scene", "Home", "--seed", "42", "--save-dir", "/tmp/s",
                               "--screenshot", "a.png", "--at", "2.5", "--frames", "10", "--size",
                               "1080x1920"});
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
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.args[0] << ": " << r.error;
    }
    EXPECT_NE(Usage("chromaroll").find("--screenshot"), std::string::npos);
}

}  // namespace
}  // namespace chroma
