// Pointer routing: which widget a tap reaches, and what stops it.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ClickCounter;
using ui_test::UiFixture;

class UiPointerRouting : public UiFixture {
  protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        // Two buttons on the same spot: `front` is the later sibling.
        back = &MakeButton(canvas->gameObject(), "back", {0, 0}, {300, 150});
        front = &MakeButton(canvas->gameObject(), "front", {0, 0}, {300, 150});
        backClicks.Attach(*back);
        frontClicks.Attach(*front);
    }
    Vec2 centre{540, 960};
    Canvas* canvas = nullptr;
    Button* back = nullptr;
    Button* front = nullptr;
    ClickCounter backClicks, frontClicks;
};

TEST_F(UiPointerRouting, LaterSiblingIsOnTop) {
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(backClicks.clicks, 0);
    front->gameObject().SetAsFirstSibling();
    events().TapAt(centre);
    EXPECT_EQ(backClicks.clicks, 1);
    EXPECT_EQ(frontClicks.clicks, 1);
}

TEST_F(UiPointerRouting, BlockingPanelStopsTapsUntilItLetsThemThrough) {
    Image& panel = MakePanel(canvas->gameObject(), "panel", {0, 0}, {1080, 1920});
    EXPECT_EQ(events().TapAt(centre).Get(), &panel.gameObject());
    // Fully transparent still blocks: a fading cover is still there.
    panel.SetAlpha(0.f);
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks + backClicks.clicks, 0);

    panel.raycastTarget = false;
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 1);

    panel.raycastTarget = true;
    panel.gameObject().SetActive(false);
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 2);
}

TEST_F(UiPointerRouting, InactiveAndNonInteractableButtonsGetNothing) {
    front->gameObject().SetActive(false);
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 1);  // an inactive button is not there at all

    front->gameObject().SetActive(true);
    front->interactable = false;
    events().TapAt(centre);
    // A non-interactable button still covers what is under it.
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 1);

    // Turned off between the press and the release: no click either.
    front->interactable = true;
    events().PointerDown(1, centre);
    front->interactable = false;
    events().PointerUp(1, centre);
    EXPECT_EQ(frontClicks.clicks, 0);

    // A disabled image no longer catches the tap for its button.
    front->interactable = true;
    front->gameObject().GetComponent<Image>()->SetEnabled(false);
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 0);
    EXPECT_EQ(backClicks.clicks, 2);
}

TEST_F(UiPointerRouting, HigherSortOrderCanvasWinsThenLaterCanvas) {
    Canvas& popupLayer = MakeCanvas(-1, {1080, 1920}, "low");
    ClickCounter low;
    low.Attach(MakeButton(popupLayer.gameObject(), "low", {0, 0}, {300, 150}));
    events().TapAt(centre);
    EXPECT_EQ(low.clicks, 0);  // created later, but sorted below
    EXPECT_EQ(frontClicks.clicks, 1);

    popupLayer.sortOrder = 0;  // same order: creation order decides, later on top
    events().TapAt(centre);
    EXPECT_EQ(low.clicks, 1);

    canvas->sortOrder = 5;
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks, 2);
}

TEST_F(UiPointerRouting, TapOnAChildGraphicReachesTheButtonAbove) {
    SceneObject& label = Box(front->gameObject(), "label", {0, 0}, {100, 40}).gameObject();
    auto& text = label.AddComponent<Text>();
    text.text = "Play";
    text.raycastTarget = true;
    EXPECT_EQ(events().TapAt(centre).Get(), &label);
    EXPECT_EQ(frontClicks.clicks, 1);

    // A label that sticks out of its button does not take taps by default.
    Button& other = MakeButton(canvas->gameObject(), "other", {0, 400}, {200, 100});
    ClickCounter otherClicks;
    otherClicks.Attach(other);
    auto& score =
        Box(canvas->gameObject(), "score", {0, 400}, {600, 100}).gameObject().AddComponent<Text>();
    score.text = "1234";
    events().TapAt({540, 1360});
    EXPECT_EQ(otherClicks.clicks, 1);
}

TEST_F(UiPointerRouting, PressAndReleaseMustBeOverTheSameButton) {
    Button& side = MakeButton(canvas->gameObject(), "side", {400, 0}, {200, 150});
    ClickCounter sideClicks;
    sideClicks.Attach(side);
    events().PointerDown(3, centre);
    events().PointerUp(3, {940, 960});
    events().PointerDown(3, centre);
    events().PointerUp(3, {100, 100});
    EXPECT_EQ(frontClicks.clicks + sideClicks.clicks, 0);

    // Moving about on the button (no scroll view around it) is still a tap.
    events().DragAlong({500, 960}, {600, 980});
    EXPECT_EQ(frontClicks.clicks, 1);
}

