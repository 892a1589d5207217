// The builder trusts the chart (Chart refuses a broken one) and sets every
// designer field of every component it places; the components find each
// other through their static instances when the build's creation hooks run,
// in build order: services first, then the pickers, the player, the camera,
// the HUD and the level.
#include "game/scenes/play_scene.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/gradient.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/device.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/run/change_color_plane.h"
#include "game/run/drag_player.h"
#include "game/run/pause_controller.h"
#include "game/run/road_border_color.h"
#include "game/run/road_script.h"
#include "game/run/run_progress.h"
#include "game/run/show_while_near.h"
#include "game/run/simple_cam_follow.h"
#include "game/run/skybox_change.h"
#include "game/run/spawn_ball.h"
#include "game/run/spawn_coin.h"
#include "game/run/spawn_finish_fw.h"
#include "game/run/spawn_road.h"
#include "game/run/spawn_snow.h"
#include "game/run/spawn_space_ship.h"
#include "game/run/spawn_trail.h"
#include "game/run/speed_controller.h"
#include "game/scenes/chart.h"
#include "game/scenes/pool_prewarm.h"
#include "game/scenes/run_layers.h"
#include "game/scenes/run_palette.h"
#include "game/scenes/run_services.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

using engine::SceneObject;
using engine::Vec3;

namespace {

constexpr float kRoadMiddle = (RunTemplates::kRoadRight + RunTemplates::kRoadLeft) * 0.5f;
// A spawn point this far behind the spawn trigger's start is never reached.
constexpr float kReachAtStart = RunTemplates::kSpawnAhead - 1.f;
const engine::Vec3 kCameraFromBall{0.f, 7.f, -7.f};
const engine::Quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// "S12": short names, so the spawners' log lines make no heap traffic.
std::string Named(const char* prefix, long long number) {
    std::string name = prefix;
    name += std::to_string(number);
    return name;
}

// The level is laid out in sections of this length that wake as the spawn
// trigger comes (see ShowWhileNear).
constexpr float kSectionLength = 40.f;
// How far before its section a wake point stands, and after it a sleep point.
constexpr float kWakeAhead = 4.f;
constexpr float kSleepAfter = 2.f;

struct Level {
    engine::World& world;
    const Chart& chart;
    RunTemplates& templates;
    RunPalette palette;
    SceneObject* map = nullptr;
    SceneObject* track = nullptr;
    std::vector<SceneObject*> sections;

    // The section that holds what stands at z (made on first use, with every
    // section before it).
    SceneObject& At(float z) {
        const size_t k = size_t(std::max(0.f, z) / kSectionLength);
        while (sections.size() <= k) sections.push_back(&MakeSection(sections.size()));
        return *sections[k];
    }

