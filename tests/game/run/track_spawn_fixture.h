// SpawnScene: the fixture of the ball and coin spawn-point tests. A play
// scene reduced to what spawn points need: the run manager with its trail
// palette, the map parent, three ball skins in the resources, and a spawn
// trigger that a test moves into a spawn point's volume (Enter) for the one
// physics step that sees it arrive. Frames are one physics step long (0.02 s).
// The templates are built as the play scene builds them (ball group, moving
// ball, lone coin, coin holder), so what a spawn writes on a pooled copy can
// be read back from the copy's own parts.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/run/ball_coin_controller.h"
#include "game/run/color_ball_controller.h"
#include "game/run/game_manager.h"
#include "game/run/moving_ball_c.h"
#include "game/run/spawn_ball.h"
#include "game/run/spawn_coin.h"
#include "game/run/speed_controller.h"
#include "track_world.h"

namespace track_spawn_fixture {

using track_world::kFarAway;

using engine::Color;
using engine::Color32;
using engine::SceneObject;
using engine::Vec3;

inline engine::WorldOptions OneStepFrames(uint64_t seed) {
    engine::WorldOptions o;
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    o.seed = seed;
    return o;
}

inline bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

inline Color DrawnColor(const engine::Ref<engine::MeshRenderer>& rend) {
    const engine::Material* m = rend->drawnMaterial(0);
    return m ? m->color() : Color::Clear();
}

inline engine::Gradient OneColour(Color c) {
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

// A ball group as the scene builds it: three tagged balls, each with a
// renderer and a speed marker.
inline engine::TemplatePtr BallGroupTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "BallGroup";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        auto& c = root.AddComponent<ColorBallController>();
        const char* tags[] = {"Red", "Blue", "Yellow"};
        engine::Ref<engine::MeshRenderer>* rends[] = {&c.rend1, &c.rend2, &c.rend3};
        engine::Ref<SceneObject>* balls[] = {&c.red, &c.blue, &c.yellow};
        for (int i = 0; i < 3; ++i) {
            SceneObject& ball = root.CreateChild(tags[i]);
            ball.tag = tags[i];
            *rends[i] = &ball.AddComponent<engine::MeshRenderer>();
            *balls[i] = &ball;
            c.listSC.emplace_back(&ball.AddComponent<SpeedController>());
        }
    };
    return t;
}

// The moving ball: a root whose first child is the ball, with its plasma and
// its miss detector.
inline engine::TemplatePtr MovingBallTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "MovingBall";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        SceneObject& ball = root.CreateChild("Ball");
        auto& m = ball.AddComponent<MovingBallC>();
        m.movBallRend = &ball.AddComponent<engine::MeshRenderer>();
        m.PlasmaM = &ball.CreateChild("Plasma").AddComponent<engine::ParticleSystem>();
        SceneObject& miss = root.CreateChild("Miss");
        miss.tag = "MissTxt";
        m.MissCol = &miss;
    };
    return t;
}

inline engine::TemplatePtr CoinTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "Coin";
    t->build = [](SceneObject& root) {
        root.tag = "Coin";
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<SpeedController>();
    };
    return t;
}

inline engine::TemplatePtr CoinHolderTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "CoinHolder";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        auto& c = root.AddComponent<BallCoinController>();
        SceneObject& b1 = root.CreateChild("Ball1");
        SceneObject& coin = root.CreateChild("Coin");
        SceneObject& b2 = root.CreateChild("Ball2");
        coin.tag = "Coin";
        c.rend1 = &b1.AddComponent<engine::MeshRenderer>();
        c.rend2 = &b2.AddComponent<engine::MeshRenderer>();
        coin.AddComponent<engine::MeshRenderer>();
        c.SC = &coin.AddComponent<SpeedController>();
        c.ball1Trf = &b1;
        c.coinTrf = &coin;
        c.ball2Trf = &b2;
    };
    return t;
}

// A play scene reduced to what spawn points need: the run manager with its
// palette, the map parent, the skins, and a spawn trigger that a test moves
// into a spawn point's volume.
struct SpawnScene : track_world::TrackWorld {
    explicit SpawnScene(uint64_t seed = 7) : TrackWorld(OneStepFrames(seed)) {
        engine::Resources::Add<engine::Material>("ball", plain);
        engine::Resources::Add<engine::Material>("ball0", skin0);
        engine::Resources::Add<engine::Material>("ball2", skin2);
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->trailRed = OneColour(Color::Red());
        manager->trailBlue = OneColour(Color::Blue());
        manager->trailYellow = OneColour(Color::Yellow());
        map = &world.CreateObject("Map");
        trigger = Mover("SpawnTrigger", "Spawn");
    }

    SpawnBall& BallPoint(Vec3 at) {
        SpawnBall& s = Point(at).AddComponent<SpawnBall>();
        s._objMapTrf = map;
        s.Balls = group;
        s.movingBall = moving;
        s.redPos = {-3.f, 0.5f, 0.f};
        s.bluePos = {0.f, 0.5f, 0.f};
        s.yellowPos = {3.f, 0.5f, 0.f};
        s.red = {200, 10, 10, 255};
        s.blue = {10, 10, 200, 255};
        s.yellow = {220, 220, 10, 255};
        return s;
    }

    SpawnCoin& CoinPoint(Vec3 at) {
        SpawnCoin& s = Point(at).AddComponent<SpawnCoin>();
        s.coinPrefab = coin;
        s.coinHolder = holder;
        s.red = {200, 10, 10, 255};
        s.blue = {10, 10, 200, 255};
        s.yellow = {220, 220, 10, 255};
        return s;
    }

    // Moves `who` onto the spawn point and runs the physics step that sees it
    // arrive, then takes it away again.
    void Enter(const engine::Component& point, SceneObject* who = nullptr) {
        Visit(point.gameObject(), who ? who : trigger);
    }
    engine::MaterialPtr plain = engine::Material::Create("Lit", Color::White());
    engine::MaterialPtr skin0 = engine::Material::Create("Lit", Color::Gray());
    engine::MaterialPtr skin2 = engine::Material::Create("Lit", Color::Green());
    GameManager* manager;
    SceneObject* map;
    SceneObject* trigger;
    engine::TemplatePtr group = BallGroupTemplate();
    engine::TemplatePtr moving = MovingBallTemplate();
    engine::TemplatePtr coin = CoinTemplate();
    engine::TemplatePtr holder = CoinHolderTemplate();
};

}  // namespace track_spawn_fixture
