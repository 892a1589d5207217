// The templates are made once per world when the service is first asked for
// and registered with the resources under their names; the variants made on
// demand (a moving ball per sway, a coin per speed, a road piece per length)
// are cached by their parameter so the pool sees one template per look.
#include "game/scenes/run_templates.h"

#include "engine/core/resources.h"
#include "engine/core/world.h"

RunTemplates::RunTemplates(engine::World& world) : WorldService(world) {
    ballGroup = MakeBallGroup();
    coin = MakeCoin();
    coinHolder = MakeCoinHolder();
    colorPlane = MakeColorPlane();
    starPoint = MakeStarPoint();
    speedPad = MakeSpeedPad();
    snow = MakeSnow();
    ship = MakeShip();
    swoop = MakeSwoop();
    portal = MakePortal();
    firework = MakeFirework();
    finishPoint = MakeFinishPoint(firework);
    rig = MakeRig();
    camera = MakeCamera();
    popText = MakePopText();
    flyingCoin = MakeFlyingCoin();
    hud = MakeHud(popText, flyingCoin);
    for (const engine::TemplatePtr* t :
         {&ballGroup, &coin, &coinHolder, &colorPlane, &starPoint, &speedPad, &snow, &ship, &swoop,
          &portal, &firework, &finishPoint, &rig, &camera, &popText, &flyingCoin, &hud})
        Register(*t);
}

RunTemplates& RunTemplates::Of(engine::World& world) {
    return world.Service<RunTemplates>();
}

void RunTemplates::Register(const engine::TemplatePtr& t) {
    engine::Resources::RegisterTemplate(t->name, t);
}

engine::TemplatePtr RunTemplates::MovingBall(float sway) {
    for (auto& [s, t] : movingBalls_)
        if (s == sway) return t;
    engine::TemplatePtr t = MakeMovingBall(sway);
    Register(t);
    movingBalls_.emplace_back(sway, t);
    return t;
}

engine::TemplatePtr RunTemplates::SpeedCoin(int speed) {
    for (auto& [v, t] : speedCoins_)
        if (v == speed) return t;
    engine::TemplatePtr t = MakeCoin(speed);
    Register(t);
    speedCoins_.emplace_back(speed, t);
    return t;
}

engine::TemplatePtr RunTemplates::RoadPiece(float length) {
    for (auto& [l, t] : roads_)
        if (l == length) return t;
    engine::TemplatePtr t = MakeRoadPiece(length);
    Register(t);
    roads_.emplace_back(length, t);
    return t;
}
