// World services: one made during another's phase joins after that walk, in
// its order; and RunFor ends even with the time scale at 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

struct Late : WorldService {
    using WorldService::WorldService;
    int Order() const override { return -10; }  // sorts before its maker
    void BeginFrame() override { g_calls.push_back("late"); }
};

struct Maker : WorldService {
    using WorldService::WorldService;
    void BeginFrame() override {
        g_calls.push_back("maker");
        world().Service<Late>();  // first use from inside a phase walk
    }
};

TEST(WorldService, AServiceMadeDuringAPhaseJoinsAfterThatWalkInItsOrder) {
    g_calls.clear();
    World world;
    world.Service<Maker>();
    world.Step();
    EXPECT_EQ(g_calls, std::vector<std::string>{"maker"});
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late", "maker"}));
}

TEST(WorldService, RunForEndsEvenWhenTimeIsFrozen) {
    World world;
    world.time().timeScale = 0.f;
    world.RunFor(0.5f);
    EXPECT_EQ(world.time().frameCount, 30);
    EXPECT_DOUBLE_EQ(world.time().time, 0.0);
}

}  // namespace
}  // namespace engine
