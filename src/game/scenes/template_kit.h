// TemplateKit: the few building blocks every run template is made of, so that
// the templates read as what they are (a sphere with this skin and that
// trigger) rather than as engine plumbing.
#pragma once

#include <functional>
#include <string>

#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/mesh.h"
#include "game/ui/ui_kit.h"

namespace engine {
class BoxCollider;
class Canvas;
class MeshRenderer;
class ParticleSystem;
class RectTransform;
class SceneObject;
class SphereCollider;
}  // namespace engine

class TemplateKit {
  public:
    TemplateKit() = delete;

    // A template that builds with `build`; copies start active.
    static engine::TemplatePtr Make(std::string name,
                                    std::function<void(engine::SceneObject&)> build);

    static engine::SceneObject& Child(engine::SceneObject& parent, std::string name,
                                      engine::Vec3 localPosition = engine::Vec3(0.f),
                                      engine::Vec3 localScale = engine::Vec3(1.f));
    // A renderer of `mesh` wearing the material resource `material` (shared;
    // painting it later makes the renderer's own copy).
    // A w x h sheet standing on y = 0 in the x/y plane, seen from both sides
    // (colour planes, gates). Made once per size and shared, like the
    // built-in shapes.
    static engine::MeshPtr Sheet(float width, float height);
    static engine::MeshRenderer& Renderer(engine::SceneObject& o, engine::MeshPtr mesh,
                                          const char* material);
    static engine::SphereCollider& Sphere(engine::SceneObject& o, float radius, int layer);
    static engine::BoxCollider& Box(engine::SceneObject& o, engine::Vec3 size, int layer,
                                    engine::Vec3 center = engine::Vec3(0.f));
    // The despawner's handle on a pooled copy: a small trigger on the copy's
    // root, tagged for the despawner, on the layer only the despawner meets.
    static void DespawnHandle(engine::SceneObject& root, const char* tag,
                              engine::Vec3 center = engine::Vec3(0.f));

    enum class Effect {
        Burst,     // a quick spray of sparks (hits)
        Sparkle,   // a ring of bright points (coins)
        Respawn,   // an upward puff (set-up, continue)
        Die,       // a heavy burst with gravity (failure)
        Streaks,   // speed lines streaming back past the ball
        Plasma,    // a soft glow that hangs around the ball
        Plane,     // a shimmer rising from a colour plane
        Arrow,     // arrows drifting forward over a plane
        Snow,      // flakes falling over the road
        Firework,  // a sparkling trail
        Hit,       // the glow that rides along with the ball after a hit
    };
    static engine::ParticleSystem& Particles(engine::SceneObject& o, Effect effect,
                                             engine::Color color = engine::Color::White());

    // UI (the same as UiKit's): a child with a RectTransform placed by anchor
    // point and size.
    static engine::RectTransform& Rect(engine::SceneObject& parent, std::string name,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size);
    // The same, stretched over the whole parent.
    static engine::RectTransform& Stretch(engine::SceneObject& parent, std::string name);
    // Stretched over the whole screen, the sides beside a portrait column
    // included (on a canvas's direct child; elsewhere the same as Stretch):
    // backgrounds, shades and covers.
    static engine::RectTransform& Backdrop(engine::SceneObject& parent, std::string name);

    // The screens' shapes, as UiKit defines them.
    static constexpr float kPortraitAspect = UiKit::kPortraitAspect;
    static void FitWholeScreen(engine::Canvas& canvas);
    static void FitPortraitColumn(engine::Canvas& canvas);
};
