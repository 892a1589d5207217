// The popup layer: the shared canvas across scene changes, the order of open
// popups, the pools that keep closed ones, the backdrop that keeps taps from
// what lies under a popup, and what happens without the templates.
#include <memory>
#include <string>
#include <vector>

#include "popup_fixture.h"

namespace {

using namespace popup_test;
using PopupCanvas = PopupFixture;
using PopupPool = PopupFixture;
using PopupBackdrop = PopupFixture;
using PopupResources = PopupFixture;

// --- the popup canvas --------------------------------------------------------------

TEST_F(PopupCanvas, IsSharedWithinASceneAndNewAfterASceneChange) {
    // Scenes are loaded by name from the build list, so both names have to be added before the
    // first load.
    world.AddSceneToBuild("Home", nullptr);
    world.AddSceneToBuild("1", nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Home"));

    engine::Ref<PanelConfirm> first(FrameShow::ShowNotice("Notice", "one", {}));
    engine::Ref<PanelConfirm> second(FrameShow::ShowNotice("Notice", "two", {}));
    // Held as a Ref, not a plain pointer, so that after the scene change it can be asked whether
    // the canvas is gone without touching freed memory.
    const engine::Ref<engine::Canvas> homeCanvas(FrameShow::canvasFrame());
    ASSERT_TRUE(homeCanvas);
    EXPECT_EQ(first->gameObject().parent(), &homeCanvas->gameObject());
    EXPECT_EQ(second->gameObject().parent(), &homeCanvas->gameObject());
    EXPECT_EQ(&homeCanvas->gameObject().scene(), &world.activeScene());

    world.LoadScene("1");
    // LoadScene only asks for the change, which takes place during this step; LoadSceneNow above
    // does it at once.
    world.Step();
    EXPECT_FALSE(homeCanvas) << "the popup canvas ends with its scene";
    EXPECT_FALSE(first);

    bool ok = false;
    // The first popup after the change has to make a new canvas in the new scene. A canvas pointer
    // or pooled panel remembered from the old scene would fail here.
    engine::Ref<PanelConfirm> later(FrameShow::ShowNotice("Notice", "three", [&] { ok = true; }));
    ASSERT_TRUE(later);
    engine::Canvas* canvas = FrameShow::canvasFrame();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(later->gameObject().parent(), &canvas->gameObject());
    EXPECT_EQ(&canvas->gameObject().scene(), &world.activeScene());
    // The tap shows that the new canvas also receives input, not only that it exists.
    Tap(later->btnYes);
    EXPECT_TRUE(ok);
}

TEST_F(PopupCanvas, PutsTheNewestPopupOnTop) {
    int firstOk = 0, secondOk = 0;
    engine::Ref<PanelConfirm> first(FrameShow::ShowNotice("Notice", "one", [&] { ++firstOk; }));
    engine::Ref<PanelConfirm> second(FrameShow::ShowNotice("Notice", "two", [&] { ++secondOk; }));

    // The two OK buttons sit on the same spot: the tap belongs to the top one.
    Tap(second->btnYes);
    EXPECT_EQ(secondOk, 1);
    EXPECT_EQ(firstOk, 0);
    EXPECT_TRUE(Up(first));

    // The closed one comes back from the pool above the one still open.
    engine::Ref<PanelConfirm> third(FrameShow::ShowNotice("Notice", "three", {}));
    // The same panel object comes back, so its place among the canvas's children has to be
    // renewed. If it kept its old place below a popup opened later, that one would take its taps.
    EXPECT_EQ(third.Get(), second.Get());
    Tap(third->btnYes);
    // Had the reused panel come back underneath, the tap on the shared spot would have answered
    // the first notice and made this 1.
    EXPECT_EQ(firstOk, 0);
    EXPECT_TRUE(Up(first));
    Tap(first->btnYes);
    EXPECT_EQ(firstOk, 1);
}

// --- pooling -----------------------------------------------------------------------

TEST_F(PopupPool, TakesClosedPopupsBackAndReusesThemFreshlyLaidOut) {
    engine::Ref<PanelConfirm> panel(FrameShow::ShowConfirm("Q1", "first", {}, {}));
    // The template is the key to its pool: the counts below are asked for by this pointer.
    const engine::TemplatePtr recipe = FrameShow::panelConfirm();
    ASSERT_TRUE(recipe);
    EXPECT_EQ(PoolManager::CountSpawned(recipe), 1);
    engine::RectTransform& rect = RectOf(*panel);
    // Something moved and shrank it while it was up.
    rect.SetOffsetMin(engine::Vec2(40.f, 60.f));
    // Together with the moved corner this leaves the panel smaller and off its place, which the
    // next use must undo.
    panel->gameObject().transform().SetLocalScale(engine::Vec3(0.5f));

    Tap(panel->btnNo);
    world.Step();
    ASSERT_TRUE(panel) << "a closed popup waits in its pool";
    EXPECT_EQ(PoolManager::CountPooled(recipe), 1);
    // Closing moves the copy from spawned to pooled, so the counts change from 1 and 0 to 0 and 1.
    EXPECT_EQ(PoolManager::CountSpawned(recipe), 0);

    bool yes = false;
    engine::Ref<PanelConfirm> reused(
        FrameShow::ShowConfirm("Q2", "second", [&] { yes = true; }, {}));
    // The same object is handed out again, so the checks that follow are about state left over
    // from its first use: texts, offsets, scale and callbacks.
    EXPECT_EQ(reused.Get(), panel.Get());
    EXPECT_EQ(PoolManager::CountPooled(recipe), 0);
    EXPECT_EQ(reused->txtTitle->text, "Q2");
    EXPECT_EQ(reused->txtContent->text, "second");
    EXPECT_EQ(rect.offsetMin(), engine::Vec2(0.f));
    EXPECT_EQ(rect.offsetMax(), engine::Vec2(0.f));
    // Zero offsets alone would not prove the size; comparing screen rectangles shows that the
    // panel really covers the canvas again.
    EXPECT_EQ(rect.ScreenRect(), FrameShow::canvasFrame()->ScreenRect());
    EXPECT_EQ(reused->gameObject().transform().localScale(), engine::Vec3(1.f));

    Tap(reused->btnYes);
    EXPECT_TRUE(yes);
    EXPECT_EQ(FrameShow::panelConfirm(), recipe) << "templates are loaded once";
}

// A closed notice is waiting when the rate popup is asked for. As pools are kept per template, it
// must stay there and a new panel be made, although both are PanelConfirm objects.
TEST_F(PopupPool, KeepsEachKindApart) {
    engine::Ref<PanelConfirm> notice(FrameShow::ShowNotice("Notice", "n", {}));
    Tap(notice->btnYes);
    engine::Ref<PanelConfirm> rate(FrameShow::ShowRatePopup({}, {}));
    EXPECT_NE(rate.Get(), notice.Get());
    EXPECT_EQ(rate->txtTitle->text, "Rate us!");
    EXPECT_EQ(PoolManager::CountPooled(FrameShow::panelNotice()), 1);
    EXPECT_EQ(PoolManager::CountSpawned(FrameShow::panelRate()), 1);
}

// --- the backdrop ------------------------------------------------------------------

TEST_F(PopupBackdrop, KeepsTapsFromWhatIsUnderIt) {
    // A full-screen button of the scene's own canvas, drawn above the default
    // order the way a HUD might be.
    engine::SceneObject& hud = world.CreateObject("HUD");
    hud.AddComponent<engine::Canvas>().sortOrder = 10;
    hud.AddComponent<engine::RectTransform>();
    engine::SceneObject& tapArea = hud.CreateChild("TapArea");
    auto& area = tapArea.AddComponent<engine::RectTransform>();
    // Anchors from 0 to 1 with both offsets at zero stretch the area over its whole parent, so
    // every point tapped below lies on it.
    area.SetAnchors(engine::Vec2(0.f), engine::Vec2(1.f));
    area.SetOffsetMin(engine::Vec2(0.f));
    area.SetOffsetMax(engine::Vec2(0.f));
    tapArea.AddComponent<engine::Image>();
    int under = 0;
    tapArea.AddComponent<engine::Button>().onClick.AddListener([&] { ++under; });

    engine::Ref<PanelConfirm> notice(FrameShow::ShowNotice("Notice", "n", {}));
    world.Step();
    // Spread over the screen so that the backdrop is tested away from the window too, not just
    // behind its buttons.
    const std::vector<engine::Vec2> points{{40.f, 40.f}, {540.f, 1800.f}, {1040.f, 960.f}};
    for (engine::Vec2 p : points) ui().TapAt(p);
    // Between the window's parts, on the window itself.
    ui().TapCenterOf(RectOf(*notice->txtContent));
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(Up(notice)) << "a tap beside the popup does not answer it";

    Tap(notice->btnYes);
    for (engine::Vec2 p : points) ui().TapAt(p);
    // The same three points now reach the button, which proves that the earlier count of 0 came
    // from the backdrop and not from taps that missed.
    EXPECT_EQ(under, int(points.size()));
}

// --- missing resources -------------------------------------------------------------

TEST_F(PopupResources, WithoutItsTemplatesIsNotShownAndSaysWhichToRegister) {
    // Drops the templates the fixture's constructor registered, leaving the popups with nothing to
    // build from.
    engine::Resources::Clear();
    bool ran = false;
    EXPECT_EQ(FrameShow::ShowNotice("Notice", "n", [&] { ran = true; }), nullptr);
    EXPECT_TRUE(log.Contains("CanvasFrame", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("PopupTemplates::Register", engine::LogLevel::Error));

    // With only the canvas registered, the request gets one step further and must now name the
    // missing panel instead.
    engine::Resources::RegisterTemplate(FrameShow::kCanvasFrame, PopupTemplates::MakeCanvasFrame());
    // Cleared before each new attempt, so that a message from an earlier one cannot satisfy the
    // next check.
    log.Clear();
    EXPECT_EQ(FrameShow::ShowRatePopup([&] { ran = true; }, {}), nullptr);
    EXPECT_TRUE(log.Contains("'PanelRate'", engine::LogLevel::Error));

    // A template that is not a popup leaves nothing on the screen.
    engine::Resources::RegisterTemplate(FrameShow::kPanelConfirm,
                                        std::make_shared<engine::Template>(engine::Template{
                                            "PanelConfirm", [](engine::SceneObject& root) {
                                                // The root gets a rectangle but no PanelConfirm
                                                // component, so a copy can be made but not used as a
                                                // popup.
                                                root.AddComponent<engine::RectTransform>();
                                            }}));
    log.Clear();
    EXPECT_EQ(FrameShow::ShowConfirm("Q", "?", [&] { ran = true; }, {}), nullptr);
    EXPECT_TRUE(log.Contains("no PanelConfirm", engine::LogLevel::Error));
    world.Step();
    // Counted after a step, by when the useless copy must have left the canvas entirely, not just
    // been hidden.
    EXPECT_EQ(FrameShow::canvasFrame()->gameObject().childCount(), 0u);
    EXPECT_FALSE(ran);

    // Registered later, the popups work.
    PopupTemplates::Register();
    // The failed attempts must not be remembered: the same calls succeed once the templates are
    // there.
    engine::Ref<PanelConfirm> notice(FrameShow::ShowNotice("Notice", "n", [&] { ran = true; }));
    ASSERT_TRUE(notice);
    Tap(notice->btnYes);
    EXPECT_TRUE(ran);
}

// Uses no fixture because it needs two worlds one after the other, while the fixture owns a single
// one for the whole test.
TEST(PopupWorlds, EachWorldLoadsItsOwnCanvasAndTemplates) {
    // Kept beyond the first world so that its template can be compared with the one the second
    // world loads.
    engine::TemplatePtr firstRecipe;
    {
        engine::World world;
        PopupTemplates::Register();
        ASSERT_TRUE(FrameShow::ShowNotice("Notice", "n", {}));
        firstRecipe = FrameShow::panelNotice();
    }
    engine::World world;
    // FrameShow is reached through static calls, so what it found for the first world must not
    // show through here: both answers are null until this world shows a popup.
    EXPECT_EQ(FrameShow::canvasFrame(), nullptr);
    EXPECT_EQ(FrameShow::panelNotice(), nullptr);
    PopupTemplates::Register();
    engine::Ref<PanelConfirm> notice(FrameShow::ShowNotice("Notice", "n", {}));
    ASSERT_TRUE(notice);
    EXPECT_NE(FrameShow::panelNotice(), firstRecipe);
    EXPECT_EQ(FrameShow::panelNotice(), engine::Resources::LoadTemplate(FrameShow::kPanelNotice));
    notice->OnButtonYes();
    // Exactly one pooled copy: the notice left open in the first world is not counted in this one.
    EXPECT_EQ(PoolManager::CountPooled(FrameShow::panelNotice()), 1);
}

}  // namespace
