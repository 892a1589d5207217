// The app's command line: every option read, the auto player's mode picked
// from them, unknown options and bad values refused with a message (a value
// never swallows the next option), and the save folder made or refused.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "command_line.h"

namespace chroma {
namespace {

// The options share one long command line, so a value that was read wrongly would also upset its
// neighbours. Options that conflict with these, such as --tap-start with --autoplay or --record
// with --screenshot, have to stay out of it and appear in the tests below.
TEST(CommandLine, ReadsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--scene", "Home", "--seed", "42", "--save-dir",
                               "/tmp/s", "--screenshot", "a.png", "--at", "2.5", "--frames", "10",
                               "--size", "1080x1920", "--run-for", "120", "--autoplay", "--stats"});
    // An assertion that stops the test, because the options mean nothing once the line was
    // refused.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Home");
    EXPECT_EQ(r.options.seed, 42ull);
    EXPECT_EQ(r.options.saveDir, "/tmp/s");
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_FLOAT_EQ(r.options.screenshotAt, 2.5f);
    EXPECT_EQ(r.options.frames, 10);
    // Width and height differ, so a swap of the two halves of 1080x1920 would show.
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
        // A refused line ends the whole test here, not just this case, so the message prints the
        // arguments to tell which one it was.
        ASSERT_EQ(r.error, "") << testing::PrintToString(c.args);
        EXPECT_EQ(r.options.autoPlay, c.expected) << testing::PrintToString(c.args);
    }
    const auto defaults = ParseCommandLine({}).options;
    // A negative limit means none. It cannot be mistaken for a typed one, since --run-for refuses
    // 0 and anything below.
    EXPECT_LT(defaults.runFor, 0.f) << "no time limit unless asked";
    EXPECT_FALSE(defaults.stats);
}

TEST(CommandLine, RejectsWhatItDoesNotKnow) {
    struct Case {
        std::vector<std::string> args;
        // A fragment the message must contain, so the wording around it can change without
        // touching the test.
        const char* fault;
    };
    // The value -3 gets as far as the number check although it starts with a dash. The two player
    // modes are given in both orders, so the refusal cannot depend on which comes first.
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
        // An accepted line fails here too: its error is empty and contains no fragment. Printing
        // args[0] needs every case to have at least one argument.
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << c.args[0] << ": " << r.error;
    }
    for (const char* option : {"--screenshot", "--autoplay", "--tap-start", "--run-for", "--stats"})
        EXPECT_NE(Usage("chromaroll").find(option), std::string::npos) << option;
}

