// Needs: the world's Input for the screen size (unless a size was set for
// this canvas alone). The scale works in the portrait column when the canvas
// keeps one; Match blends the two fits in log space (so 0.5 is the geometric
// mean), Expand takes the smaller fit so the whole reference shows.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

void Canvas::SetScreenSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Canvas::SetScreenSize(" + std::to_string(width) + ", " +
                       std::to_string(height) + ") refused: a screen needs at least 1 x 1 pixels",
                   this);
        return;
    }
    screenOverride_ = Vec2(float(width), float(height));
    Refresh();
}

Vec2 Canvas::screenSize() const {
    if (screenOverride_) return *screenOverride_;
    // Input's size getters reach the current world; only trust them for ours.
    if (world().FindService<Input>() && World::TryCurrent() == &world())
        return Vec2(float(Input::screenWidth()), float(Input::screenHeight()));
    return kDefaultReferenceResolution;
}

UiRect Canvas::ColumnOf(Vec2 screen, float maxAspect) {
    // NaN and zero both mean "no column"; so does a screen already narrow enough.
    if (!(maxAspect > 0.f) || screen.x <= screen.y * maxAspect) return {Vec2(0.f), screen};
    const float width = screen.y * maxAspect;
    const float left = (screen.x - width) * 0.5f;
    return {Vec2(left, 0.f), Vec2(left + width, screen.y)};
}

UiRect Canvas::ColumnRect() const {
    return ColumnOf(screenSize(), maxAspect);
}

float Canvas::scaleFactor() const {
    Vec2 column = ColumnRect().size();
    Vec2 ref = referenceResolution;
    // A designer's zero or negative reference would divide by zero; fall back
    // to the default rather than blank the screen.
    if (!(ref.x > 0.f) || !(ref.y > 0.f)) ref = kDefaultReferenceResolution;
    if (scaleMode == CanvasScaleMode::Expand) return std::min(column.x / ref.x, column.y / ref.y);
    float match = Clamp01(matchWidthOrHeight);
    float logW = std::log2(column.x / ref.x);
    float logH = std::log2(column.y / ref.y);
    return std::exp2(LerpUnclamped(logW, logH, match));
}

Vec2 Canvas::size() const {
    return ColumnRect().size() / scaleFactor();
}

Vec2 Canvas::screenSizeInUnits() const {
    return screenSize() / scaleFactor();
}

UiRect Canvas::ScreenRect() const {
    return {Vec2(0.f), screenSize()};
}

bool Canvas::isRootCanvas() const {
    for (SceneObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) root = c;
    return *root;
}

void Canvas::Refresh() {
    if (!isRootCanvas()) return;
    Vec2 screen = screenSize();
    float s = scaleFactor();
    Transform& t = transform();
    Vec3 centre(screen * 0.5f, 0.f);
    if (t.position() != centre) t.SetPosition(centre);
    if (t.rotation() != Quat(1.f, 0.f, 0.f, 0.f)) t.SetRotation(Quat(1.f, 0.f, 0.f, 0.f));
    if (t.localScale() != Vec3(s, s, 1.f)) t.SetLocalScale(Vec3(s, s, 1.f));
}

void Canvas::OnEnable() {
    Refresh();
    world().Service<EventSystem>().Register(*this);
}

void Canvas::OnDisable() {
    if (auto* events = world().FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace engine
