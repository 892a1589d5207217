// The road's look decided in the play scene: colour planes painting
// themselves, the scene's one border and ship side colour, and the sky blend.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "game/run/change_color_plane.h"
#include "game/run/game_manager.h"
#include "game/run/road_border_color.h"
#include "game/run/road_script.h"
#include "game/run/skybox_change.h"
#include "game/run/space_ship_side.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::SceneObject;

// Each test builds a small world by hand, steps it, and compares the colours that planes, road
// borders, ship sides and the sky end up drawing. Components are mostly added inside a BuildScope,
// so their fields can be filled before their start-up code runs as the scope closes; first-frame
// work then happens in the first Step. Planes take their paint from the run manager, while road
// pieces and ships read one shared picker. The sky blends two candidate materials on a timer
// driven by the world clock. Frames of 0.02 s and fixed seeds keep times and random picks
// repeatable.
engine::WorldOptions Seeded(uint64_t seed) {
    engine::WorldOptions o;
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    o.seed = seed;
    return o;
}

// Reads what slot 0 really draws, so a renderer's own copy counts before its shared material. With
// no material it gives the clear colour, which matches none of the opaque colours expected here,
// so the check fails instead of crashing.
Color DrawnColor(const engine::Ref<engine::MeshRenderer>& rend) {
    const engine::Material* m = rend->drawnMaterial(0);
    return m ? m->color() : Color::Clear();
}

