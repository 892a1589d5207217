// The track's templates: what the ball hits, collects and passes through.
//
// Every object the ball can touch sits on the Default layer and carries a tag
// of the ball's rules, with what that tag requires: balls carry a speed marker
// (a hit of the player's colour reads it), coins too, planes their
// ChangeColorPlane. The despawner's handle on each pooled root lives on a
// layer the ball never meets.
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/run/ball_coin_controller.h"
#include "game/run/change_color_plane.h"
#include "game/run/color_ball_controller.h"
#include "game/run/color_symbols.h"
#include "game/run/dis_spawn_object.h"
#include "game/run/moving_ball_c.h"
#include "game/run/rotate_coin.h"
#include "game/run/show_renderers_on_enable.h"
#include "game/run/spawn_finish_fw.h"
#include "game/run/speed_controller.h"
#include "game/run/sway_motion.h"
#include "game/scenes/run_layers.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kBallRadius = 0.5f;
constexpr float kRoadWidth = RunTemplates::kRoadRight - RunTemplates::kRoadLeft;
constexpr float kRoadMiddle = (RunTemplates::kRoadRight + RunTemplates::kRoadLeft) * 0.5f;

// The star point's gate: posts this far outside the road, beams this thick.
constexpr float kGateHeight = 3.4f;
constexpr float kGateBeam = 0.3f;
constexpr float kGateInset = 0.35f;

// A five-pointed star 1 across (tip to centre 0.5), a slab facing the ball
// (-z) and away, with flat-shaded edges so the light catches its points.
engine::MeshPtr StarMesh() {
    static const engine::MeshPtr star = [] {
        constexpr int kCorners = 10;
        constexpr float kOuter = 0.5f, kInner = 0.21f, kHalfDepth = 0.08f;
        Vec3 rim[kCorners];
        for (int k = 0; k < kCorners; ++k) {
            const float a = engine::kPi * (0.5f + float(k) / 5.f);  // a point straight up first
            const float r = k % 2 == 0 ? kOuter : kInner;
            rim[k] = Vec3(r * std::cos(a), r * std::sin(a), 0.f);
        }
        std::vector<engine::MeshVertex> v;
        std::vector<uint16_t> idx;
        auto add = [&v](Vec3 p, Vec3 n) {
            v.push_back({p, n, engine::Vec2(p.x + 0.5f, p.y + 0.5f)});
            return uint16_t(v.size() - 1);
        };
        for (float side : {-1.f, 1.f}) {
            const Vec3 n(0.f, 0.f, side), lift(0.f, 0.f, side * kHalfDepth);
            const uint16_t centre = add(lift, n);
            const auto first = uint16_t(v.size());
            for (const Vec3& p : rim) add(p + lift, n);
            // The rim runs anticlockwise as the ball sees it, so the front's
            // fan turns against it and the back's with it.
            for (int k = 0; k < kCorners; ++k) {
                const auto a = uint16_t(first + k), b = uint16_t(first + (k + 1) % kCorners);
                if (side < 0.f)
                    idx.insert(idx.end(), {centre, b, a});
                else
                    idx.insert(idx.end(), {centre, a, b});
            }
        }
        for (int k = 0; k < kCorners; ++k) {
            const Vec3 a = rim[k], b = rim[(k + 1) % kCorners];
            const Vec3 front(0.f, 0.f, -kHalfDepth), back(0.f, 0.f, kHalfDepth);
            const Vec3 n = glm::normalize(glm::cross(b - a, back - front));
            const uint16_t p0 = add(a + front, n), p1 = add(b + front, n), p2 = add(b + back, n),
                           p3 = add(a + back, n);
            idx.insert(idx.end(), {p0, p1, p2, p0, p2, p3});
        }
        return engine::Mesh::Create("Star", std::move(v), std::move(idx));
    }();
    return star;
}

