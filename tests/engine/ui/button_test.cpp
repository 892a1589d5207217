// Button listeners: what a click runs, and changes made while it runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::UiFixture;

class UiButton : public UiFixture {
  protected:
    void SetUp() override {
        button = &MakeButton(MakeCanvas().gameObject(), "b", {0, 0}, {200, 100});
    }
    Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(UiButton, ListenerAddedDuringAClickRunsFromTheNextClick) {
    button->onClick.AddListener([this] {
        calls.push_back("first");
        if (calls.size() == 1) button->onClick.AddListener([this] { calls.push_back("added"); });
    });
    events().TapCenterOf(*button->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    events().TapCenterOf(*button->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(UiButton, ListenersRemovedDuringAClickStillRunInThatClick) {
    // The rebinding a popup does: clear the listeners and add the new handler.
    button->onClick.AddListener([this] {
        calls.push_back("old");
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { calls.push_back("new"); });
    });
    button->onClick.AddListener([this] { calls.push_back("old second"); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "old second"}));
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(UiButton, RemoveListenerByIdAndEmptyListenersAreSkipped) {
    auto a = button->onClick.AddListener([this] { calls.push_back("a"); });
    button->onClick.AddListener([this] { calls.push_back("b"); });
    EXPECT_EQ(button->onClick.AddListener({}), 0u);
    button->onClick.RemoveListener(a);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(UiButton, ClickDoesWhatATapWouldAndNothingWhenNotInteractable) {
    button->onClick.AddListener([this] { calls.push_back("click"); });
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(calls.empty());
    button->gameObject().SetActive(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(events().currentSelectedObject(), &button->gameObject());
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using ui_test::ClickCounter;
using ui_test::UiFixture;

// A 400 x 200 button at the middle of the screen (x 340..740, y 860..1060)
// with a label on it, pressed through the Input service's scripted finger.
class UiPressedLook : public UiFixture {
  protected:
    void SetUp() override {
        canvas = &MakeCanvas();
        button = &MakeButton(canvas->gameObject(), "b", {0, 0}, {400, 200});
        button->gameObject().GetComponent<Image>()->SetColor(Color{0.5f, 1.f, 0.f, 1.f});
        Box(button->gameObject(), "label", {0, 0}, {300, 100}).gameObject().AddComponent<Text>();
        clicks.Attach(*button);
    }
    ScriptedInput& script() { return world.Service<Input>().script(); }
    // The button's image as the renderer draws it this frame.
    UiDrawItem Drawn(const char* name) {
        std::vector<UiDrawItem> items = CollectUi(world);
        ApplyPressedLooks(items);
        for (const UiDrawItem& item : items)
            if (item.object->name == name) return item;
        ADD_FAILURE() << name << " is not drawn";
        return {};
    }

    Canvas* canvas = nullptr;
    Button* button = nullptr;
    ClickCounter clicks;
};

TEST_F(UiPressedLook, HeldButtonDrawsSmallerAndDarkerAndTapsStillLandOnItsFullBox) {
    const UiRect full = button->gameObject().GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(Drawn("b").rect, full);

    script().Hold({540, 960});
    world.Step();
    ASSERT_TRUE(button->isPressed());
    const UiDrawItem pressed = Drawn("b");
    EXPECT_NEAR(pressed.rect.width(), full.width() * button->pressedScale, 1e-3f);
    EXPECT_EQ(pressed.rect.center(), full.center());
    EXPECT_NEAR(pressed.color.r, 0.5f * button->pressedTint, 1e-5f);
    EXPECT_NEAR(pressed.color.g, button->pressedTint, 1e-5f);
    EXPECT_FLOAT_EQ(pressed.color.a, 1.f);
    // What is on the button shrinks with it, towards the button's centre.
    EXPECT_NEAR(Drawn("label").rect.width(), 300 * button->pressedScale, 1e-3f);
    // Taps and layout still see the laid-out box: the finger near the edge
    // is on the button.
    EXPECT_EQ(button->gameObject().GetComponent<RectTransform>()->ScreenRect(), full);
    script().MoveTo({735, 1055}, 1);
    world.Step();
    EXPECT_TRUE(button->isPressed());

    script().Release();
    world.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(Drawn("b").rect, full);
    EXPECT_EQ(clicks.clicks, 1);
}

// A held finger moves every frame while nothing is laid out anew: a panel
// over the button that starts taking taps through a plain flag (a graphic's
// raycastTarget, a group's blocksRaycasts) still lets the button go.
TEST_F(UiPressedLook, ACoverThatStartsTakingTapsWithoutALayoutLetsTheHeldButtonGo) {
    for (const bool byGroup : {false, true}) {
        SCOPED_TRACE(byGroup ? "CanvasGroup.blocksRaycasts" : "Graphic.raycastTarget");
        SceneObject& holder =
            Box(canvas->gameObject(), "holder", {0, 0}, {1080, 1920}).gameObject();
        Image& cover = MakePanel(holder, "cover", {0, 0}, {600, 400});
        CanvasGroup* group = byGroup ? &holder.AddComponent<CanvasGroup>() : nullptr;
        (byGroup ? group->blocksRaycasts : cover.raycastTarget) = false;

        script().Hold({540, 960});
        world.Step();
        script().MoveTo({560, 970}, 1);
        world.Step();
        ASSERT_TRUE(button->isPressed()) << "the cover lets taps through";

        (byGroup ? group->blocksRaycasts : cover.raycastTarget) = true;
        for (int i = 0; i < 3; ++i) {
            script().MoveTo({540.f + float(i), 960.f}, 1);
            world.Step();
        }
        EXPECT_FALSE(button->isPressed()) << "the finger is on the cover now";
        script().Release();
        world.Step();
        EXPECT_EQ(clicks.clicks, 0);
        world.DestroyImmediate(holder);
        world.Step();
    }
}

// A held finger that moves every frame while the button itself moves by its
// Transform alone (no layout is due, the boxes moved): the look follows where
// the button is now. Hidden while held, it stays let go however the finger
// moves, and a finger still on it when it shows again presses it again.
TEST_F(UiPressedLook, TheLookFollowsAButtonMovedByItsTransformOrHiddenWhileHeld) {
    Transform& t = button->transform();
    const Vec3 home = t.localPosition();
    script().Hold({540, 960});
    world.Step();
    ASSERT_TRUE(button->isPressed());
    const struct {
        const char* what;
        std::function<void()> change;
        bool pressed;
    } steps[] = {
        {"moved out from under the finger", [&] { t.SetLocalPosition(home + Vec3(600, 0, 0)); },
         false},
        {"moved back under it", [&] { t.SetLocalPosition(home); }, true},
        {"grown where it stands", [&] { t.SetLocalScale(Vec3(1.2f)); }, true},
        {"hidden", [&] { button->gameObject().SetActive(false); }, false},
        {"moved while hidden", [&] { t.SetLocalPosition(home + Vec3(0, 10, 0)); }, false},
        {"shown again under the finger", [&] { button->gameObject().SetActive(true); }, true},
    };
    float x = 540.f;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int i = 0; i < 3; ++i) {
            x += 1.f;
            script().MoveTo({x, 960.f}, 1);
            world.Step();
        }
        EXPECT_EQ(button->isPressed(), step.pressed);
    }
    script().Release();
    world.Step();
    EXPECT_EQ(clicks.clicks, 1);
}

TEST_F(UiPressedLook, SlidingOffRestoresTheLookAndSlidingBackShowsItAgain) {
    script().Hold({540, 960});
    script().MoveTo({540, 1300}, 2, 1);  // off the top edge
    world.Step();
    EXPECT_TRUE(button->isPressed());
    world.Step();
    world.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(Drawn("b").rect, button->gameObject().GetComponent<RectTransform>()->ScreenRect());
    script().MoveTo({600, 1000}, 1);
    world.Step();
    EXPECT_TRUE(button->isPressed());
    // Lifted off the button: no click, no pressed look left behind.
    script().MoveTo({100, 100}, 1);
    script().Release(1);
    world.Step();
    world.Step();
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.clicks, 0);
}

TEST_F(UiPressedLook, TheLookEndsWhenThePressTurnsIntoAScrollOrTheButtonGoes) {
    // A button in a list: dragging past the threshold scrolls and lets it go.
    RectTransform& viewport = Box(canvas->gameObject(), "viewport", {0, -600}, {600, 400});
    viewport.gameObject().AddComponent<Image>();
    ScrollView& list = viewport.gameObject().AddComponent<ScrollView>();
    list.content =
        &Rect(viewport.gameObject(), "content", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 1200});
    // The first row: y 360..560 at the top of the viewport (y 160..560).
    RectTransform& rowRt =
        Rect(list.content->gameObject(), "row", {.5f, 1}, {.5f, 1}, {.5f, 1}, {0, 0}, {600, 200});
    rowRt.gameObject().AddComponent<Image>();
    Button& row = rowRt.gameObject().AddComponent<Button>();
    script().Hold({540, 460});
    world.Step();
    ASSERT_TRUE(row.isPressed());
    script().MoveTo({540, 520}, 2);
    world.Step();
    world.Step();
    EXPECT_TRUE(list.isDragging());
    EXPECT_FALSE(row.isPressed());
    script().Release();
    world.Step();

    // A button hidden while held (its panel closed) draws normally when it shows again.
    script().Hold({540, 960});
    world.Step();
    ASSERT_TRUE(button->isPressed());
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->isPressed());
    script().Release();
    world.Step();
    button->gameObject().SetActive(true);
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.clicks, 0);
}

}  // namespace
}  // namespace engine
