// Which world the static facades reach while several live and end in any order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(WorldCurrent, TheNewestLiveWorldTakesOverWhateverOrderWorldsEndIn) {
    struct Case {
        const char* what;
        std::vector<int> endOrder;  // indexes into three worlds made 0, 1, 2
    };
    const Case cases[] = {
        {"newest first", {2, 1, 0}},
        {"oldest first", {0, 1, 2}},
        {"middle first", {1, 0, 2}},
        {"oldest, then newest", {0, 2, 1}},
    };
    // Worlds from one case must all be gone before the next, which is why the null check opens
    // every round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(World::TryCurrent(), nullptr);
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<World>());
        // Kept in creation order, so back() is the newest world still alive. For {1, 0, 2} the
        // expected current world is 2, then 2 again, then none.
        std::vector<World*> live = {worlds[0].get(), worlds[1].get(), worlds[2].get()};
        for (int index : c.endOrder) {
            // The address is taken before reset() because it then serves only as a value to erase
            // by; it is not dereferenced.
            World* ending = worlds[index].get();
            worlds[index].reset();
            std::erase(live, ending);
            EXPECT_EQ(World::TryCurrent(), live.empty() ? nullptr : live.back());
        }
    }
}

TEST(WorldCurrent, TheWorldLastSteppedStaysCurrentWhenAnotherEnds) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    auto c = std::make_unique<World>();
    a->Step();  // a becomes the world the facades reach
    // c is the newest, yet a was stepped last and stays current. Once a ends as well, b is the
    // only one left to take over.
    c.reset();
    EXPECT_EQ(World::TryCurrent(), a.get());
    a.reset();
    EXPECT_EQ(World::TryCurrent(), b.get());
    b.reset();
    EXPECT_EQ(World::TryCurrent(), nullptr);
    EXPECT_THROW(World::Current(), Error);
}

}  // namespace
}  // namespace engine
