// A world with helpers to build small UI trees: every suite of the UI tests
// lays out widgets on a canvas and pokes them the way a player would.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui_test {

inline void ExpectRectNear(const UiRect& actual, const UiRect& expected, float eps = 1e-3f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, eps);
    EXPECT_NEAR(actual.min.y, expected.min.y, eps);
    EXPECT_NEAR(actual.max.x, expected.max.x, eps);
    EXPECT_NEAR(actual.max.y, expected.max.y, eps);
}

// Counts the clicks of one button.
struct ClickCounter {
    int clicks = 0;
    void Attach(Button& b) {
        b.onClick.AddListener([this] { ++clicks; });
    }
};

class UiFixture : public ::testing::Test {
  protected:
    Canvas& MakeCanvas(int sortOrder = 0, Vec2 screen = {1080.f, 1920.f},
                       const std::string& name = "Canvas") {
        SceneObject& o = world.CreateObject(name);
        Canvas& c = o.AddComponent<Canvas>();
        c.sortOrder = sortOrder;
        c.SetScreenSize(int(screen.x), int(screen.y));
        o.AddComponent<RectTransform>();
        return c;
    }

    // A child with a RectTransform placed by its anchors, pivot, anchored
    // position and size delta.
    RectTransform& Rect(SceneObject& parent, const std::string& name, Vec2 anchorMin,
                        Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
        SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetSizeDelta(sizeDelta);
        rt.SetAnchoredPosition(position);
        return rt;
    }
    // A centred box of `size` at `position` (from the parent's centre).
    RectTransform& Box(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        return Rect(parent, name, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), position, size);
    }
    // A box with an image and a button.
    Button& MakeButton(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        RectTransform& rt = Box(parent, name, position, size);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<Button>();
    }
    // A box with an image (a blocking panel) and no button.
    Image& MakePanel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        return Box(parent, name, position, size).gameObject().AddComponent<Image>();
    }

    EventSystem& events() { return world.Service<EventSystem>(); }

    World world;
};

}  // namespace engine::ui_test
