// The ball's contact rules, the stop and finish sequences that end an attempt,
// and the continue from the checkpoint. Each test builds a small play scene in
// code (run manager, sound manager, HUD, camera, the rig with the ball and its
// effects), touches the ball with objects through the physics step, and
// checks what the player would see.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/device.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/run/camera_follow.h"
#include "game/run/change_color_plane.h"
#include "game/run/coin_manager.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/run/moving_ball_c.h"
#include "game/run/simple_cam_follow.h"
#include "game/run/speed_controller.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventID;

engine::WorldOptions OneStepFrames() {
    engine::WorldOptions o;
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    return o;
}

engine::AudioClipPtr Clip(std::string name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

engine::Gradient Solid(Color c) {
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

// Records when each outcome event reaches the bus.
class EventLog : public engine::Behaviour {
  public:
    struct Entry {
        EventID id;
        double time;
    };
    std::vector<Entry> entries;

    int Count(EventID id) const {
        int n = 0;
        for (const Entry& e : entries) n += e.id == id;
        return n;
    }
    // Time of the first post of `id`, or -1.
    double TimeOf(EventID id) const {
        for (const Entry& e : entries)
            if (e.id == id) return e.time;
        return -1.0;
    }

  protected:
    void OnCreate() override {
        Listen(EventID::CountDown, &EventLog::OnCountDown);
        Listen(EventID::LoseGame, &EventLog::OnLose);
        Listen(EventID::WinGame, &EventLog::OnWin);
        Listen(EventID::UpdateCoin, &EventLog::OnUpdateCoin);
        Listen(EventID::TextMiss, &EventLog::OnTextMiss);
        Listen(EventID::CamShaking, &EventLog::OnCamShaking);
    }

  private:
    void Listen(EventID id, void (EventLog::*handler)()) {
        Observer::EventDispatcherExtension::RegisterListener(*this, id,
                                                             Callback::Bind(this, handler));
    }
    void Note(EventID id) { entries.push_back({id, world().time().time}); }
    void OnCountDown() { Note(EventID::CountDown); }
    void OnLose() { Note(EventID::LoseGame); }
    void OnWin() { Note(EventID::WinGame); }
    void OnUpdateCoin() { Note(EventID::UpdateCoin); }
    void OnTextMiss() { Note(EventID::TextMiss); }
    void OnCamShaking() { Note(EventID::CamShaking); }
};

constexpr Color32 kBallRed{200, 10, 10, 255};
constexpr Color32 kBallBlue{10, 10, 200, 255};
constexpr Color32 kBallYellow{200, 200, 10, 255};
constexpr Color32 kSkyRed{255, 200, 200, 255};
constexpr Color32 kSkyBlue{200, 210, 255, 255};
constexpr Color32 kSkyYellow{255, 250, 200, 255};
const Color kTrailRed{1.f, 0.f, 0.f, 1.f};
const Color kTrailBlue{0.f, 0.f, 1.f, 1.f};
const Color kTrailYellow{1.f, 1.f, 0.f, 1.f};
const Vec3 kRigStart{0.f, 0.f, 40.f};
// A timed wait ends in the first frame at or after its time; with float frame
// lengths that can be one frame later, and a sequence of two waits two frames.
constexpr double kFrame = 0.02;
constexpr double kTwoFrames = 2 * kFrame + 1e-3;

// `seconds` after `from`, give or take the frames a sequence's waits may round up to.
void ExpectAfter(double at, double from, double seconds) {
    EXPECT_GE(at - from, seconds - 1e-6);
    EXPECT_LE(at - from, seconds + kTwoFrames);
}

struct PlayerScene {
    explicit PlayerScene(const std::string& startColor = "Red") : world(OneStepFrames()) {
        GameData::BallColorData(startColor);
        engine::RenderSettings::Current().skybox = engine::Material::Create("Sky");
        sky().SetColor(engine::RenderSettings::kTint, Color::Gray());
        {
            engine::World::BuildScope build(world);
            BuildManagers();
            BuildHud();
            BuildCamera();
            BuildRig();
            events = &world.CreateObject("EventLog").AddComponent<EventLog>();
        }
        world.Step();  // everyone's first frame: the player sets itself up
    }

    void BuildManagers() {
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        manager->speed = 15;
        manager->LevelIndex = 2;
        manager->red = {255, 0, 0, 255};
        manager->blue = {0, 0, 255, 255};
        manager->yellow = {255, 255, 0, 255};
        manager->lessRed = kSkyRed;
        manager->lessBlue = kSkyBlue;
        manager->lessYellow = kSkyYellow;
        manager->trailRed = Solid(kTrailRed);
        manager->trailBlue = Solid(kTrailBlue);
        manager->trailYellow = Solid(kTrailYellow);

        SceneObject& root = world.CreateObject("SoundManager");
        sounds = &root.AddComponent<SoundManager>();
        music = &root.CreateChild("Music").AddComponent<engine::AudioSource>();
        effects = &root.CreateChild("Sound").AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        effects->playOnAwake = false;
        music->SetClip(Clip("song", 30.f));
        sounds->music = music;
        sounds->sound = effects;
        sounds->listSound.assign(8, nullptr);
    }

    void BuildHud() {
        SceneObject& root = world.CreateObject("HUD");
        hud = &root.AddComponent<InGameUI>();
        for (int i = 0; i < 3; ++i)
            hud->starOff.push_back(
                &root.CreateChild("Star" + std::to_string(i)).AddComponent<engine::Image>());
        hud->starOn.shape = engine::ImageShape::Star;
        hud->starOn.color = Color::Yellow();
        SceneObject& coinTarget = root.CreateChild("CoinCounter");
        SceneObject& coins = root.CreateChild("CoinManager");
        coinManager = &coins.AddComponent<CoinManager>();
        coinManager->animatedCoinPrefab =
            std::make_shared<engine::Template>(engine::Template{"Coin", [](SceneObject&) {}, true});
        coinManager->maxCoins = 5;
        coinManager->target = &coinTarget;
        hud->coinManager = coinManager;
        SceneObject& coinPos = root.CreateChild("CollectedCoinPos");
        coinPos.transform().SetPosition({3.f, 7.f, 0.f});
        hud->collectedCoinPos = &coinPos;
        SceneObject& lose = root.CreateChild("LosePanel");
        hud->losePanel = &lose;
        hud->losePanelTrf = &lose.AddComponent<engine::RectTransform>();
        SceneObject& score = root.CreateChild("Score");
        hud->scoreCurrent = &score.AddComponent<engine::Text>();
        score.AddComponent<engine::UiAnimation>();
        popTexts = &root.CreateChild("PopTexts");
        hud->MissTxtTrf = popTexts;
        hud->MissTxtPrefab = std::make_shared<engine::Template>(engine::Template{
            "MissTxt", [](SceneObject& o) { o.AddComponent<engine::Text>(); }, true});
    }

    void BuildCamera() {
        SceneObject& camera = world.CreateObject("Camera");
        camera.transform().SetPosition({0.f, 7.f, kRigStart.z - 7.f});
        cam = &camera.AddComponent<CameraFollow>();
        smooth = &camera.AddComponent<simpleCamFollow>();
        cam->simpCamFollow = smooth;
    }

    void BuildRig() {
        rig = &world.CreateObject("Rig");
        rig->transform().SetPosition(kRigStart);
        movement = &rig->AddComponent<Movement>();
        ball = &rig->CreateChild("Ball");
        ball->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        ballRenderer = &ball->AddComponent<engine::MeshRenderer>();
        ballRenderer->SetSharedMaterial(engine::Material::Create("Lit"));
        collider = &ball->AddComponent<engine::SphereCollider>();
        collider->SetRadius(0.5f);
        body = &ball->AddComponent<engine::Rigidbody>();
        player = &ball->AddComponent<DragPlayer>();

        SceneObject& trailObject = world.CreateObject("Trail");
        trail = &trailObject.AddComponent<engine::TrailRenderer>();
        trail->SetEnabled(false);
        movement->playerTrf = ball;
        movement->trail = &trailObject;

        plasma = &ball->CreateChild("Plasma");
        player->Plasma = plasma;
        player->PlasmaParticle = &Particles(*plasma);
        player->playerCollider = collider;
        spawn = &rig->CreateChild("Spawn");
        unPool = &rig->CreateChild("UnPool");
        player->spawn = spawn;
        player->unPool = unPool;
        player->movement = movement;
        player->movmentTrf = rig;
        player->trail = trail;
        player->red = kBallRed;
        player->blue = kBallBlue;
        player->yellow = kBallYellow;
        particalGO = &world.CreateObject("HitEffect");
        particalGO->SetActive(false);
        player->ParticalGO = particalGO;
        player->starPS = &Particles(world.CreateObject("StarPS"));
        player->particalCollide = &Particles(world.CreateObject("Collide"));
        player->hit2 = &Particles(world.CreateObject("Hit2"));
        player->particalRespawn = &Particles(world.CreateObject("Respawn"));
        player->particleDie = &Particles(world.CreateObject("Die"));
        SceneObject& fast = world.CreateObject("FastP");
        player->fastP = &Particles(fast);
        fast.SetActive(false);
        player->listDieP = {&Particles(world.CreateObject("Die1")),
                            &Particles(world.CreateObject("Die2"))};
    }

    static engine::ParticleSystem& Particles(SceneObject& o) {
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        ps.main.playOnAwake = false;
        return ps;
    }

    engine::Material& sky() { return *engine::RenderSettings::Current().skybox; }
    Vec3 BallPos() const { return ball->transform().position(); }
    Vec3 RigPos() const { return rig->transform().position(); }

    // Only effect `id` has a clip, so one more one-shot on the effects source
    // means exactly that effect was played.
    void OnlyEffect(int id) {
        sounds->listSound.assign(8, nullptr);
        sounds->listSound[size_t(id)] = Clip("effect" + std::to_string(id), 5.f);
    }

    // An object with a trigger and a renderer, tagged `tag`, standing at `at`.
    SceneObject& Place(const std::string& tag, Vec3 at) {
        SceneObject& o = world.CreateObject(tag + " object");
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<engine::MeshRenderer>();
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return o;
    }
    SceneObject& AtBall(const std::string& tag) { return Place(tag, BallPos()); }
    SceneObject& Ball(const std::string& colour, bool changeSpeed = false, int speed = 0) {
        SceneObject& o = AtBall(colour);
        auto& marker = o.AddComponent<SpeedController>();
        marker.changeSpeed = changeSpeed;
        marker.speed = speed;
        return o;
    }
    SceneObject& Coin(bool changeSpeed = false, int speed = 0) {
        return Ball("Coin", changeSpeed, speed);
    }
    SceneObject& Plane(ChangeColorPlane::Colour colour, int speedlvl, const std::string& text) {
        SceneObject& o = AtBall("ChangeColorPlane");
        auto& plane = o.AddComponent<ChangeColorPlane>();
        plane.ColourChange = colour;
        plane.speedlvl = speedlvl;
        plane.speedText = text;
        return o;
    }
    // The object's collider meets the ball at the next physics step.
    void Touch() { world.Step(); }
    bool RendererOn(const SceneObject& o) const {
        return o.GetComponent<engine::MeshRenderer>()->enabled();
    }

    // The texts the HUD popped up, oldest first.
    std::vector<std::string> PoppedTexts() const {
        std::vector<std::string> out;
        for (engine::Text* t : popTexts->GetComponentsInChildren<engine::Text>(true))
            out.push_back(t->text);
        return out;
    }

    void RunFor(double seconds) {
        const double end = world.time().time + seconds - 1e-6;
        while (world.time().time < end) world.Step();
    }

    engine::World world;
    GameManager* manager;
    SoundManager* sounds;
    engine::AudioSource* music;
    engine::AudioSource* effects;
    InGameUI* hud;
    CoinManager* coinManager;
    SceneObject* popTexts;
    CameraFollow* cam;
    simpleCamFollow* smooth;
    SceneObject* rig;
    Movement* movement;
    SceneObject* ball;
    engine::MeshRenderer* ballRenderer;
    engine::SphereCollider* collider;
    engine::Rigidbody* body;
    DragPlayer* player;
    engine::TrailRenderer* trail;
    SceneObject* plasma;
    SceneObject* spawn;
    SceneObject* unPool;
    SceneObject* particalGO;
    EventLog* events;
};

// What one contact did, seen from outside.
struct Outcome {
    int coinsGained;
    bool failed;
    int speed;
    std::string ballColor;
    bool touchedRendererOn;
    bool touchedActive;
    int textMiss;
};

TEST(PlayerContacts, EachTagIsJudgedByTheFirstRuleItMatches) {
    using Colour = ChangeColorPlane::Colour;
    struct Case {
        const char* name;
        std::string playerColor;
        std::function<SceneObject&(PlayerScene&)> make;
        Outcome expected;
    };
    const Case cases[] = {
        {"own colour scores",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("Red"); },
         {1, false, 15, "Red", false, true, 0}},
        {"own colour while blue",
         "Blue",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("Blue"); },
         {1, false, 15, "Blue", false, true, 0}},
        {"another colour fails",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("Blue"); },
         {0, true, 15, "Red", true, false, 0}},
        {"tags are case-sensitive",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("red"); },
         {0, true, 15, "Red", true, false, 0}},
        {"no stored colour: every ball fails",
         "",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("Red"); },
         {0, true, 15, "", true, false, 0}},
        {"colour plane",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Plane(Colour::Yellow, 30, "Faster!"); },
         {0, false, 30, "Yellow", true, true, 0}},
        {"star point",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.AtBall("StarPoint"); },
         {0, false, 15, "Red", true, true, 0}},
        {"finish point",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.AtBall("FinishPoint"); },
         {0, false, 120, "Red", true, true, 0}},
        {"miss detector posts TextMiss only",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.AtBall("MissTxt"); },
         {0, false, 15, "Red", true, true, 1}},
        {"coin",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Coin(); },
         {1, false, 15, "Red", false, true, 0}},
        {"speed-down pad",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.Ball("DecreaseSpeed", false, 9); },
         {0, false, 9, "Red", true, true, 0}},
        {"any other tag fails",
         "Red",
         [](PlayerScene& s) -> SceneObject& { return s.AtBall("Untagged"); },
         {0, true, 15, "Red", true, false, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s(c.playerColor);
        const int coins = GameData::CoinData();
        SceneObject& touched = c.make(s);
        s.Touch();
        const Outcome got{GameData::CoinData() - coins,
                          s.player->retryTime == 1,
                          s.manager->speed,
                          s.player->BallColor,
                          s.RendererOn(touched),
                          touched.activeSelf(),
                          s.events->Count(EventID::TextMiss)};
        EXPECT_EQ(got.coinsGained, c.expected.coinsGained);
        EXPECT_EQ(got.failed, c.expected.failed);
        EXPECT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.ballColor, c.expected.ballColor);
        EXPECT_EQ(got.touchedRendererOn, c.expected.touchedRendererOn);
        EXPECT_EQ(got.touchedActive, c.expected.touchedActive);
        EXPECT_EQ(got.textMiss, c.expected.textMiss);
        EXPECT_EQ(s.events->Count(EventID::UpdateCoin), c.expected.coinsGained);
        EXPECT_EQ(s.events->Count(EventID::CamShaking), c.expected.failed ? 1 : 0);
        EXPECT_EQ(s.manager->bonusCoin, c.expected.coinsGained);
    }
}