// One colour key and one full-alpha key, both at time 0, make the gradient constant: sampling it
// anywhere returns c.
engine::Gradient OneColour(Color c) {
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

// --- colour planes -------------------------------------------------------------

struct PlaneScene {
    // Each paint is deliberately a little off the pure trail colour of the same name, for example
    // 230, 20, 20 against pure red. A plane that used the trail for its paint, or the paint for
    // its trail, would therefore fail.
    PlaneScene() {
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->red = {230, 20, 20, 255};
        manager->blue = {20, 20, 230, 255};
        manager->yellow = {230, 230, 20, 255};
        manager->trailRed = OneColour(Color::Red());
        manager->trailBlue = OneColour(Color::Blue());
        manager->trailYellow = OneColour(Color::Yellow());
    }

    // A plane as the scene builder makes one: renderer on the plane's own
    // object, its particle effect and two arrows below it.
    ChangeColorPlane& Plane(ChangeColorPlane::Colour colour) {
        // The scope stays open until the return, so the colour, the particle effect and both
        // arrows are in place before the plane starts up.
        engine::World::BuildScope build(world);
        SceneObject& o = world.CreateObject("Plane");
        o.tag = "ChangeColorPlane";
        o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(planeMaterial);
        auto& plane = o.AddComponent<ChangeColorPlane>();
        plane.ColourChange = colour;
        plane.planeParticle = &o.CreateChild("Particle").AddComponent<engine::ParticleSystem>();
        for (int i = 0; i < 2; ++i) {
            auto& arrow = o.CreateChild("Arrow").AddComponent<engine::ParticleSystem>();
            arrow.main.startColor = kTemplateArrow;
            plane.ArrowP.emplace_back(&arrow);
        }
        return plane;
    }

    // Matches no paint or trail colour in the palette, so an arrow still showing it has certainly
    // not been painted.
    static constexpr Color kTemplateArrow{0.3f, 0.6f, 1.f, 1.f};
    engine::World world;
    GameManager* manager;
    // One material shared by every plane of the scene; a plane that painted it directly would
    // recolour its neighbours too.
    engine::MaterialPtr planeMaterial = engine::Material::Create("Unlit", Color::White());
};

TEST(TrackColorPlane, EveryPlanePaintsItselfAndItsEffectsInItsOwnColour) {
    struct Case {
        ChangeColorPlane::Colour colour;
        // A pointer to member, so each case names the palette field it expects and reads it from
        // the live manager through ->*.
        Color32 GameManager::*paint;
        Color trail;
        // False for blue alone: blue planes leave their arrows in the template's colour, while red
        // and yellow ones paint them.
        bool paintsArrows;
    };
    PlaneScene s;
    // All three planes stand in the same world before the single Step, so paint leaking from one
    // to another through the shared material would show.
    std::vector<std::pair<ChangeColorPlane*, Case>> planes;
    for (const Case& c :
         {Case{ChangeColorPlane::Colour::Red, &GameManager::red, Color::Red(), true},
          Case{ChangeColorPlane::Colour::Blue, &GameManager::blue, Color::Blue(), false},
          Case{ChangeColorPlane::Colour::Yellow, &GameManager::yellow, Color::Yellow(), true}})
        planes.emplace_back(&s.Plane(c.colour), c);
    s.world.Step();

    for (auto& [plane, c] : planes) {
        SCOPED_TRACE(::testing::Message() << "colour " << int(c.colour));
        const Color k = engine::ToColor(s.manager->*c.paint);
        // An assertion, because the next line goes through rend; a failure here ends the whole
        // test, not just this colour.
        ASSERT_TRUE(plane->rend);
        EXPECT_EQ(DrawnColor(plane->rend), k);
        EXPECT_TRUE(engine::NearlyEqual(
            plane->planeParticle->colorOverLifetime.color.Evaluate(0.5f), c.trail));
        for (const auto& arrow : plane->ArrowP)
            EXPECT_EQ(arrow->main.startColor, c.paintsArrows ? k : PlaneScene::kTemplateArrow);
    }
    // Each plane paints its own copy; the shared material stays white.
    EXPECT_EQ(s.planeMaterial->color(), Color::White());
}

TEST(TrackColorPlane, APlaneNamesTheSymbolOfItsColourAndAnUnknownColourNone) {
    struct Case {
        // Kept as a plain int so that 7 and -1, which name no colour, can be cast and tried as
        // well.
        int colour;
        const char* mark;
    };
    for (const Case& c :
         {Case{0, "Red"}, Case{1, "Blue"}, Case{2, "Yellow"}, Case{7, ""}, Case{-1, ""}}) {
        SCOPED_TRACE(c.colour);
        PlaneScene s;
        ChangeColorPlane& plane = s.Plane(static_cast<ChangeColorPlane::Colour>(c.colour));
        // The renderer is already linked when the scope has closed, but the mark is only written
        // in the Step below. Starting from a stale key proves that an unknown colour clears it
        // rather than leaving it alone.
        plane.rend->markKey = "stale";
        s.world.Step();
        EXPECT_EQ(plane.rend->markKey, c.mark);
    }
}

TEST(TrackColorPlane, APlaneIsPaintedOnceOnly) {
    PlaneScene s;
    ChangeColorPlane& plane = s.Plane(ChangeColorPlane::Colour::Yellow);
    s.world.Step();
    // The player changing the palette later does not repaint a standing plane.
    s.manager->yellow = {1, 2, 3, 255};
    s.world.RunFrames(5);
    // The first palette value is spelled out because the manager's yellow now holds 1, 2, 3.
    EXPECT_EQ(DrawnColor(plane.rend), engine::ToColor(Color32{230, 230, 20, 255}));
}

TEST(TrackColorPlane, WithoutARunManagerThePlaneIsReportedAndKeepsItsLook) {
    engine::World world;
    // Must exist before the Step, as the error is logged during it.
    engine::LogCapture log;
    SceneObject& o = world.CreateObject("Plane");
    o.AddComponent<engine::MeshRenderer>();
    ChangeColorPlane& plane = o.AddComponent<ChangeColorPlane>();
    world.Step();
    EXPECT_TRUE(log.Contains("ChangeColorPlane: no GameManager", engine::LogLevel::Error));
    // No copy of slot 0's material was made, so the plane gave up before painting anything.
    EXPECT_FALSE(plane.rend->hasInstance(0));
}

// --- border and ship side colours ---------------------------------------------

const std::vector<Color32> kBorders = {
    {10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}, {40, 0, 0, 255}, {50, 0, 0, 255}};
// Sides differ only in green and borders only in red, so each colour maps to one index. Both lists
// run past three entries, which lets a pick beyond the third be noticed.
const std::vector<Color32> kSides = {
    {0, 10, 0, 255}, {0, 20, 0, 255}, {0, 30, 0, 255}, {0, 40, 0, 255}};

// Call this inside a BuildScope: the lists are assigned after AddComponent, and the picker draws
// from them when the scope closes.
RoadBorderColor& Picker(engine::World& world) {
    auto& p = world.CreateObject("RoadBorderColor").AddComponent<RoadBorderColor>();
    p.listColor = kBorders;
    p.listColorSS = kSides;
    return p;
}

// A colour that is not in the list gives the list's size, 5 or 4 here, which fails the callers'
// "below 3" checks.
size_t IndexOf(const std::vector<Color32>& list, Color32 c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) return i;
    return list.size();
}

