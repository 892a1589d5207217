// The --stats figures from the fixed-size frame record.
#include <gtest/gtest.h>

#include <vector>

#include "run_stats.h"

namespace chroma {
namespace {

// Feeds frame times in milliseconds to RunStats and compares its figures with ones worked out from
// the whole list: RunStats::Median over the same values and a maximum kept in the loop. The second
// test puts three million frames through one object and reads the accessors and the Summary text.
TEST(RunStatsFrames, TheMedianIsWithinOnePercentAndTheSlowestExact) {
    struct Case {
        const char* what;
        std::vector<double> frames;
    };
    const Case cases[] = {
        {"steady 60 Hz", {16.6, 16.7, 16.8, 16.6, 16.7}},
        {"one stall among quick frames", {2.1, 2.0, 132800.0, 1.9, 2.2, 2.0}},
        {"an even count", {1.0, 3.0, 5.0, 7.0}},
        {"sub-microsecond frames", {0.0, 0.0005, 0.0}},
        {"a wide spread", {0.01, 0.5, 4.0, 57.0, 146.0, 2000.0, 9.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunStats stats;
        double slowest = 0.0;
        for (double ms : c.frames) {
            stats.AddFrame(ms);
            slowest = std::max(slowest, ms);
        }
        const double exact = RunStats::Median(c.frames);
        EXPECT_EQ(stats.frameCount(), int64_t(c.frames.size()));
        // For 0.0, 0.0005, 0.0 the exact median is 0 and one percent of it allows no error, so the
        // added 1e-3 ms carries that case.
        EXPECT_NEAR(stats.MedianMs(), exact, exact * 0.01 + 1e-3);
        EXPECT_DOUBLE_EQ(stats.SlowestMs(), slowest);
    }
}

TEST(RunStatsFrames, ALongRunKeepsItsFiguresAndNamesItsStalls) {
    RunStats stats;
    for (int i = 0; i < 3'000'000; ++i) stats.AddFrame(i % 2 ? 3.0 : 4.0);
    stats.AddFrame(132800.0);
    stats.AddFrame(-5.0);  // a clock that went back reads as 0
    EXPECT_EQ(stats.frameCount(), 3'000'002);
    // Sorted, the two middle frames are 3.0 and 4.0, so the upper one is expected, within one
    // percent.
    EXPECT_NEAR(stats.MedianMs(), 4.0, 0.04);
    EXPECT_DOUBLE_EQ(stats.SlowestMs(), 132800.0);
    const std::string summary = stats.Summary();
    EXPECT_NE(summary.find("3000002 frames"), std::string::npos) << summary;
    EXPECT_NE(summary.find("slowest 132800.00 ms"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 frames over 1000 ms"), std::string::npos) << summary;
}

}  // namespace
}  // namespace chroma