TEST(PlayerContacts, AScoringHitPaysACoinLightsItsEffectsAndLeavesTheBallsTrigger) {
    PlayerScene s;
    s.manager->bonusCoin = 0;
    GameData::CoinData(10);
    SceneObject& red = s.Ball("Red");
    s.Touch();
    const Vec3 at = s.BallPos();

    EXPECT_EQ(GameData::CoinData(), 11);
    EXPECT_EQ(s.manager->bonusCoin, 1);
    EXPECT_EQ(s.events->Count(EventID::UpdateCoin), 1);
    EXPECT_EQ(s.hud->scoreCurrent->text, "1") << "the HUD's score shows the run's coins";

    EXPECT_TRUE(red.activeSelf());
    EXPECT_FALSE(s.RendererOn(red));
    EXPECT_TRUE(red.GetComponent<engine::SphereCollider>()->enabled());

    EXPECT_TRUE(s.player->hit2->gameObject().activeSelf());
    EXPECT_TRUE(s.player->hit2->isPlaying());
    EXPECT_EQ(s.player->hit2->transform().position(), at + Vec3(0.f, 0.f, 1.f));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    EXPECT_EQ(s.player->particalCollide->main.startColor, engine::ToColor(kBallRed));
    EXPECT_TRUE(s.particalGO->activeSelf());
    EXPECT_EQ(s.particalGO->parent(), s.ball) << "the hit effect travels with the ball";
    EXPECT_EQ(s.particalGO->transform().position(), at);
    EXPECT_EQ(s.player->retryTime, 0);
}