TEST(TrackRoadBorderColor, OnlyTheFirstThreeCandidatesArePickedIndependently) {
    std::set<size_t> borders, sides;
    std::set<std::pair<size_t, size_t>> pairs;
    // With 80 even draws from three colours, the chance of one never turning up is around 2.5e-14,
    // and the fixed seeds make the result the same on every run.
    for (uint64_t seed = 1; seed <= 80; ++seed) {
        engine::World world(Seeded(seed));
        RoadBorderColor* p;
        {
            engine::World::BuildScope build(world);
            p = &Picker(world);
        }
        // Read without any Step: the pick is already made when the scope closes.
        const size_t b = IndexOf(kBorders, p->colorRandom);
        const size_t ss = IndexOf(kSides, p->colorRandomSS);
        EXPECT_LT(b, 3u);
        EXPECT_LT(ss, 3u);
        borders.insert(b);
        sides.insert(ss);
        // One index used for both lists could only give (0,0), (1,1) and (2,2), three pairs;
        // separate draws can reach nine.
        pairs.insert({b, ss});
    }
    EXPECT_EQ(borders.size(), 3u);
    EXPECT_EQ(sides.size(), 3u);
    // Two independent draws, not one index used twice.
    EXPECT_GT(pairs.size(), 3u);
}

TEST(TrackRoadBorderColor, PiecesAndShipsOfTheStartingSceneReadThePickWhateverTheBuildOrder) {
    engine::World world(Seeded(3));
    RoadScript* road;
    SpaceShipSide* ship;
    RoadBorderColor* picker;
    RoadBorderColor* latecomer;
    {
        engine::World::BuildScope build(world);
        // Built before the picker, so their first frames could come first.
        SceneObject& piece = world.CreateObject("Road");
        road = &piece.AddComponent<RoadScript>();
        road->border1 = &piece.CreateChild("Border1").AddComponent<engine::MeshRenderer>();
        road->border2 = &piece.CreateChild("Border2").AddComponent<engine::MeshRenderer>();
        SceneObject& body = world.CreateObject("Ship");
        ship = &body.AddComponent<SpaceShipSide>();
        ship->Rend1 = &body.CreateChild("Side1").AddComponent<engine::MeshRenderer>();
        ship->Rend2 = &body.CreateChild("Side2").AddComponent<engine::MeshRenderer>();
        picker = &Picker(world);
        // A second picker in the same scene, to show that it does not take over from the first.
        latecomer = &Picker(world);
    }
    // Both pickers have drawn by now, so the pieces' first frame finds a finished colour even
    // though they were built earlier.
    world.Step();
    EXPECT_EQ(RoadBorderColor::Instance.Get(), picker);
    (void)latecomer;
    EXPECT_EQ(DrawnColor(road->border1), engine::ToColor(picker->colorRandom));
    EXPECT_EQ(DrawnColor(road->border2), engine::ToColor(picker->colorRandom));
    EXPECT_EQ(DrawnColor(ship->Rend1), engine::ToColor(picker->colorRandomSS));
    EXPECT_EQ(DrawnColor(ship->Rend2), engine::ToColor(picker->colorRandomSS));
    EXPECT_LT(IndexOf(kBorders, picker->colorRandom), 3u);
}

