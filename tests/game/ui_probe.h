// UiProbe: what the game's UI tests need to make and to measure UI objects.
//
// Box makes a bare rectangle under a parent (centre-anchored, at a position
// in its parent's units), the stand-in for a designer's object in tests that
// wire a component to hand-made widgets. RectOf reads where an object of a
// built scene ends up on the screen, by its path; a missing path fails the
// test where it is asked and reads as an empty rectangle, so one wrong name
// does not crash the rest of the checks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec.h"
#include "engine/ui/rect_transform.h"

namespace UiProbe {

inline engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name,
                                engine::Vec2 position = engine::Vec2(0.f),
                                engine::Vec2 size = engine::Vec2(100.f)) {
    engine::SceneObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return o;
}

inline engine::UiRect RectOf(engine::Scene& scene, const std::string& path) {
    engine::SceneObject* o = scene.Find(path);
    EXPECT_NE(o, nullptr) << path << " is not in the scene";
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    EXPECT_TRUE(!o || rt) << path << " has no RectTransform";
    return rt ? rt->ScreenRect() : engine::UiRect{};
}

}  // namespace UiProbe