TEST(PlayerContacts, AHitMovingBallHidesItsMissDetectorSoNoMissTextFollows) {
    for (bool hitTheBall : {true, false}) {
        SCOPED_TRACE(hitTheBall ? "ball hit first" : "ball missed");
        PlayerScene s;
        SceneObject& missCol = s.Place("MissTxt", s.BallPos() + Vec3(0.f, 0.f, 3.f));
        if (hitTheBall) {
            SceneObject& moving = s.AtBall("Red");
            moving.AddComponent<MovingBallC>().MissCol = &missCol;
            s.Touch();
            EXPECT_FALSE(missCol.activeSelf());
            EXPECT_EQ(s.manager->bonusCoin, 1) << "a moving ball needs no speed marker";
        }
        EventDispatcher::Instance().PostEvent(EventID::OnStartGame);
        s.RunFor(1.0);  // the ball rolls through where the detector stands
        EXPECT_EQ(s.events->Count(EventID::TextMiss), hitTheBall ? 0 : 1);
        EXPECT_EQ(s.player->retryTime, 0);
    }
}

TEST(PlayerContacts, ASpeedMarkerOnAScoringBallShowsStreaksOnlyAbove65) {
    struct Case {
        int speed;
        bool streaks;
    };
    for (const Case& c : {Case{65, false}, Case{66, true}, Case{30, false}}) {
        SCOPED_TRACE(c.speed);
        PlayerScene s;
        s.Ball("Red", true, c.speed);
        s.Touch();
        EXPECT_EQ(s.manager->speed, c.speed);
        EXPECT_EQ(s.player->fastP->gameObject().activeSelf(), c.streaks);
        EXPECT_EQ(s.manager->bonusCoin, 1);
    }
}