// Every command line here must be refused (the app then prints the fault with
// the usage and exits 2), with a fault that names what is wrong.
TEST(CommandLine, RefusesBadValuesAndNeverTakesAnOptionAsAValue) {
    struct Case {
        std::vector<std::string> args;
        const char* fault;
    };
    // Many values sit just past a limit: 63 is one below the smallest side, 2147483648 is one more
    // than a 32-bit int holds, and 18446744073709551616 is 2^64, one more than a 64-bit seed
    // holds. 2000000000 would fit an int, so --frames has a lower cap of its own. 1e30 fits a
    // float and fails on range alone, while 1e39 is too large even for a float.
    const Case cases[] = {
        // An option is never the value of the one before it.
        {{"--save-dir", "--autoplay"}, "not the option '--autoplay'"},
        {{"--scene", "--headless"}, "not the option '--headless'"},
        {{"--record", "--stats"}, "not the option"},
        {{"--screenshot", "-h"}, "not the option '-h'"},
        // Empty values are no values.
        {{"--save-dir", ""}, "not an empty one"},
        {{"--scene", ""}, "not an empty one"},
        {{"--screenshot", ""}, "not an empty one"},
        {{"--replay", ""}, "not an empty one"},
        // Sizes.
        {{"--size", "0x0"}, "64 to 16384"},
        {{"--size", "63x960"}, "64 to 16384"},
        {{"--size", "540x99999"}, "64 to 16384"},
        {{"--size", "540x960x2"}, "WIDTHxHEIGHT"},
        {{"--size", "-540x960"}, "WIDTHxHEIGHT"},
        {{"--size", "x960"}, "WIDTHxHEIGHT"},
        {{"--size", "99999999999x960"}, "WIDTHxHEIGHT"},
        // Times and counts, in range and whole.
        {{"--at", "-1"}, "from 0 to 3600"},
        {{"--at", "1e30"}, "from 0 to 3600"},
        {{"--at", "1e39"}, "from 0 to 3600"},
        {{"--at", "nan"}, "from 0 to 3600"},
        {{"--at", "2.5s"}, "from 0 to 3600"},
        {{"--run-for", "1e30"}, "at most 86400"},
        {{"--frames", "2147483648"}, "whole number"},
        {{"--frames", "2000000000"}, "whole number"},
        {{"--frames", "1.5"}, "whole number"},
        {{"--frames", "0x10"}, "whole number"},
        {{"--seed", "-1"}, "whole number"},
        {{"--seed", "18446744073709551616"}, "whole number"},
        {{"--seed", " 5"}, "whole number"},
        // Said twice, with perhaps two meanings.
        {{"--scene", "1", "--scene", "2"}, "given twice"},
        {{"--save-dir", "/tmp/a", "--save-dir", "/tmp/b"}, "given twice"},
        // Options that cannot go together.
        {{"--replay", "run.txt", "--scene", "2"}, "leave out --scene"},
        {{"--replay", "run.txt", "--autoplay"}, "leave out --autoplay"},
        {{"--replay", "run.txt", "--seed", "3"}, "leave out --seed"},
        {{"--replay", "run.txt", "--record", "other.txt"}, "exclude each other"},
        {{"--record", "run.txt", "--screenshot", "a.png"}, "exclude each other"},
        {{"stray"}, "unknown option 'stray'"},
        {{"-"}, "unknown option"},
    };
    for (const auto& c : cases) {
        const auto r = ParseCommandLine(c.args);
        EXPECT_NE(r.error.find(c.fault), std::string::npos)
            << testing::PrintToString(c.args) << " gave: '" << r.error << "'";
    }
    // Values that look a little like options but are not.
    const auto ok =
        ParseCommandLine({"--frames", "0", "--at", "0", "--seed", "0", "--save-dir", "-dir-",
                          "--verbose", "--version", "--record", "r.txt", "--scene", "1"});
    // Zero is accepted for --frames, --at and --seed, unlike for --run-for, and --record may go
    // with --scene where --replay may not.
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.saveDir, "-dir-") << "a name that starts with one dash is a name";
    EXPECT_TRUE(ok.options.verbose);
    EXPECT_TRUE(ok.options.version);
    EXPECT_EQ(ok.options.record, "r.txt");
}

TEST(CommandLineSaveDir, IsMadeWhenMissingAndRefusedWhenItIsAFileOrCannotBe) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto base =
        std::filesystem::temp_directory_path() / ("chroma-cli-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same id may have left; a missing folder is no error
    // here.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    // The unnamed stream closes at the end of this statement, so the file is on disk before the
    // checks start.
    std::ofstream(base / "a-file") << "not a folder";

    // Neither level exists yet, so both have to be made; an empty string means success.
    EXPECT_EQ(PrepareSaveDir((base / "new" / "deeper").string()), "");
    EXPECT_TRUE(std::filesystem::is_directory(base / "new" / "deeper"));
    EXPECT_EQ(PrepareSaveDir(base.string()), "") << "an existing folder is fine";
    EXPECT_NE(PrepareSaveDir((base / "a-file").string()).find("is a file"), std::string::npos);
    // No folder can be made beneath a regular file, whatever rights the user running the test has.
    EXPECT_NE(PrepareSaveDir((base / "a-file" / "inside").string()).find("cannot be made"),
              std::string::npos);

    // Files to write: their folder must be there, and they are no folder.
    EXPECT_EQ(CheckOutputFile("--record", (base / "run.txt").string()), "");
    // A bare name has no folder part, which must not count as a missing folder.
    EXPECT_EQ(CheckOutputFile("--screenshot", "shot.png"), "") << "the working folder";
    EXPECT_NE(
        CheckOutputFile("--record", (base / "missing" / "run.txt").string()).find("does not exist"),
        std::string::npos);
    // Relies on the folder made by the first PrepareSaveDir call above.
    EXPECT_NE(CheckOutputFile("--screenshot", (base / "new").string()).find("is a folder"),
              std::string::npos);
    std::filesystem::remove_all(base);
}

}  // namespace
}  // namespace chroma
