// Saved data through the frame loop: what a frame writes is committed when the
// frame ends, so a crash (SIGKILL) loses at most the frame in progress.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

namespace fs = std::filesystem;

struct TempDir {
    fs::path path;
    TempDir() {
        path =
            fs::temp_directory_path() / ("chroma-world-store-" + std::to_string(::getpid()) + "-" +
                                         std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Writes three keys that must always agree with each other.
struct FrameWriter : Behaviour {
    int frame = 0;
    void OnFrame() override {
        ++frame;
        auto& s = world().store();
        s.SetInt("frame", frame);
        s.SetString("name", "f" + std::to_string(frame));
        s.SetFloat("half", float(frame) * 0.5f);
    }
};

TEST(WorldStore, WritesOfAFrameAreCommittedWhenTheFrameEnds) {
    TempDir dir;
    const fs::path file = dir.path / "save.db";
    {
        WorldOptions o;
        o.saveFile = file;
        o.identity = TestIdentity();
        World world(o);
        world.CreateObject("w").AddComponent<FrameWriter>();
        world.RunFrames(3);
        EXPECT_EQ(world.store().PendingChanges(), 0u);
        // Reads see a write at once, before any commit.
        world.store().SetInt("coin", 5);
        EXPECT_EQ(world.store().GetInt("coin"), 5);
    }
    auto reopened = Store::OpenFile(file, TestIdentity());
    EXPECT_EQ(reopened->GetInt("frame"), 3);
    EXPECT_EQ(reopened->GetString("name"), "f3");
    EXPECT_EQ(reopened->GetInt("coin"), 5);  // saved at quit
}

TEST(WorldStore, AKilledGameKeepsEveryFrameItFinished) {
    TempDir dir;
    const fs::path file = dir.path / "save.db";
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        WorldOptions o;
        o.saveFile = file;
        o.identity = TestIdentity();
        World world(o);
        auto& writer = world.CreateObject("w").AddComponent<FrameWriter>();
        for (;;) {
            world.Step();
            int done = writer.frame;
            if (::write(pipeFd[1], &done, sizeof done) != sizeof done) ::_exit(3);
        }
    }
    ::close(pipeFd[1]);
    int last = 0;
    for (int i = 0; i < 40; ++i) {
        int n = 0;
        ASSERT_EQ(::read(pipeFd[0], &n, sizeof n), ssize_t(sizeof n));
        last = n;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Frames reported after our last read were also finished; drain them.
    int n = 0;
    while (::read(pipeFd[0], &n, sizeof n) == ssize_t(sizeof n)) last = n;
    ::close(pipeFd[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    auto store = Store::OpenFile(file, TestIdentity());
    const int frame = store->GetInt("frame");
    EXPECT_GE(frame, last);
    EXPECT_LE(frame, last + 1);  // the frame in progress may or may not have made it
    EXPECT_EQ(store->GetString("name"), "f" + std::to_string(frame));
    EXPECT_FLOAT_EQ(store->GetFloat("half"), float(frame) * 0.5f);
}

}  // namespace
}  // namespace engine