// A balance at the largest 32-bit value stays there: a wrapped sum would save a
// large negative balance.
TEST(PlayerContacts, AScoringHitAtTheLargestBalanceKeepsItAndStillCountsForTheRun) {
    PlayerScene s;
    s.manager->bonusCoin = 0;
    GameData::CoinData(std::numeric_limits<int>::max());
    s.Ball("Red");
    s.Touch();
    EXPECT_EQ(GameData::CoinData(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.world.store().GetInt("coin"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.manager->bonusCoin, 1);
}

TEST(PlayerContacts, ACoinWithASpeedAbove70PlaysTheFastClipAndPopsCool) {
    struct Case {
        int speed;
        bool cool;
    };
    for (const Case& c : {Case{71, true}, Case{70, false}}) {
        SCOPED_TRACE(c.speed);
        PlayerScene s;
        s.OnlyEffect(5);
        const int shotsBefore = s.effects->oneShotCount();
        SceneObject& coin = s.Coin(true, c.speed);
        s.Touch();
        EXPECT_EQ(s.effects->oneShotCount() - shotsBefore, c.cool ? 1 : 0);
        const std::vector<std::string> popped = s.PoppedTexts();
        EXPECT_EQ(popped, c.cool ? std::vector<std::string>{"Cool!"} : std::vector<std::string>{});
        EXPECT_EQ(s.manager->speed, c.speed);
        EXPECT_TRUE(s.player->fastP->gameObject().activeSelf()) << "a coin's streaks stay shown";
        EXPECT_TRUE(s.player->starPS->isPlaying());
        EXPECT_EQ(s.player->starPS->transform().position(), s.BallPos() + Vec3(0.f, 0.f, 1.f));
        EXPECT_FALSE(s.RendererOn(coin));
        EXPECT_EQ(s.manager->bonusCoin, 1);
    }
}

TEST(PlayerContacts, ASpeedDownPadSetsItsSpeedAndHidesTheStreaks) {
    PlayerScene s;
    s.Coin(true, 90);
    s.Touch();
    ASSERT_TRUE(s.player->fastP->gameObject().activeSelf());
    s.Ball("DecreaseSpeed", false, 20);
    s.Touch();
    EXPECT_EQ(s.manager->speed, 20);
    EXPECT_FALSE(s.player->fastP->gameObject().activeSelf());
}

TEST(PlayerContacts, AColourPlaneRepaintsThePlayerSoTheNextBallOfTheNewColourScores) {
    PlayerScene s;
    s.manager->isVibrate = true;
    s.RunFor(0.3);  // the set-up's blend to white is over
    s.Plane(ChangeColorPlane::Colour::Blue, 35, "Speed Up!");
    s.Touch();

    EXPECT_EQ(s.player->BallColor, "Blue");
    EXPECT_EQ(s.manager->speed, 35);
    EXPECT_EQ(s.PoppedTexts(), std::vector<std::string>{"Speed Up!"});
    EXPECT_EQ(s.world.Service<engine::Device>().vibrations(), std::vector<int>{80});
    const Color k = engine::ToColor(kBallBlue);
    EXPECT_EQ(s.ballRenderer->material().color(), k);
    EXPECT_EQ(s.player->hit2->main.startColor, k);
    EXPECT_EQ(s.player->particleDie->main.startColor, k);
    for (const auto& ps : s.player->listDieP) EXPECT_EQ(ps->main.startColor, k);
    EXPECT_EQ(s.player->particalCollide->main.startColor, k);
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    EXPECT_EQ(s.trail->colorGradient.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->PlasmaParticle->colorOverLifetime.color.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->trailColor.Evaluate(0.5f), kTrailBlue);

    s.RunFor(0.4);
    EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(kSkyBlue), 2e-3f));

    s.Ball("Blue");
    s.Touch();
    EXPECT_EQ(s.manager->bonusCoin, 1);
    EXPECT_EQ(s.player->retryTime, 0);
    s.Ball("Red");
    s.Touch();
    EXPECT_EQ(s.player->retryTime, 1) << "the old colour now fails";
}