TEST(TrackRoadBorderColor, ShortListsAreReportedAndStillGiveAColour) {
    struct Case {
        std::vector<Color32> list;
        bool white;
    };
    for (const Case& c : {Case{{}, true}, Case{{{9, 9, 9, 255}}, false}}) {
        engine::World world;
        // Opened before the scope because the short list is reported as the scope closes, with no
        // Step needed.
        engine::LogCapture log;
        RoadBorderColor* p;
        {
            engine::World::BuildScope build(world);
            p = &world.CreateObject("RoadBorderColor").AddComponent<RoadBorderColor>();
            p->listColor = c.list;
            // The side list is long enough, so the error can only concern listColor.
            p->listColorSS = kSides;
        }
        EXPECT_TRUE(log.Contains("RoadBorderColor: 'listColor'", engine::LogLevel::Error));
        // An empty list falls back to white, and a single entry is used as it is.
        const Color32 expected = c.white ? Color32{255, 255, 255, 255} : Color32{9, 9, 9, 255};
        EXPECT_EQ(p->colorRandom, expected);
    }
}

TEST(TrackRoadBorderColor, WithoutAPickerARoadPieceIsReportedAndKeepsItsBorders) {
    engine::World world;
    engine::LogCapture log;
    SceneObject& piece = world.CreateObject("Road");
    auto& road = piece.AddComponent<RoadScript>();
    road.border1 = &piece.CreateChild("Border1").AddComponent<engine::MeshRenderer>();
    world.Step();
    EXPECT_TRUE(log.Contains("RoadScript: no RoadBorderColor", engine::LogLevel::Error));
    // Without a picker the border gets no material copy of its own and goes on drawing what it
    // had.
    EXPECT_FALSE(road.border1->hasInstance(0));
}

// --- sky ------------------------------------------------------------------------

engine::MaterialPtr Sky(Color top, Color bottom) {
    auto m = engine::Material::Create("Sky", Color::White());
    m->SetColor(engine::RenderSettings::kTopColor, top);
    m->SetColor(engine::RenderSettings::kBottomColor, bottom);
    return m;
}

struct SkyScene {
    explicit SkyScene(uint64_t seed = 5, bool skyIsFirstCandidate = false) : world(Seeded(seed)) {
        settings = &world.Service<engine::RenderSettings>();
        // The default gray is none of the candidates' colours, so an untouched sky is easy to tell
        // from a blended one. The materials are declared further down but are already built when
        // this constructor body runs.
        settings->skybox = skyIsFirstCandidate ? materials[0] : Sky(Color::Gray(), Color::Gray());
        engine::World::BuildScope build(world);
        sky = &world.CreateObject("Sky").AddComponent<SkyboxChange>();
        sky->materials = materials;
        sky->lerpSpeed = 0.5f;
        sky->timeDelay = 1.f;
    }
    // Frames until the game clock reads `seconds`.
    void RunUntil(double seconds) {
        while (world.time().time < seconds - 1e-6) world.Step();
    }
    // Looks the skybox up afresh on each call, since the component may put another material in its
    // place.
    Color Top() const { return settings->skybox->GetColor(engine::RenderSettings::kTopColor); }

    engine::World world;
    engine::RenderSettings* settings;
    // Only the first two may be blended; the green third one is there to reveal a pick that
    // reaches too far.
    std::vector<engine::MaterialPtr> materials = {Sky(Color::Red(), Color::Black()),
                                                  Sky(Color::Blue(), Color::White()),
                                                  Sky(Color::Green(), Color::Green())};
    SkyboxChange* sky;
};