  private:
    // A section's wake point stands in the section before it and its sleep
    // point in itself, so that only the few sections near the ball hold
    // anything awake: the rest of the level costs nothing until it comes.
    SceneObject& MakeSection(size_t k) {
        const float start = float(k) * kSectionLength;
        SceneObject& section = TemplateKit::Child(*track, Named("Section", k));
        SceneObject& sleep = TemplateKit::Child(
            section, "Sleep", Vec3(0.f, 0.f, start + kSectionLength + kSleepAfter));
        TemplateKit::Box(sleep, Vec3(1.f, 2.f, 1.f), RunLayers::kDespawnable, Vec3(0.f, 1.f, 0.f));
        ShowWhileNear& hide = sleep.AddComponent<ShowWhileNear>();
        hide.targets = {&section};
        hide.show = false;
        // Sections the spawn trigger already reaches at the start are awake.
        if (start - kWakeAhead <= RunTemplates::kSpawnAhead + 1.f) return section;
        section.SetActive(false);
        SceneObject& wake =
            TemplateKit::Child(*sections[k - 1], "Wake", Vec3(0.f, 0.f, start - kWakeAhead));
        TemplateKit::Box(wake, Vec3(1.f, 2.f, 1.f), RunLayers::kSpawnPoint, Vec3(0.f, 1.f, 0.f));
        wake.AddComponent<ShowWhileNear>().targets = {&section};
        return section;
    }
};

SceneObject& SpawnPoint(SceneObject& parent, const std::string& name, Vec3 at) {
    SceneObject& o = TemplateKit::Child(parent, name, at);
    TemplateKit::Box(o, Vec3(1.f, 2.f, 1.f), RunLayers::kSpawnPoint, Vec3(0.f, 1.f, 0.f));
    return o;
}

void Unreachable(const Chart& chart, const std::string& what, float z) {
    engine::Log::Warning("chart '" + chart.name + "': the " + what + " at z " + std::to_string(z) +
                         " stands before the spawn trigger's start (" +
                         std::to_string(int(RunTemplates::kSpawnAhead)) +
                         ") and has no first-frame spawn, so it never appears");
}

SpawnBall::MoveBallColour BallColour(ChartColour c) {
    return SpawnBall::MoveBallColour(int(c));
}

void PlaceSpawn(Level& level, const ChartSpawn& s, size_t index) {
    const std::string name = Named("S", index);
    switch (s.kind) {
        case ChartSpawn::Kind::BallGroup:
        case ChartSpawn::Kind::MovingBall: {
            const bool moving = s.kind == ChartSpawn::Kind::MovingBall;
            SceneObject& point =
                SpawnPoint(level.At(s.z), name, Vec3(moving ? s.x : 0.f, 0.f, s.z));
            SpawnBall& spawner = point.AddComponent<SpawnBall>();
            spawner._objMapTrf = level.map;
            spawner.Balls = level.templates.ballGroup;
            spawner.movingBall = level.templates.MovingBall(s.sway);
            spawner.redPos = s.a;
            spawner.bluePos = s.b;
            spawner.yellowPos = s.c;
            spawner.red = level.palette.red;
            spawner.blue = level.palette.blue;
            spawner.yellow = level.palette.yellow;
            spawner.hasMissTxt = s.missText;
            spawner.initialization = s.initialization || s.z < kReachAtStart;
            spawner.hasChangeSpeed = s.hasSpeed;
            spawner.speedChange = s.speed;
            spawner.moveball = moving;
            spawner.moveBallColor = BallColour(s.colour);
            break;
        }
        case ChartSpawn::Kind::Coin:
        case ChartSpawn::Kind::CoinHolder: {
            const bool lone = s.kind == ChartSpawn::Kind::Coin;
            if (s.z < kReachAtStart) Unreachable(level.chart, lone ? "coin" : "coin holder", s.z);
            SceneObject& point = SpawnPoint(level.At(s.z), name, Vec3(s.x, 0.f, s.z));
            SpawnCoin& spawner = point.AddComponent<SpawnCoin>();
            spawner.hasChangeSpeed = s.hasSpeed;
            spawner.speedChange = s.speed;
            spawner.oneCoin = lone;
            // The chart's speed on a lone coin rides on a template of its own.
            spawner.coinPrefab =
                lone && s.hasSpeed ? level.templates.SpeedCoin(s.speed) : level.templates.coin;
            spawner.coinHolder = level.templates.coinHolder;
            spawner.ball1Pos = s.a;
            spawner.ball2Pos = s.b;
            spawner.coinPos = s.c;
            spawner.red = level.palette.red;
            spawner.blue = level.palette.blue;
            spawner.yellow = level.palette.yellow;
            spawner.BallCoinColor = SpawnCoin::BallColourEnum(int(s.colour));
            break;
        }
    }
}

SceneObject& Place(Level& level, const engine::TemplatePtr& t, float z, float x = 0.f) {
    return level.world.Instantiate(*t, &level.At(z), Vec3(x, 0.f, z), kNoRotation);
}

void PlaceTrack(Level& level) {
    const Chart& chart = level.chart;
    for (size_t i = 0; i < chart.planes.size(); ++i) {
        const ChartPlane& p = chart.planes[i];
        SceneObject& plane = Place(level, level.templates.colorPlane, p.z, kRoadMiddle);
        plane.name = Named("Plane", i);
        ChangeColorPlane& c = *plane.GetComponent<ChangeColorPlane>();
        c.ColourChange = ChangeColorPlane::Colour(int(p.colour));
        c.speedlvl = p.speed;
        c.speedText = p.text;
    }
    for (size_t i = 0; i < chart.speedPads.size(); ++i) {
        SceneObject& pad = Place(level, level.templates.speedPad, chart.speedPads[i].z);
        pad.name = Named("Pad", i);
        pad.GetComponent<SpeedController>()->speed = chart.speedPads[i].speed;
    }
    for (size_t i = 0; i < chart.stars.size(); ++i)
        Place(level, level.templates.starPoint, chart.stars[i]).name = Named("Star", i);
    SceneObject& finish = Place(level, level.templates.finishPoint, chart.finish);
    finish.GetComponent<SpawnFinishFW>()->SetEnabled(chart.scenery.fireworks);
    for (size_t i = 0; i < chart.spawns.size(); ++i) PlaceSpawn(level, chart.spawns[i], i);
}

void PlaceScenery(Level& level) {
    const Chart& chart = level.chart;
    const float length = chart.scenery.roadEvery;
    const engine::TemplatePtr road = level.templates.RoadPiece(length);
    // From one piece behind the start (the camera sees a little of it) to where
    // the ball still rolls once the spawn trigger is gone at the finish.
    const int first = -1;
    const int last = int((chart.finish + RunTemplates::kSpawnAhead) / length) + 1;
    for (int k = first; k <= last; ++k) {
        const float z = float(k) * length;
        SceneObject& point = SpawnPoint(level.At(z), Named("R", k), Vec3(0.f, 0.f, z));
        SpawnRoad& spawner = point.AddComponent<SpawnRoad>();
        spawner.roadPrefab = road;
        spawner._objMapTrf = level.map;
        spawner.spawnRoadPos = Vec3(0.f, 0.f, z);
        spawner.initializationRoad = z < kReachAtStart;
    }
    for (float z : chart.scenery.snow) {
        SpawnSnow& s = SpawnPoint(level.At(z), "Snow", Vec3(0.f, 0.f, z)).AddComponent<SpawnSnow>();
        s.SnowPrefab = level.templates.snow;
        s.spawnPos1 = Vec3(kRoadMiddle, 9.f, z + 50.f);
        s.initialization = z < kReachAtStart;
    }
    for (float z : chart.scenery.ships) {
        SpawnSpaceShip& s =
            SpawnPoint(level.At(z), "Ships", Vec3(0.f, 0.f, z)).AddComponent<SpawnSpaceShip>();
        s.spaceShipPrefab = level.templates.ship;
        s.spawnSpaceShipPos1 = Vec3(-40.f, 14.f, z + 90.f);
        s.spawnSpaceShipPos2 = Vec3(40.f, 20.f, z + 110.f);
        s.target = Vec3(0.35f, 54.f, z + 170.f);
        s.initializationSpaceShip = z < kReachAtStart;
    }
    for (float z : chart.scenery.portals) {
        if (z < kReachAtStart) Unreachable(chart, "portal", z);
        SpawnTrail& s =
            SpawnPoint(level.At(z), "Portal", Vec3(kRoadMiddle, 0.f, z)).AddComponent<SpawnTrail>();
        s.portalPrefab = level.templates.portal;
        s.SS = level.templates.swoop;
        s.SpawnSS = false;
    }
    for (float z : chart.scenery.swoops) {
        if (z < kReachAtStart) Unreachable(chart, "swooping arch", z);
        SpawnTrail& s =
            SpawnPoint(level.At(z), "Swoop", Vec3(0.f, 0.f, z)).AddComponent<SpawnTrail>();
        s.portalPrefab = level.templates.portal;
        s.SS = level.templates.swoop;
        s.SpawnSS = true;
    }
}

void SetUpLook(Level& level) {
    engine::RenderSettings& settings = level.world.Service<engine::RenderSettings>();
    // The scene's own sky: the ball tints it and the sky changer blends it in
    // place, which must not reach the resource every later load starts from.
    if (engine::MaterialPtr sky = engine::Resources::Load<engine::Material>("Sky"))
        settings.skybox = sky->Clone();
    settings.fog = true;
    settings.fogStartDistance = 60.f;
    settings.fogEndDistance = 170.f;
    settings.DynamicGIUpdate();

    SceneObject& sun = level.world.CreateObject("Sun");
    sun.transform().SetLocalRotation(engine::Euler(Vec3(50.f, -30.f, 0.f)));
    sun.AddComponent<engine::Light>().intensity = 1.05f;

    SceneObject& look = level.world.CreateObject("Look");
    RoadBorderColor& borders = look.AddComponent<RoadBorderColor>();
    borders.listColor = level.palette.roadBorders;
    borders.listColorSS = level.palette.shipSides;
    SkyboxChange& sky = look.AddComponent<SkyboxChange>();
    // Only the sky's colours blend; its tint belongs to the ball.
    for (const char* name : {"SkyDawn", "SkyDusk"})
        if (engine::MaterialPtr m = engine::Resources::Load<engine::Material>(name))
            sky.materials.push_back(m);
    sky.lerpSpeed = 6.f;
    sky.timeDelay = 10.f;
}

void PlacePlayer(Level& level) {
    RunTemplates& t = level.templates;
    SceneObject& rig = level.world.Instantiate(*t.rig, nullptr, Vec3(0.f), kNoRotation);
    rig.name = "Player";
    // The hit effects start switched off; a scoring hit switches one on mid-run.
    for (engine::ParticleSystem* ps : rig.GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Prepare();
    SceneObject& ball = *rig.Find("Ball");
    DragPlayer& player = *ball.GetComponent<DragPlayer>();
    player.red = level.palette.red;
    player.blue = level.palette.blue;
    player.yellow = level.palette.yellow;
    player.levelColor = Chart::ColourName(level.chart.startColour);

    SceneObject& camera = level.world.Instantiate(
        *t.camera, nullptr, ball.transform().localPosition() + kCameraFromBall, kNoRotation);
    camera.name = "Main Camera";
    camera.GetComponent<simpleCamFollow>()->target = &ball;

    SceneObject& hud = level.world.Instantiate(*t.hud, nullptr, Vec3(0.f), kNoRotation);
    hud.name = "Hud";
    // The HUD template serves every level: the level's own finish and tempo go on its copy.
    if (RunProgress* progress = hud.GetComponent<RunProgress>())
        progress->finishZ = level.chart.finish;
    if (PauseController* pause = hud.GetComponent<PauseController>()) pause->bpm = level.chart.bpm;
}

// What the run would otherwise allocate mid-level is made while it loads: the
// particle arrays of the sections that wake later, the colour planes' own
// material copies and trail gradients, the pooled copies the level will have
// out at once, and the device service that the first hit's vibration would
// bring up.
void PrepareForSteadyRun(Level& level) {
    for (engine::ParticleSystem* ps :
         level.track->GetComponentsInChildren<engine::ParticleSystem>(true))
        ps->Prepare();
    // Indexed by ChangeColorPlane::Colour.
    const engine::Gradient* trails[] = {&level.palette.trailRed, &level.palette.trailBlue,
                                        &level.palette.trailYellow};
    for (ChangeColorPlane* plane : level.track->GetComponentsInChildren<ChangeColorPlane>(true))
        plane->Prepare(*trails[std::clamp(int(plane->ColourChange), 0, 2)]);
    PrewarmRunPools(level.world, *level.map, level.chart, level.templates, level.palette);
    level.world.Service<engine::Device>();
}

}  // namespace

void BuildPlayScene(engine::Scene& scene, const Chart& chart) {
    engine::World& world = scene.world();
    EnsureRunServices(world);
    RunLayers::Apply(world.Service<engine::PhysicsWorld>().layers());

    Level level{world, chart, RunTemplates::Of(world), RunPalette::Load(), nullptr, nullptr, {}};
    SetUpLook(level);
    level.map = &scene.CreateObject("Map");
    PlacePlayer(level);
    level.track = &scene.CreateObject("Track");
    PlaceTrack(level);
    PlaceScenery(level);
    PrepareForSteadyRun(level);
}