TEST(PlayerContacts, APlaneTintsTheSkyInItsColour) {
    using Colour = ChangeColorPlane::Colour;
    struct Case {
        Colour colour;
        Color32 sky;
    };
    for (const Case& c : {Case{Colour::Red, kSkyRed}, Case{Colour::Yellow, kSkyYellow},
                          Case{Colour::Blue, kSkyBlue}}) {
        SCOPED_TRACE(int(c.colour));
        PlayerScene s("Blue");
        s.RunFor(0.3);  // the set-up's blend to white is over
        s.Plane(c.colour, 20, "");
        s.Touch();
        s.RunFor(0.35);
        EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(c.sky), 2e-3f));
        EXPECT_TRUE(s.world.Service<engine::Device>().vibrations().empty()) << "vibration is off";
    }
}

TEST(PlayerContacts, APlaneOfAnUnknownColourSetsOnlyItsSpeed) {
    PlayerScene s;
    s.Plane(static_cast<ChangeColorPlane::Colour>(7), 44, "??");
    s.Touch();
    EXPECT_EQ(s.manager->speed, 44);
    EXPECT_EQ(s.player->BallColor, "Red");
    EXPECT_EQ(s.ballRenderer->material().color(), engine::ToColor(kBallRed));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
}

TEST(PlayerContacts, StarPointsLightTheHudsStarsAndKeepTheSongsBestCount) {
    struct Case {
        int stored;      // "Star2" before the run
        int starPoints;  // reached in this run
        int storedAfter;
        bool noMoreStar;  // the first star point found a better stored count
    };
    for (const Case& c :
         {Case{3, 1, 3, true}, Case{1, 2, 2, false}, Case{0, 3, 3, false}, Case{2, 1, 2, true}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", reached " << c.starPoints);
        PlayerScene s;
        s.OnlyEffect(2);
        s.world.store().SetInt("Star2", c.stored);
        engine::LogCapture log;
        const size_t idleCoins = s.coinManager->coinsQueue.size();
        std::vector<SceneObject*> points;
        const int shots = s.effects->oneShotCount();
        for (int i = 0; i < c.starPoints; ++i) {
            points.push_back(&s.AtBall("StarPoint"));
            s.Touch();
        }
        EXPECT_EQ(s.player->starInThisLvl, c.starPoints);
        EXPECT_EQ(s.effects->oneShotCount() - shots, c.starPoints);
        EXPECT_EQ(s.world.store().GetInt("Star2"), c.storedAfter);
        EXPECT_EQ(log.Contains("No more star!!!", LogLevel::Info), c.noMoreStar);
        if (!c.noMoreStar) {
            EXPECT_TRUE(log.Contains(std::to_string(c.storedAfter), LogLevel::Info))
                << "the stored count is logged";
        }

        EXPECT_TRUE(points.back()->activeSelf());
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        s.RunFor(0.3 + kFrame);
        EXPECT_FALSE(points.back()->activeSelf()) << "a star point hides 0.3 s after it is reached";
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        s.RunFor(0.3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.hud->starOff[size_t(i)]->sprite == s.hud->starOn, i < c.starPoints)
                << "star image " << i;
        EXPECT_EQ(idleCoins - s.coinManager->coinsQueue.size(), size_t(c.starPoints))
            << "one coin flies per star";
    }
}