// A ball of the road: a sphere the ball can hit, with its speed marker.
SceneObject& Ball(SceneObject& parent, const char* name, const char* tag) {
    SceneObject& ball = TemplateKit::Child(parent, name, Vec3(0.f, RunTemplates::kBallY, 0.f));
    ball.tag = tag;
    engine::MeshRenderer& rend = TemplateKit::Renderer(ball, engine::Mesh::Sphere(0), "ball");
    // The symbol of whatever colour the ball is tagged (the spawners retag
    // moving balls and coin holders).
    rend.markByTag = true;
    rend.markPlacement = ColorSymbols::BallPlacement();
    TemplateKit::Sphere(ball, kBallRadius, RunLayers::kDefault);
    ball.AddComponent<SpeedController>();
    return ball;
}

// A coin standing up to face the ball and spinning about the vertical: the
// coin turns about its own z, so it hangs from a slot tilted to make that
// axis point up.
SceneObject& CoinIn(SceneObject& parent, const char* slotName) {
    SceneObject& slot = TemplateKit::Child(parent, slotName, Vec3(0.f, RunTemplates::kBallY, 0.f));
    slot.transform().SetLocalRotation(engine::Euler(Vec3(-90.f, 0.f, 0.f)));
    SceneObject& coin = TemplateKit::Child(slot, "Coin", Vec3(0.f), Vec3(0.9f, 0.15f, 0.9f));
    coin.tag = "Coin";
    TemplateKit::Renderer(coin, engine::Mesh::Sphere(1), "Coin");
    // Through the 0.9 scale: a catch radius of about half a unit.
    TemplateKit::Sphere(coin, 0.6f, RunLayers::kDefault);
    coin.AddComponent<SpeedController>();
    coin.AddComponent<RotateCoin>().speed = 0.6f;
    return slot;
}

}  // namespace

engine::TemplatePtr RunTemplates::MakeBallGroup() {
    return TemplateKit::Make("Run/BallGroup", [](SceneObject& root) {
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        SceneObject& red = Ball(root, "Red", "Red");
        SceneObject& blue = Ball(root, "Blue", "Blue");
        SceneObject& yellow = Ball(root, "Yellow", "Yellow");
        ColorBallController& c = root.AddComponent<ColorBallController>();
        c.rend1 = red.GetComponent<engine::MeshRenderer>();
        c.rend2 = blue.GetComponent<engine::MeshRenderer>();
        c.rend3 = yellow.GetComponent<engine::MeshRenderer>();
        c.red = &red;
        c.blue = &blue;
        c.yellow = &yellow;
        for (SceneObject* b : {&red, &blue, &yellow})
            c.listSC.emplace_back(b->GetComponent<SpeedController>());
    });
}

engine::TemplatePtr RunTemplates::MakeMovingBall(float sway) {
    const std::string name = sway == 0.f ? std::string("Run/MovingBall")
                                         : std::string("Run/MovingBall~") + std::to_string(sway);
    return TemplateKit::Make(name, [sway](SceneObject& root) {
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        // The spawner tags and paints the ball; the tag here is a placeholder.
        SceneObject& ball = Ball(root, "Ball", "Red");
        SwayMotion& motion = ball.AddComponent<SwayMotion>();
        motion.amplitude = sway;
        motion.period = 2.f;
        SceneObject& plasma = TemplateKit::Child(ball, "Plasma");
        engine::ParticleSystem& glow = TemplateKit::Particles(plasma, TemplateKit::Effect::Plasma);

        // Just past the ball and across the whole road: meeting it means the
        // ball went by unhit (a hit hides it first, since the ball is nearer).
        SceneObject& miss =
            TemplateKit::Child(root, "MissCol", Vec3(0.f, RunTemplates::kBallY, 1.2f));
        miss.tag = "MissTxt";
        TemplateKit::Box(miss, Vec3(kRoadWidth + 2.f, 2.f, 0.3f), RunLayers::kDefault,
                         Vec3(kRoadMiddle, 0.f, 0.f));

        MovingBallC& m = ball.AddComponent<MovingBallC>();
        m.MissCol = &miss;
        m.PlasmaM = &glow;
        m.movBallRend = ball.GetComponent<engine::MeshRenderer>();
    });
}