TEST(TrackSkyboxChange, ChangesEveryDelayBlendingFurtherEachTimeBetweenTheFirstTwo) {
    SkyScene s;
    s.world.Step();
    // The first frame ends at 0.02 s and sets the first change one delay later, at 1.02 s.
    EXPECT_FLOAT_EQ(s.sky->timestamp, 0.02f + 1.f);

    s.RunUntil(1.0);
    EXPECT_EQ(s.sky->lerp, 0.f);
    EXPECT_EQ(s.Top(), Color::Gray());

    std::set<std::pair<const engine::Material*, const engine::Material*>> orders;
    for (int change = 1; change <= 12; ++change) {
        SCOPED_TRACE(::testing::Message() << "change " << change);
        // Change n falls just after n + 0.02 s and the next a second later, so at n + 0.5 exactly
        // n changes have happened. Each adds 0.5 x 0.02 = 0.01, which brings lerp to 0.12 after
        // the twelfth.
        s.RunUntil(change + 0.5);
        // Never reset: each change adds lerpSpeed x its frame's length.
        EXPECT_NEAR(s.sky->lerp, change * 0.5f * 0.02f, 1e-5f);
        ASSERT_TRUE(s.sky->mat1 && s.sky->mat2);
        EXPECT_NE(s.sky->mat1, s.sky->mat2);
        EXPECT_NE(s.sky->mat1, s.materials[2]);
        EXPECT_NE(s.sky->mat2, s.materials[2]);
        orders.insert({s.sky->mat1.get(), s.sky->mat2.get()});
        const Color expected =
            engine::Lerp(s.sky->mat1->GetColor(engine::RenderSettings::kTopColor),
                         s.sky->mat2->GetColor(engine::RenderSettings::kTopColor), s.sky->lerp);
        EXPECT_TRUE(engine::NearlyEqual(s.Top(), expected));
    }
    // The direction is drawn afresh each time.
    EXPECT_EQ(orders.size(), 2u);
    // The ambient light follows the new sky.
    s.settings->DynamicGIUpdate();
    // Taken after an explicit update so that it matches the current sky. The test does not ask for
    // another update, so the difference seen after the thirteenth change comes from the running
    // scene itself.
    const Color ambient = s.settings->ambientLight();
    s.RunUntil(13.5);
    EXPECT_FALSE(engine::NearlyEqual(ambient, s.settings->ambientLight(), 1e-6f));
}

TEST(TrackSkyboxChange, ALongFrameChangesOnceThenTheMissedChangesFollowOneAFrame) {
    SkyScene s;
    s.sky->lerpSpeed = 0.01f;
    s.world.Step();      // timestamp = 1.02
    s.world.Step(4.5f);  // now 4.52: three intervals are overdue
    // One change scaled by the long frame, 0.01 x 4.5 = 0.045; running the overdue ones in the
    // same frame would give a multiple of that.
    EXPECT_NEAR(s.sky->lerp, 0.045f, 1e-6f);
    std::vector<float> steps;
    float before = s.sky->lerp;
    for (int frame = 0; frame < 6; ++frame) {
        s.world.Step();
        steps.push_back(s.sky->lerp - before);
        before = s.sky->lerp;
    }
    // Timestamps 2.02, 3.02 and 4.02 are caught up on the next three frames;
    // 5.02 is ahead of the clock again.
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        EXPECT_NEAR(steps[size_t(frame)], frame < 3 ? 0.01f * 0.02f : 0.f, 1e-7f);
    }
    // Four changes in all, each moving the timestamp on by exactly one delay from 1.02, not from
    // the time the change ran.
    EXPECT_FLOAT_EQ(s.sky->timestamp, 5.02f);
}

TEST(TrackSkyboxChange, TheCandidatesStayAsDesignedWhenTheSceneSkyIsOneOfThem) {
    SkyScene s(11, /*skyIsFirstCandidate=*/true);
    // Each change now adds 20 x 0.02 = 0.4, so blending that wrote into a candidate would plainly
    // alter its colour.
    s.sky->lerpSpeed = 20.f;
    s.RunUntil(6.0);
    EXPECT_GT(s.sky->lerp, 0.f);
    EXPECT_EQ(s.materials[0]->GetColor(engine::RenderSettings::kTopColor), Color::Red());
    EXPECT_EQ(s.materials[1]->GetColor(engine::RenderSettings::kTopColor), Color::Blue());
    // The scene no longer uses the candidate itself as its sky, which is what keeps the blended
    // colours out of it.
    EXPECT_NE(s.settings->skybox, s.materials[0]);
}

TEST(TrackSkyboxChange, FewerThanTwoMaterialsIsReportedOnceAndTheSkyStays) {
    SkyScene s;
    engine::LogCapture log;
    // Shortened after start-up but before the first frame, so the length is checked while running.
    s.sky->materials.resize(1);
    // Long enough for several one-second delays, so an error repeated at each change would push
    // the count above one.
    s.world.RunFor(5.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("SkyboxChange: 'materials' needs two", engine::LogLevel::Error));
    EXPECT_EQ(s.Top(), Color::Gray());
}

}  // namespace
