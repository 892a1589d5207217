// Layer names and the layer-pair matrix on their own.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/physics_layers.h"

namespace engine {
namespace {

TEST(PhysicsLayers, NamesGoBothWays) {
    PhysicsLayers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.LayerToName(0), "Default");
    EXPECT_TRUE(layers.SetLayerName(8, "Player"));
    EXPECT_TRUE(layers.SetLayerName(31, "Spawn"));
    EXPECT_EQ(layers.NameToLayer("Player"), 8);
    EXPECT_EQ(layers.NameToLayer("Spawn"), 31);
    EXPECT_EQ(layers.LayerToName(8), "Player");
    // Unknown and empty names are no layer; unnamed layers have an empty name.
    EXPECT_EQ(layers.NameToLayer("Nobody"), -1);
    EXPECT_EQ(layers.NameToLayer(""), -1);
    EXPECT_EQ(layers.LayerToName(9), "");
    // Clearing a name frees it for another layer.
    EXPECT_TRUE(layers.SetLayerName(8, ""));
    EXPECT_EQ(layers.NameToLayer("Player"), -1);
    EXPECT_TRUE(layers.SetLayerName(9, "Player"));
    EXPECT_EQ(layers.NameToLayer("Player"), 9);
}

TEST(PhysicsLayers, BadInputIsReportedAndChangesNothing) {
    PhysicsLayers layers;
    ASSERT_TRUE(layers.SetLayerName(3, "Ball"));
    LogCapture log;
    EXPECT_FALSE(layers.SetLayerName(32, "Far"));
    EXPECT_FALSE(layers.SetLayerName(-1, "Far"));
    EXPECT_TRUE(log.Contains("layer 32 does not exist", LogLevel::Error));
    EXPECT_EQ(layers.NameToLayer("Far"), -1);
    // A name belongs to one layer only: the second owner is refused.
    EXPECT_FALSE(layers.SetLayerName(4, "Ball"));
    EXPECT_TRUE(log.Contains("layer 3 is already named 'Ball'", LogLevel::Error));
    EXPECT_EQ(layers.NameToLayer("Ball"), 3);
    EXPECT_EQ(layers.LayerToName(4), "");

    layers.SetLayerCollision(0, 40, false);
    EXPECT_TRUE(log.Contains("layer 40 does not exist", LogLevel::Error));
    EXPECT_TRUE(layers.GetLayerCollision(0, 0));
    EXPECT_EQ(layers.CollisionMask(0), PhysicsLayers::kAllLayers);
    // Out-of-range layers meet nothing and read as unnamed.
    EXPECT_FALSE(layers.GetLayerCollision(0, 40));
    EXPECT_EQ(layers.LayerToName(99), "");
}

TEST(PhysicsLayers, MatrixIsSymmetricAndStartsAllMeeting) {
    PhysicsLayers layers;
    for (int a = 0; a < PhysicsLayers::kCount; ++a)
        for (int b = 0; b < PhysicsLayers::kCount; ++b) ASSERT_TRUE(layers.GetLayerCollision(a, b));
    layers.SetLayerCollision(8, 9, false);
    layers.SetLayerCollision(5, 5, false);
    EXPECT_FALSE(layers.GetLayerCollision(8, 9));
    EXPECT_FALSE(layers.GetLayerCollision(9, 8));
    EXPECT_FALSE(layers.GetLayerCollision(5, 5));
    EXPECT_TRUE(layers.GetLayerCollision(8, 8));
    EXPECT_TRUE(layers.GetLayerCollision(8, 10));
    EXPECT_TRUE(layers.GetLayerCollision(5, 6));
    layers.SetLayerCollision(9, 8, true);
    EXPECT_TRUE(layers.GetLayerCollision(8, 9));
}

}  // namespace
}  // namespace engine