engine::TemplatePtr RunTemplates::MakeCoin(int speed) {
    const std::string name = speed > 0 ? "Run/Coin@" + std::to_string(speed) : "Run/Coin";
    return TemplateKit::Make(name, [speed](SceneObject& root) {
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        root.AddComponent<ShowRenderersOnEnable>();
        SceneObject& slot = CoinIn(root, "Slot");
        if (speed > 0) {
            SpeedController* marker = slot.child(0).GetComponent<SpeedController>();
            marker->changeSpeed = true;
            marker->speed = speed;
        }
    });
}

engine::TemplatePtr RunTemplates::MakeCoinHolder() {
    return TemplateKit::Make("Run/CoinHolder", [](SceneObject& root) {
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        root.AddComponent<ShowRenderersOnEnable>();
        SceneObject& ball1 = Ball(root, "Ball1", "Red");
        SceneObject& slot = CoinIn(root, "CoinSlot");
        SceneObject& ball2 = Ball(root, "Ball2", "Red");
        BallCoinController& c = root.AddComponent<BallCoinController>();
        c.rend1 = ball1.GetComponent<engine::MeshRenderer>();
        c.rend2 = ball2.GetComponent<engine::MeshRenderer>();
        c.ball1Trf = &ball1;
        c.coinTrf = &slot;
        c.ball2Trf = &ball2;
        c.SC = slot.child(0).GetComponent<SpeedController>();
    });
}

engine::TemplatePtr RunTemplates::MakeColorPlane() {
    return TemplateKit::Make("Run/ColorPlane", [](SceneObject& root) {
        constexpr float kHeight = 4.f;
        root.tag = "ChangeColorPlane";
        engine::MeshRenderer& sheet =
            TemplateKit::Renderer(root, TemplateKit::Sheet(kRoadWidth, kHeight), "ColorPlane");
        // The plane names its colour's symbol on its first frame; it stands
        // large in the middle of the sheet, just in front of it.
        sheet.markPlacement = glm::translate(engine::Mat4(1.f), Vec3(0.f, kHeight * 0.5f, -0.05f)) *
                              glm::scale(engine::Mat4(1.f), Vec3(1.8f));
        TemplateKit::Box(root, Vec3(kRoadWidth, kHeight, 0.2f), RunLayers::kDefault,
                         Vec3(0.f, kHeight * 0.5f, 0.f));
        SceneObject& shimmer = TemplateKit::Child(root, "Shimmer", Vec3(0.f, 0.2f, 0.f));
        shimmer.transform().SetLocalRotation(engine::Euler(Vec3(-90.f, 0.f, 0.f)));
        engine::ParticleSystem& planeParticle =
            TemplateKit::Particles(shimmer, TemplateKit::Effect::Plane);
        ChangeColorPlane& plane = root.AddComponent<ChangeColorPlane>();
        plane.planeParticle = &planeParticle;
        // Blue planes keep the template's look: a cool white that reads as
        // blue over the blue sheet.
        for (float x : {-2.5f, 2.5f}) {
            SceneObject& arrow =
                TemplateKit::Child(root, x < 0.f ? "ArrowL" : "ArrowR", Vec3(x, 1.f, -1.f));
            plane.ArrowP.emplace_back(&TemplateKit::Particles(arrow, TemplateKit::Effect::Arrow,
                                                              engine::Color{0.8f, 0.9f, 1.f, 1.f}));
        }
    });
}

