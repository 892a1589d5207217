// The player rig: the object Movement carries down the road, and under it the
// ball with its effects, its trail, the spawn trigger ahead and the despawner
// behind.
//
//   Player (Movement)                        at the road's start, facing +Z
//     Ball (DragPlayer, tag MainPlayer)      local (0, 0.5, 0), layer Player
//       Plasma                               the glow around the ball
//     Effects/...                            bursts placed by the ball's rules
//     Trail (TrailController)                follows under the ball
//     Symbol (PlayerSymbol)                  the colour's symbol, riding on the ball
//     SpawnTrigger (tag Spawn)               kSpawnAhead ahead, meets spawn points only
//     Despawner (DisSpawnObject)             kDespawnBehind behind, meets handles only
//
// The ball is its own spinning visual (Movement spins it): its effects hang
// from the rig instead, so they do not turn with it; the plasma simulates in
// world space, where the spin does not show.
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/run/color_symbols.h"
#include "game/run/dis_spawn_object.h"
#include "game/run/drag_player.h"
#include "game/run/movement.h"
#include "game/run/player_symbol.h"
#include "game/run/trail_controller.h"
#include "game/scenes/run_layers.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

using engine::SceneObject;
using engine::Vec3;
using Effect = TemplateKit::Effect;

namespace {

engine::ParticleSystem& EffectChild(SceneObject& parent, const char* name, Effect effect,
                                    bool shown, Vec3 at = Vec3(0.f, RunTemplates::kBallY, 0.f)) {
    SceneObject& o = TemplateKit::Child(parent, name, at);
    engine::ParticleSystem& ps = TemplateKit::Particles(o, effect);
    o.SetActive(shown);
    return ps;
}

engine::Rigidbody& Body(SceneObject& o) {
    engine::Rigidbody& body = o.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    return body;
}

}  // namespace

engine::TemplatePtr RunTemplates::MakeRig() {
    return TemplateKit::Make("Run/PlayerRig", [](SceneObject& rig) {
        Movement& movement = rig.AddComponent<Movement>();

        SceneObject& ball = TemplateKit::Child(rig, "Ball", Vec3(0.f, kBallY, 0.f));
        ball.tag = "MainPlayer";
        TemplateKit::Renderer(ball, engine::Mesh::Sphere(0), "ball");
        engine::SphereCollider& collider = TemplateKit::Sphere(ball, 0.5f, RunLayers::kPlayer);
        engine::Rigidbody& body = Body(ball);
        body.isKinematic = false;

        SceneObject& plasma = TemplateKit::Child(ball, "Plasma");
        engine::ParticleSystem& plasmaParticle = TemplateKit::Particles(plasma, Effect::Plasma);

        SceneObject& effects = TemplateKit::Child(rig, "Effects");
        engine::ParticleSystem& hit2 = EffectChild(effects, "Hit2", Effect::Burst, false);
        engine::ParticleSystem& collide = EffectChild(effects, "Collide", Effect::Burst, true);
        engine::ParticleSystem& sparkle =
            EffectChild(effects, "CoinSparkle", Effect::Sparkle, false);
        engine::ParticleSystem& respawn = EffectChild(effects, "Respawn", Effect::Respawn, false);
        engine::ParticleSystem& die = EffectChild(effects, "Die", Effect::Die, false);
        // Further parts of the death burst play along with it when it shows.
        engine::ParticleSystem& dieSmoke =
            EffectChild(die.gameObject(), "DieSmoke", Effect::Respawn, true, Vec3(0.f));
        engine::ParticleSystem& dieSparks =
            EffectChild(die.gameObject(), "DieSparks", Effect::Burst, true, Vec3(0.f));
        dieSmoke.main.playOnAwake = true;
        dieSparks.main.playOnAwake = true;
        engine::ParticleSystem& streaks =
            EffectChild(effects, "Streaks", Effect::Streaks, false, Vec3(0.f, kBallY, 1.5f));
        engine::ParticleSystem& hitGlow = EffectChild(effects, "HitGlow", Effect::Hit, false);

        SceneObject& trailObject = TemplateKit::Child(rig, "Trail");
        TrailController& follow = trailObject.AddComponent<TrailController>();
        follow.playerTrf = &ball;
        follow.height = 0.42f;
        follow.zz = -0.1f;
        engine::TrailRenderer& trail = trailObject.AddComponent<engine::TrailRenderer>();
        trail.time = 0.6f;
        trail.startWidth = 0.9f;
        trail.endWidth = 0.f;
        trail.minVertexDistance = 0.3f;
        trail.material = engine::Resources::Load<engine::Material>("Trail");
        // Switched on by Movement a moment after the start.
        trail.SetEnabled(false);

        // Not under the ball, which spins.
        SceneObject& symbolObject = TemplateKit::Child(
            rig, "Symbol", Vec3(0.f, kBallY, 0.f) + ColorSymbols::BallSymbolOffset(),
            Vec3(ColorSymbols::kBallSymbolSize));
        symbolObject.transform().SetLocalRotation(
            engine::Euler(Vec3(ColorSymbols::kBallTilt, 0.f, 0.f)));
        engine::MeshRenderer& symbolRend = symbolObject.AddComponent<engine::MeshRenderer>();
        symbolRend.mesh = ColorSymbols::Shape(0);
        symbolRend.SetSharedMaterial(ColorSymbols::Look(0));
        symbolRend.SetEnabled(false);
        PlayerSymbol& symbol = symbolObject.AddComponent<PlayerSymbol>();
        symbol.ballRend = ball.GetComponent<engine::MeshRenderer>();

        SceneObject& spawn = TemplateKit::Child(rig, "SpawnTrigger", Vec3(0.f, 0.f, kSpawnAhead));
        spawn.tag = "Spawn";
        TemplateKit::Box(spawn, Vec3(14.f, 12.f, 1.f), RunLayers::kSpawnTrigger,
                         Vec3(0.f, 2.f, 0.f));
        Body(spawn);

        SceneObject& unPool = TemplateKit::Child(rig, "Despawner", Vec3(0.f, 0.f, -kDespawnBehind));
        TemplateKit::Box(unPool, Vec3(120.f, 80.f, 1.f), RunLayers::kDespawner,
                         Vec3(0.f, 20.f, 0.f));
        Body(unPool);
        unPool.AddComponent<DisSpawnObject>();

        movement.playerTrf = &ball;
        movement.trail = &trailObject;

        DragPlayer& player = ball.AddComponent<DragPlayer>();
        player.playerCollider = &collider;
        player.unPool = &unPool;
        player.spawn = &spawn;
        player.movement = &movement;
        player.movmentTrf = &rig;
        player.trail = &trail;
        player.Plasma = &plasma;
        player.PlasmaParticle = &plasmaParticle;
        player.ParticalGO = &hitGlow.gameObject();
        player.starPS = &sparkle;
        player.particalCollide = &collide;
        player.hit2 = &hit2;
        player.particalRespawn = &respawn;
        player.particleDie = &die;
        player.fastP = &streaks;
        player.listDieP = {&dieSmoke, &dieSparks};
        symbol.player = &player;
    });
}
