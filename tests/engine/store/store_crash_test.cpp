// A game killed at any moment loses at most the frame it was in. A child process
// plays frames as fast as it can, committing each and reporting it through a pipe;
// it is killed mid-work, and the save must hold a whole frame: the last one
// reported, or the one it was committing when it died.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "store_test_support.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

using store_test::RawDb;
using store_test::TempDir;

// Every value of frame n, so that a torn frame shows as a mismatch.
std::string NameOf(int frame) {
    // Appended rather than "f" + to_string(): GCC 12 warns falsely (-Wrestrict) on that.
    std::string name = "f";
    return name += std::to_string(frame);
}
float TimeOf(int frame) {
    return static_cast<float>(frame) * 0.25f;
}
// Large enough that a commit spans several pages of the log.
std::string BallastOf(int frame) {
    return std::string(3000 + frame % 1000, static_cast<char>('a' + frame % 26));
}

[[noreturn]] void PlayFrames(const std::filesystem::path& file, int pipeOut) {
    auto store = Store::OpenFile(file, TestIdentity());
    for (int frame = store->GetInt("frame") + 1;; ++frame) {
        store->SetInt("frame", frame);
        store->SetString("name", NameOf(frame));
        store->SetFloat("time", TimeOf(frame));
        store->SetString("ballast", BallastOf(frame));
        store->SetInt("key" + std::to_string(frame % 50), frame);
        store->CommitFrame();
        if (write(pipeOut, &frame, sizeof frame) != sizeof frame) _exit(2);
    }
}

TEST(StoreCrash, KilledMidFrameKeepsTheLastReportedFrameWhole) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 8;
    TempDir dir;
    const auto file = Store::DefaultFile(dir.Path());
    int lastFrame = 0;
    // Several kills, each run going on from the save the last one left.
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            PlayFrames(file, fds[1]);
        }
        close(fds[1]);

        // The child reports right after each commit, so a kill right after a report
        // would always land at the start of a frame. Instead the kill comes a
        // different fraction of a frame later in each round, spread across the frame.
        int reported = 0, frame = 0, frames = 0;
        Clock::time_point start;
        while (frames < 150 && read(fds[0], &frame, sizeof frame) == sizeof frame) {
            reported = frame;
            if (++frames == 50) start = Clock::now();
        }
        const auto frameTime = (Clock::now() - start) / 100;
        const auto killAt = Clock::now() + frameTime * (round + 0.5) / kRounds;
        while (Clock::now() < killAt) {
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Frames reported after the parent stopped reading are still in the pipe.
        while (read(fds[0], &frame, sizeof frame) == sizeof frame) reported = frame;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "child ended otherwise, status " << status;
        ASSERT_GT(reported, lastFrame);

        EXPECT_EQ(RawDb(file).Text("PRAGMA integrity_check"), "ok");
        LogCapture log;
        auto store = Store::OpenFile(file, TestIdentity());
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
        const int saved = store->GetInt("frame");
        EXPECT_GE(saved, reported);
        EXPECT_LE(saved, reported + 1);
        EXPECT_EQ(store->GetString("name"), NameOf(saved));
        EXPECT_EQ(store->GetFloat("time"), TimeOf(saved));
        EXPECT_TRUE(store->GetString("ballast") == BallastOf(saved));
        EXPECT_EQ(store->GetInt("key" + std::to_string(saved % 50)), saved);
        lastFrame = saved;
    }
}

}  // namespace
}  // namespace engine
