// RunTemplates: every object template a play scene is made of, made once per
// world and registered with the resources by name ("Run/BallGroup", ...).
//
// Templates are shared by every load of a play scene in the world: the
// scene-object pool tells templates apart by pointer, so one set of templates
// keeps one set of idle copies however often a level is replayed.
//
// Content that the ball can meet is on the Default layer with a tag its
// contact rules accept; every pooled copy carries a despawn handle on its
// root (see RunLayers). Where a template needs a value only a level knows
// (a moving ball's swing, a road piece's length) it is made once per value.
//
// The templates are built in track_templates.cpp, scenery_templates.cpp,
// rig_template.cpp, camera_template.cpp and hud_template.cpp.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/template.h"
#include "engine/core/world_service.h"

class RunTemplates final : public engine::WorldService {
  public:
    // Where the spawn trigger rides ahead of the ball: content appears this
    // far ahead, in the fog.
    static constexpr float kSpawnAhead = 70.f;
    // Where the despawner rides behind the ball: far enough that a continue
    // (12 units back) finds the road and the content it left still there.
    static constexpr float kDespawnBehind = 36.f;
    // The road's width covers the steering range and the ball's radius.
    static constexpr float kRoadLeft = -4.7f;
    static constexpr float kRoadRight = 5.1f;
    static constexpr float kBallY = 0.5f;

    explicit RunTemplates(engine::World& world);
    static RunTemplates& Of(engine::World& world);

    // Track content (pooled).
    engine::TemplatePtr ballGroup;
    engine::TemplatePtr coin;
    engine::TemplatePtr coinHolder;
    // Placed once per level.
    engine::TemplatePtr colorPlane;
    engine::TemplatePtr starPoint;
    engine::TemplatePtr finishPoint;
    engine::TemplatePtr speedPad;
    // Scenery (pooled).
    engine::TemplatePtr snow;
    engine::TemplatePtr ship;
    engine::TemplatePtr swoop;
    engine::TemplatePtr portal;
    engine::TemplatePtr firework;
    // The player, the camera and the HUD.
    engine::TemplatePtr rig;
    engine::TemplatePtr camera;
    engine::TemplatePtr hud;
    engine::TemplatePtr popText;
    engine::TemplatePtr flyingCoin;

    engine::TemplatePtr MovingBall(float sway);
    // A lone coin whose speed marker sets `speed` (a lone coin's marker comes
    // with its template, so each speed has its own).
    engine::TemplatePtr SpeedCoin(int speed);
    engine::TemplatePtr RoadPiece(float length);

    // A flying coin of its own, for a scene whose coin flights must not share
    // the run's pool (the home screen's).
    static engine::TemplatePtr MakeFlyingCoin();

  private:
    static engine::TemplatePtr MakeBallGroup();
    static engine::TemplatePtr MakeMovingBall(float sway);
    static engine::TemplatePtr MakeCoin(int speed = 0);
    static engine::TemplatePtr MakeCoinHolder();
    static engine::TemplatePtr MakeColorPlane();
    static engine::TemplatePtr MakeStarPoint();
    static engine::TemplatePtr MakeFinishPoint(engine::TemplatePtr firework);
    static engine::TemplatePtr MakeSpeedPad();
    static engine::TemplatePtr MakeRoadPiece(float length);
    static engine::TemplatePtr MakeSnow();
    static engine::TemplatePtr MakeShip();
    static engine::TemplatePtr MakeSwoop();
    static engine::TemplatePtr MakePortal();
    static engine::TemplatePtr MakeFirework();
    static engine::TemplatePtr MakeRig();
    static engine::TemplatePtr MakeCamera();
    static engine::TemplatePtr MakePopText();
    static engine::TemplatePtr MakeHud(engine::TemplatePtr popText, engine::TemplatePtr flyingCoin);

    static void Register(const engine::TemplatePtr& t);

    std::vector<std::pair<float, engine::TemplatePtr>> movingBalls_;
    std::vector<std::pair<int, engine::TemplatePtr>> speedCoins_;
    std::vector<std::pair<float, engine::TemplatePtr>> roads_;
};