engine::TemplatePtr RunTemplates::MakeStarPoint() {
    return TemplateKit::Make("Run/StarPoint", [](SceneObject& root) {
        // A gate over the road with the star it awards hanging in it. Seen
        // from afar it stands where the HUD's stars are drawn, so it must be
        // solid and coloured: a pale or additive look there reads as part of
        // the HUD (additive saturates to white over the pale sky).
        root.tag = "StarPoint";
        TemplateKit::Box(root, Vec3(kRoadWidth, 3.f, 0.3f), RunLayers::kDefault,
                         Vec3(kRoadMiddle, 1.5f, 0.f));
        SceneObject& star =
            TemplateKit::Child(root, "Star", Vec3(kRoadMiddle, 2.2f, 0.f), Vec3(1.5f));
        TemplateKit::Renderer(star, StarMesh(), "StarPoint");
        // Posts just outside the borders, so the ball never seems to run into one.
        for (float x :
             {RunTemplates::kRoadLeft - kGateInset, RunTemplates::kRoadRight + kGateInset}) {
            SceneObject& post = TemplateKit::Child(root, x < 0.f ? "PostL" : "PostR",
                                                   Vec3(x, kGateHeight * 0.5f, 0.f),
                                                   Vec3(kGateBeam, kGateHeight, kGateBeam));
            TemplateKit::Renderer(post, engine::Mesh::Box(), "StarGate");
        }
        const float span = kRoadWidth + 2.f * kGateInset + kGateBeam;
        SceneObject& bar = TemplateKit::Child(root, "Bar", Vec3(kRoadMiddle, kGateHeight, 0.f),
                                              Vec3(span, kGateBeam, kGateBeam));
        TemplateKit::Renderer(bar, engine::Mesh::Box(), "StarGate");
    });
}

engine::TemplatePtr RunTemplates::MakeFinishPoint(engine::TemplatePtr firework) {
    return TemplateKit::Make("Run/FinishPoint", [firework](SceneObject& root) {
        // The fireworks go off on the finish itself: the ball's rules know
        // its tag, and its trigger is what the ball meets.
        root.tag = "FinishPoint";
        TemplateKit::Box(root, Vec3(kRoadWidth, 4.f, 0.5f), RunLayers::kDefault,
                         Vec3(kRoadMiddle, 2.f, 0.f));
        for (float x : {RunTemplates::kRoadLeft - 0.4f, RunTemplates::kRoadRight + 0.4f}) {
            SceneObject& post = TemplateKit::Child(root, x < 0.f ? "PostL" : "PostR",
                                                   Vec3(x, 2.5f, 0.f), Vec3(0.4f, 5.f, 0.4f));
            TemplateKit::Renderer(post, engine::Mesh::Box(), "FinishGate");
        }
        SceneObject& neon = TemplateKit::Child(root, "Neon", Vec3(kRoadMiddle, 5.f, 0.f),
                                               Vec3(kRoadWidth + 1.6f, 0.35f, 0.35f));
        TemplateKit::Renderer(neon, engine::Mesh::Box(), "FinishNeon");
        SpawnFinishFW& fw = root.AddComponent<SpawnFinishFW>();
        fw.FinishNeonLight = &neon;
        fw.FireWorkPrefab = firework;
    });
}

engine::TemplatePtr RunTemplates::MakeSpeedPad() {
    return TemplateKit::Make("Run/SpeedPad", [](SceneObject& root) {
        root.tag = "DecreaseSpeed";
        TemplateKit::Box(root, Vec3(kRoadWidth, 1.f, 1.f), RunLayers::kDefault,
                         Vec3(kRoadMiddle, 0.5f, 0.f));
        SceneObject& pad = TemplateKit::Child(root, "Pad", Vec3(kRoadMiddle, 0.02f, 0.f),
                                              Vec3(kRoadWidth, 0.04f, 1.f));
        TemplateKit::Renderer(pad, engine::Mesh::Box(), "SpeedPad");
        SpeedController& marker = root.AddComponent<SpeedController>();
        marker.changeSpeed = true;
    });
}
