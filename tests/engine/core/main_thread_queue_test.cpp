// Work posted from another thread runs on the main thread at the start of the
// next frame. Run under the tsan preset to check the hand-over is race-free.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

TEST(MainThreadQueue, WorkPostedFromAWorkerRunsOnTheMainThreadOnTheNextFrame) {
    World world;
    const auto mainId = std::this_thread::get_id();
    std::vector<int> seen;  // touched only on the main thread
    std::thread::id ranOn;
    std::atomic<bool> posted{false};

    std::thread worker([&] {
        world.mainThread().Post([&] {
            ranOn = std::this_thread::get_id();
            seen.push_back(int(world.time().frameCount));
        });
        posted = true;
    });
    worker.join();
    ASSERT_TRUE(posted);
    EXPECT_TRUE(seen.empty());  // nothing runs until the frame loop drains
    world.Step();
    ASSERT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(ranOn, mainId);
}

// The app makes its world on a worker while the window opens, then runs the
// frames on the window's thread, which takes the queue over.
TEST(MainThreadQueue, AWorldMadeOnAWorkerIsSteppedOnTheThreadThatTookItOver) {
    std::unique_ptr<World> world;
    std::thread::id maker;
    std::thread([&] {
        world = std::make_unique<World>();
        maker = std::this_thread::get_id();
    }).join();
    EXPECT_EQ(world->mainThread().mainThreadId(), maker);
    EXPECT_FALSE(world->mainThread().IsMainThread());

    world->mainThread().TakeOverOnThisThread();
    EXPECT_TRUE(world->mainThread().IsMainThread());
    bool onMain = false;
    std::thread([&] {
        world->mainThread().Post([&] { onMain = world->mainThread().IsMainThread(); });
    }).join();
    world->Step();
    EXPECT_TRUE(onMain);
}

TEST(MainThreadQueue, ManyWorkersKeepEachWorkersOrderAndWorkPostedDuringADrainWaits) {
    World world;
    constexpr int kWorkers = 4, kEach = 200;
    std::vector<std::vector<int>> got(kWorkers);
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i)
                world.mainThread().Post([&, w, i] { got[w].push_back(i); });
        });
    for (auto& t : workers) t.join();
    int later = 0;
    world.mainThread().Post([&] { world.mainThread().Post([&] { ++later; }); });
    world.Step();
    EXPECT_EQ(later, 0);
    world.Step();
    EXPECT_EQ(later, 1);
    for (int w = 0; w < kWorkers; ++w) {
        ASSERT_EQ(got[w].size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(got[w][i], i);
    }
}

}  // namespace
}  // namespace engine