TEST(PlayerContacts, AFourthStarPointLightsNothingMore) {
    PlayerScene s;
    for (int i = 0; i < 3; ++i) {
        s.AtBall("StarPoint");
        s.Touch();
    }
    s.RunFor(2.0);  // every star coin has landed
    const size_t idle = s.coinManager->coinsQueue.size();
    s.AtBall("StarPoint");
    s.Touch();
    s.RunFor(0.7);
    EXPECT_EQ(s.player->starInThisLvl, 4);
    EXPECT_EQ(s.coinManager->coinsQueue.size(), idle);
    EXPECT_EQ(s.world.store().GetInt("Star2"), 4) << "the count is stored as reached";
}

// --- failure and the stop sequence ----------------------------------------------

TEST(PlayerFailure, AWrongBallHidesBothBallsShakesTheCameraAndOffersTheContinue) {
    PlayerScene s;
    s.OnlyEffect(1);
    s.manager->isVibrate = true;
    s.hud->FisrtTap();  // the run is under way: camera following, song playing
    s.world.Step();
    const int shots = s.effects->oneShotCount();
    engine::LogCapture log;
    SceneObject& blue = s.Ball("Blue");
    s.Touch();
    const double contact = s.world.time().time;
    const Vec3 at = s.BallPos();

    EXPECT_EQ(s.player->retryTime, 1);
    EXPECT_EQ(s.effects->oneShotCount() - shots, 1);
    EXPECT_EQ(s.events->Count(EventID::CamShaking), 1);
    EXPECT_FALSE(blue.activeSelf());
    EXPECT_FALSE(s.ballRenderer->enabled());
    EXPECT_FALSE(s.player->fastP->gameObject().activeSelf());
    EXPECT_TRUE(s.player->particleDie->isPlaying());
    EXPECT_EQ(s.player->particleDie->transform().position(), at);
    EXPECT_TRUE(log.Contains("Va cham!!", LogLevel::Info));
    EXPECT_EQ(s.world.Service<engine::Device>().vibrations(), std::vector<int>{1000});
    // At once: no steering, no contacts.
    EXPECT_FALSE(s.player->dragable);
    EXPECT_TRUE(s.body->isKinematic);
    EXPECT_FALSE(s.collider->enabled());
    EXPECT_TRUE(s.movement->moveForward) << "the rig stops a moment later";
    EXPECT_TRUE(s.smooth->enabled());

    s.RunFor(0.16);
    EXPECT_FALSE(s.movement->moveForward);
    EXPECT_FALSE(s.smooth->enabled());
    EXPECT_FALSE(s.plasma->activeSelf());
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_EQ(s.events->Count(EventID::CountDown), 0);

    s.RunFor(0.85);
    ASSERT_EQ(s.events->Count(EventID::CountDown), 1);
    ExpectAfter(s.events->TimeOf(EventID::CountDown), contact, 0.95);
    EXPECT_EQ(s.events->Count(EventID::LoseGame), 0);
    EXPECT_FALSE(s.manager->showRate);
    EXPECT_EQ(s.music->volume(), 0.f);
}

