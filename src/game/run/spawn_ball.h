// SpawnBall: a spawn point on the road that puts a ball group (one ball of each
// colour) or a single moving ball in place when the spawn trigger reaches it,
// or on its own first frame when `initialization` is set. 0.3 s after a spawn
// the spawn point switches itself off for the rest of the run.
//
// Pooled content keeps its state between uses, so every spawn writes again
// everything an earlier life may have changed: speed markers, skin, positions,
// colours, tags, visibility and renderers.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/core/template.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"

namespace engine {
class Gradient;
class MeshRenderer;
class SceneObject;
}  // namespace engine

class ColorBallController;
class GameManager;

class SpawnBall : public engine::Behaviour {
  public:
    enum class MoveBallColour { Red = 0, Blue = 1, Yellow = 2 };

    static constexpr float kSwitchOffDelay = 0.3f;
    // A moving ball lands up to this far to the +x side of its spawn point.
    static constexpr float kMovingBallMaxOffset = 0.5f;
    static constexpr const char* kSpawnTag = "Spawn";

    // Parent of the spawned content (placed at the spawn point's world position
    // relative to it). Empty: logged, and the content is placed without a parent.
    engine::Ref<engine::SceneObject> _objMapTrf;
    // The ball-group template; its root carries ColorBallController.
    engine::TemplatePtr Balls;
    // The moving-ball template; its first child is the ball, with MovingBallC.
    engine::TemplatePtr movingBall;
    engine::Vec3 redPos{0.f};
    engine::Vec3 bluePos{0.f};
    engine::Vec3 yellowPos{0.f};
    engine::Color32 red{255, 0, 0, 255};
    engine::Color32 blue{0, 0, 255, 255};
    engine::Color32 yellow{255, 255, 0, 255};
    bool hasMissTxt = false;
    bool initialization = false;
    bool hasChangeSpeed = false;
    int speedChange = 0;
    bool moveball = false;
    MoveBallColour moveBallColor = MoveBallColour::Red;

    // Run time, set by the spawner itself.
    engine::Ref<GameManager> gameManager;
    // The group spawned last.
    engine::Ref<ColorBallController> ColorBalls;

    // The tag a ball of that colour carries ("Red", "Blue", "Yellow").
    static const char* TagOf(MoveBallColour colour);

    // Readies an idle moving-ball copy at load for its first spawn, so that the
    // spawn allocates nothing: the ball's own copy of the skin (a spawn resets
    // it from the skin, as for a copy used before), the plasma's particle
    // storage, and room in its colour gradient for `widestTrail` (the trail
    // with the most keys). Every spawn still writes all of it again.
    static void PrepareMovingBall(engine::SceneObject& root, const engine::Gradient& widestTrail);
    // The same for an idle ball-group copy: each of its three renderers gets
    // its own copy of the skin now, not at the group's first spawn deep into
    // the run.
    static void PrepareBallGroup(engine::SceneObject& root);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnContact(engine::Collider& other) override;

  private:
    void Spawn();
    void SpawnBallGroup();
    void SpawnMovingBall();
    engine::Task SwitchOff();
    engine::SceneObject* MapParent();
    engine::MaterialPtr LoadBallSkin() const;
    // Puts the skin on the renderer and hands back its own copy to paint. A
    // renderer that already wears this skin has its copy reset from it instead
    // of cloned again, so a spawn makes no new material in steady state.
    static engine::Material& GiveSkin(engine::MeshRenderer& rend, const engine::MaterialPtr& skin);
};
