// ShowRenderersOnEnable: a pooled copy taken again shows every renderer it
// carries, however an earlier life left them, and touches nothing outside it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/pool/object_pool.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/show_renderers_on_enable.h"
#include "game/scenes/run_templates.h"

namespace {

using engine::MeshRenderer;
using engine::SceneObject;

std::vector<MeshRenderer*> RenderersOf(SceneObject& o) {
    return o.GetComponentsInChildren<MeshRenderer>(true);
}

struct ShowRenderers : ::testing::Test {
    engine::World world;
};

TEST_F(ShowRenderers, ACopyShownAgainShowsEveryRendererUnderItAndNothingElse) {
    SceneObject& copy = world.CreateObject("copy");
    SceneObject& body = copy.CreateChild("body");
    SceneObject& glow = body.CreateChild("glow");
    SceneObject& hidden = copy.CreateChild("hidden");
    SceneObject& outside = world.CreateObject("outside");
    for (SceneObject* o : {&copy, &body, &glow, &hidden, &outside})
        o->AddComponent<MeshRenderer>().SetEnabled(false);
    hidden.SetActive(false);
    copy.AddComponent<ShowRenderersOnEnable>();
    // Made outside a build, it shows them at once.
    for (MeshRenderer* r : RenderersOf(copy)) EXPECT_TRUE(r->enabled()) << r->gameObject().name;

    // An earlier life hid them; the copy goes away and comes back.
    for (MeshRenderer* r : RenderersOf(copy)) r->SetEnabled(false);
    copy.SetActive(false);
    EXPECT_FALSE(body.GetComponent<MeshRenderer>()->enabled()) << "shown only on enable";
    copy.SetActive(true);
    for (MeshRenderer* r : RenderersOf(copy)) EXPECT_TRUE(r->enabled()) << r->gameObject().name;
    EXPECT_FALSE(outside.GetComponent<MeshRenderer>()->enabled());
}

TEST_F(ShowRenderers, TheLoneCoinCollectedInAnEarlierLifeComesBackVisible) {
    auto& pool = world.Service<engine::ObjectPool>();
    const engine::TemplatePtr coin = RunTemplates::Of(world).coin;
    SceneObject& first = pool.Take(coin, {0.f, 0.f, 10.f}, engine::kQuatIdentity);
    const uint64_t id = first.InstanceId();
    const auto renderers = RenderersOf(first);
    ASSERT_FALSE(renderers.empty());
    // The ball's contact rules hide what it collects.
    for (MeshRenderer* r : renderers) r->SetEnabled(false);
    pool.GiveBack(first);
    world.Step();

    SceneObject& again = pool.Take(coin, {0.f, 0.f, 30.f}, engine::kQuatIdentity);
    ASSERT_EQ(again.InstanceId(), id) << "the pool must hand the same copy back";
    for (MeshRenderer* r : RenderersOf(again)) EXPECT_TRUE(r->enabled()) << r->gameObject().name;
}

}  // namespace