TEST(PlayerFailure, TheStopSequenceLeavesTheSongRewoundForTheNextStart) {
    struct Case {
        double playedFor;
        double rewind;
    };
    for (const Case& c : {Case{3.0, 0.55}, Case{0.5, 0.0}}) {
        SCOPED_TRACE(c.playedFor);
        PlayerScene s;
        s.hud->FisrtTap();
        s.RunFor(c.playedFor);
        s.Ball("Yellow");
        s.Touch();
        s.RunFor(0.14);
        const double atStop = s.music->time() + 0.02;
        s.RunFor(0.1);
        EXPECT_FALSE(s.music->isPlaying());
        EXPECT_NEAR(s.music->time(), atStop - c.rewind, 0.03);
    }
}

TEST(PlayerFailure, TheSecondFailureOfARunEndsItWithTheLosePanel) {
    PlayerScene s;
    s.Ball("Blue");
    s.Touch();
    s.RunFor(1.0);
    ASSERT_EQ(s.events->Count(EventID::CountDown), 1);
    s.hud->ContinueOnClick();
    s.RunFor(0.2);
    ASSERT_TRUE(s.collider->enabled());

    s.Ball("Yellow");
    s.Touch();
    const double contact = s.world.time().time;
    s.RunFor(1.0);
    EXPECT_EQ(s.player->retryTime, 2);
    EXPECT_EQ(s.events->Count(EventID::CountDown), 1) << "no second countdown";
    ASSERT_EQ(s.events->Count(EventID::LoseGame), 1);
    ExpectAfter(s.events->TimeOf(EventID::LoseGame), contact, 0.95);
    EXPECT_TRUE(s.manager->showRate);
    EXPECT_TRUE(s.hud->losePanel->activeSelf());
}

// --- finish ------------------------------------------------------------------------

TEST(PlayerFinish, TheFinishRaisesTheSpeedLiftsTheCameraAndPostsWinGameLater) {
    PlayerScene s;
    s.hud->FisrtTap();
    s.world.Step();
    s.Ball("Red");
    s.Touch();
    s.Coin();
    s.Touch();
    const float cameraY = s.cam->transform().position().y;
    s.AtBall("FinishPoint");
    s.Touch();
    const double contact = s.world.time().time;

    EXPECT_FALSE(s.player->dragable);
    EXPECT_EQ(s.manager->speed, 120);
    EXPECT_FALSE(s.cam->followPlayer);
    EXPECT_FALSE(s.collider->enabled());
    EXPECT_FALSE(s.spawn->activeSelf());
    EXPECT_FALSE(s.unPool->activeSelf());
    EXPECT_FALSE(s.smooth->enabled());

    s.Ball("Blue");  // nothing is judged any more
    s.Touch();
    EXPECT_EQ(s.player->retryTime, 0);

    s.RunFor(1.2);
    EXPECT_EQ(s.events->Count(EventID::WinGame), 0);
    EXPECT_NEAR(s.cam->transform().position().y, cameraY + 11.f, 1e-3f);
    EXPECT_NEAR(s.music->volume(), 0.f, 1e-4f);
    const float z = s.RigPos().z;
    s.RunFor(0.4);
    ASSERT_EQ(s.events->Count(EventID::WinGame), 1);
    ExpectAfter(s.events->TimeOf(EventID::WinGame), contact, 1.5);
    EXPECT_TRUE(s.movement->moveForward) << "the rig rolls on";
    EXPECT_NEAR(s.RigPos().z - z, 0.8f * 120.f * 0.4f, 1.f);
    EXPECT_EQ(s.manager->bonusCoin, 2) << "the run's coins";
}

// --- level faults ------------------------------------------------------------------

TEST(PlayerContacts, ATouchedObjectWithoutItsRequiredComponentIsReportedAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::string tag;
        int coinsGained;  // the steps before the missing component still ran
        const char* error;
    };
    const Case cases[] = {
        {"own-colour ball with neither marker", "Red", 0,
         "carries neither MovingBallC nor SpeedController"},
        {"coin without SpeedController", "Coin", 1, "tagged Coin but carries no SpeedController"},
        {"plane without ChangeColorPlane", "ChangeColorPlane", 0, "carries no ChangeColorPlane"},
        {"speed-down pad without SpeedController", "DecreaseSpeed", 0,
         "tagged DecreaseSpeed but carries no SpeedController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        EventDispatcher::Instance().PostEvent(EventID::OnStartGame);
        s.world.Step();
        engine::LogCapture log;
        const int coins = GameData::CoinData();
        s.AtBall(c.tag);
        s.Touch();
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained);
        EXPECT_EQ(s.player->retryTime, 0);
        EXPECT_EQ(s.manager->speed, 15);
        EXPECT_EQ(s.player->BallColor, "Red");

        const float z = s.RigPos().z;
        s.RunFor(0.5);
        EXPECT_GT(s.RigPos().z, z + 5.f) << "the rig rolls on";
        s.Ball("Red");
        s.Touch();
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained + 1) << "the next ball still scores";
    }
}

// --- the continue ------------------------------------------------------------------