TEST_F(UiPointerRouting, SelectionIsTheButtonPressedLastAndIsSetBeforeItsListeners) {
    SceneObject* seenInListener = nullptr;
    front->onClick.AddListener([&] { seenInListener = events().currentSelectedObject(); });
    events().TapAt(centre);
    EXPECT_EQ(seenInListener, &front->gameObject());
    EXPECT_EQ(events().currentSelectedObject(), &front->gameObject());

    events().SetCurrentSelectedObject(&back->gameObject());
    EXPECT_EQ(events().currentSelectedObject(), &back->gameObject());
    world.DestroyImmediate(back->gameObject());
    EXPECT_EQ(events().currentSelectedObject(), nullptr);
}

TEST_F(UiPointerRouting, CanvasGroupSwitchesInputForASubtree) {
    auto& group = front->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    events().TapAt(centre);
    EXPECT_EQ(frontClicks.clicks + backClicks.clicks, 0);
    group.blocksRaycasts = false;
    events().TapAt(centre);
    EXPECT_EQ(backClicks.clicks, 1);
}

TEST_F(UiPointerRouting, TapsScaleWithTheScreen) {
    canvas->SetScreenSize(540, 960);
    RectTransform& corner = *front->gameObject().GetComponent<RectTransform>();
    corner.SetAnchors({1, 0}, {1, 0});
    corner.SetPivot({1, 0});
    corner.SetAnchoredPosition({0, 0});
    // 300 x 150 reference units are 150 x 75 pixels in the corner.
    events().TapAt({530, 70});
    EXPECT_EQ(frontClicks.clicks, 1);
    events().TapAt({380, 70});
    EXPECT_EQ(frontClicks.clicks, 1);
    EXPECT_EQ(events().TapCenterOf(corner).Get(), &front->gameObject());
    EXPECT_EQ(frontClicks.clicks, 2);
}

TEST_F(UiPointerRouting, ListenerThatTearsDownTheUiEndsTheTapSafely) {
    int after = 0;
    front->onClick.AddListener([&] { world.DestroyImmediate(canvas->gameObject()); });
    front->onClick.AddListener([&] { ++after; });
    events().TapAt(centre);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(events().TapAt(centre).Get(), nullptr);
}

// Widgets made the way the game makes them: by a scene builder, and popups
// instantiated from a template onto a canvas.
TEST(UiSceneWidgets, BuiltAndInstantiatedWidgetsTakeTaps) {
    World world;
    int hudClicks = 0, popupClicks = 0;
    world.AddSceneToBuild("Home", [&](Scene& scene) {
        SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>().SetScreenSize(540, 960);
        canvasObject.AddComponent<RectTransform>();
        SceneObject& play = canvasObject.CreateChild("Play");
        auto& rt = play.AddComponent<RectTransform>();
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetAnchoredPosition({40, 40});
        rt.SetSizeDelta({200, 200});
        play.AddComponent<Image>();
        play.AddComponent<Button>().onClick.AddListener([&] { ++hudClicks; });
    });
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    EventSystem& events = world.Service<EventSystem>();
    // Bottom-left corner, 20 px in, 100 px wide on the half-size screen.
    events.TapAt({70, 70});
    EXPECT_EQ(hudClicks, 1);

    Template popup{"PanelNotice", [&](SceneObject& root) {
                       auto& rt = root.AddComponent<RectTransform>();
                       rt.SetAnchors({0, 0}, {1, 1});
                       root.AddComponent<Image>();
                       root.AddComponent<Button>().onClick.AddListener([&] { ++popupClicks; });
                   }};
    SceneObject* canvasObject = world.activeScene().Find("Canvas");
    SceneObject& copy = world.Instantiate(popup, canvasObject);
    copy.SetActive(false);
    auto* rt = copy.GetComponent<RectTransform>();
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    copy.transform().SetLocalScale({1, 1, 1});
    copy.SetActive(true);
    EXPECT_EQ(rt->ScreenRect(), (UiRect{{0, 0}, {540, 960}}));
    events.TapAt({70, 70});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 1);

    // A scene change takes the canvas and the popup with it; the new scene's
    // button answers.
    world.LoadScene("Home");
    world.Step();
    events.TapAt({70, 70});
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 2);
}

}  // namespace
}  // namespace engine