// A scene whose run has failed once and is offering the countdown.
struct FailedOnce : PlayerScene {
    FailedOnce() {
        hud->FisrtTap();
        RunFor(0.5);
        Ball("Blue");
        Touch();
        RunFor(1.0);
        stopped = RigPos();
    }
    void Continue() { hud->ContinueOnClick(); }
    Vec3 stopped;
};

TEST(PlayerContinue, TheBallComesBackTwelveUnitsBehindWhereTheRigStopped) {
    FailedOnce s;
    s.OnlyEffect(3);
    const int shots = s.effects->oneShotCount();
    ASSERT_FALSE(s.movement->moveForward);
    s.Continue();

    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    EXPECT_TRUE(s.player->dragable);
    EXPECT_TRUE(s.ballRenderer->enabled());
    EXPECT_TRUE(s.plasma->activeSelf());
    EXPECT_TRUE(s.player->particalRespawn->gameObject().activeSelf());
    EXPECT_TRUE(s.player->particalRespawn->isPlaying());
    EXPECT_EQ(s.player->particalRespawn->transform().position(), s.BallPos());
    EXPECT_EQ(s.effects->oneShotCount() - shots, 1);
    EXPECT_FALSE(s.collider->enabled()) << "the ball touches nothing yet";
    EXPECT_TRUE(s.body->isKinematic);
    // Unchanged by the continue.
    EXPECT_EQ(s.player->BallColor, "Red");
    EXPECT_EQ(s.player->retryTime, 1);

    s.RunFor(0.06);
    EXPECT_FALSE(s.collider->enabled());
    s.RunFor(0.06);
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_FALSE(s.body->isKinematic);

    s.RunFor(2.0);
    EXPECT_FALSE(s.movement->moveForward) << "the rig waits for the next first tap";
    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    s.hud->FisrtTap();
    s.RunFor(0.5);
    EXPECT_TRUE(s.movement->moveForward);
    EXPECT_GT(s.RigPos().z, s.stopped.z - 12.f + 4.f);
}

TEST(PlayerContinue, TheHudsLosePanelIsHiddenAndSlidOutOfView) {
    FailedOnce s;
    s.hud->losePanel->SetActive(true);
    s.hud->losePanelTrf->SetAnchoredPosition({0.f, 0.f});
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EXPECT_FALSE(s.hud->losePanel->activeSelf());
    s.RunFor(0.32);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(-1000.f, 1000.f));
}

TEST(PlayerContinue, PostedTwiceItRunsTwiceAndLeavesTheRig24UnitsBack) {
    FailedOnce s;
    s.rig->transform().SetPosition({1.5f, 0.25f, s.stopped.z});
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EXPECT_EQ(s.RigPos(), Vec3(1.5f, 0.25f, s.stopped.z - 24.f));
    s.RunFor(0.2);
    EXPECT_TRUE(s.collider->enabled());
}

TEST(PlayerContinue, TheRunManagersContinueWorksTheSame) {
    FailedOnce s;
    s.manager->watchAdsContinue(nullptr);
    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    EXPECT_TRUE(s.player->dragable);
}

TEST(PlayerContinue, AWrongBallInTheFirstTenthOfASecondCannotEndTheRun) {
    FailedOnce s;
    s.Continue();
    SceneObject& wrong = s.Ball("Yellow");
    s.RunFor(0.06);
    wrong.transform().SetPosition(s.BallPos() + Vec3(0.f, 0.f, 30.f));  // it has passed
    s.RunFor(1.5);
    EXPECT_EQ(s.player->retryTime, 1);
    EXPECT_EQ(s.events->Count(EventID::LoseGame), 0);
}

TEST(PlayerContinue, ThePlayerMaySteerBeforeTapping) {
    FailedOnce s;
    s.Continue();
    engine::ScriptedInput& script = s.world.Service<engine::Input>().script();
    script.Hold({540.f, 900.f}, 0).MoveTo({540.f + 1080.f, 900.f}, 1, 1).Release(2);
    s.world.RunFrames(3);
    EXPECT_NEAR(s.player->newPosX, 2.2f, 1e-5f);
    EXPECT_FALSE(s.movement->moveForward);
}

TEST(PlayerContinue, BallsCollectedBeforeTheFailureScoreAgainWhenMetAgain) {
    PlayerScene s;
    SceneObject& red = s.Ball("Red");
    s.Touch();
    ASSERT_EQ(s.manager->bonusCoin, 1);
    s.hud->FisrtTap();
    s.RunFor(0.5);  // rolled 6 units past it
    s.Ball("Blue");
    s.Touch();
    s.RunFor(1.0);
    s.hud->ContinueOnClick();
    s.RunFor(0.2);
    ASSERT_LT(s.BallPos().z, red.transform().position().z);
    s.hud->FisrtTap();
    s.RunFor(1.0);
    EXPECT_EQ(s.manager->bonusCoin, 2);
    EXPECT_EQ(s.player->retryTime, 1);
}

}  // namespace
