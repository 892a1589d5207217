// PlayerScene: a small play scene built in code for the player's tests.
//
// The run manager, the sound manager, the HUD, the camera and the rig with
// the ball and its effects, wired as the play scene's builders wire them but
// with plain colours and silent clips, so a test can touch the ball with an
// object through the physics step and read what changed. Frames are one
// physics step long (0.02 s), so one Touch() is one contact. EventLog records
// the outcome events as they reach the bus. The contact tests and the
// failure-and-continue tests share it.
#pragma once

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
#include "game/core/effect_clip.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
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

namespace player_scene {

using engine::Color;
using engine::Color32;
using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventID;

inline engine::WorldOptions OneStepFrames() {
    engine::WorldOptions o;
    o.frameSeconds = 0.02f;
    // The step equals the frame. With a shorter frame, a Touch() could pass without any physics
    // step and so without a contact.
    o.fixedStep = 0.02f;
    return o;
}

inline engine::AudioClipPtr Clip(std::string name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    // The length is given by the number of samples, seconds times the clip's sample rate cut to a
    // whole number, and zero samples are silence.
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

// With one colour key and one alpha key the gradient has the same colour throughout, so a test may
// evaluate it at any point and compare with a single value.
inline engine::Gradient Solid(Color c) {
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

// Records when each outcome event reaches the bus.
class EventLog : public engine::Behaviour {
  public:
    struct Entry {
        EventID id;
        double time;
    };
    // Entries are appended as the events arrive and are not cleared, so they stay in time order.
    // TimeOf depends on that to return the earliest one.
    std::vector<Entry> entries;

    // Only the events registered in OnCreate are recorded. For any other id this returns 0 even if
    // the event was posted.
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
    // To record another event, add both a Listen call here and a handler below that notes the same
    // id; a mismatch would file the event under the wrong name.
    void OnCreate() override {
        Listen(EventID::CountDown, &EventLog::OnCountDown);
        Listen(EventID::LoseGame, &EventLog::OnLose);
        Listen(EventID::WinGame, &EventLog::OnWin);
        Listen(EventID::UpdateCoin, &EventLog::OnUpdateCoin);
        Listen(EventID::TextMiss, &EventLog::OnTextMiss);
        Listen(EventID::CamShaking, &EventLog::OnCamShaking);
    }

  private:
    // The handlers take no arguments and so cannot tell which event called them. Each event
    // therefore has its own small method that passes its id to Note.
    void Listen(EventID id, void (EventLog::*handler)()) {
        Observer::EventDispatcherExtension::RegisterListener(*this, id,
                                                             Callback::Bind(this, handler));
    }
    // The time is that of the world's current frame, so events that arrive in the same frame get
    // equal times and only their order in the list tells them apart.
    void Note(EventID id) { entries.push_back({id, world().time().time}); }
    void OnCountDown() { Note(EventID::CountDown); }
    void OnLose() { Note(EventID::LoseGame); }
    void OnWin() { Note(EventID::WinGame); }
    void OnUpdateCoin() { Note(EventID::UpdateCoin); }
    void OnTextMiss() { Note(EventID::TextMiss); }
    void OnCamShaking() { Note(EventID::CamShaking); }
};

// These differ on purpose from the pure 255 colours given to the manager, so a test can tell the
// player's palette from the manager's.
constexpr Color32 kBallRed{200, 10, 10, 255};
constexpr Color32 kBallBlue{10, 10, 200, 255};
constexpr Color32 kBallYellow{200, 200, 10, 255};
constexpr Color32 kSkyRed{255, 200, 200, 255};
constexpr Color32 kSkyBlue{200, 210, 255, 255};
constexpr Color32 kSkyYellow{255, 250, 200, 255};
const Color kTrailRed{1.f, 0.f, 0.f, 1.f};
const Color kTrailBlue{0.f, 0.f, 1.f, 1.f};
const Color kTrailYellow{1.f, 1.f, 0.f, 1.f};
// With the ball 0.5 above the rig, its centre starts at (0, 0.5, 40).
const Vec3 kRigStart{0.f, 0.f, 40.f};
// A timed wait ends in the first frame at or after its time; with float frame
// lengths that can be one frame later, and a sequence of two waits two frames.
constexpr double kFrame = 0.02;
// That is 0.041 s: two frames of 0.02 and a millisecond of slack for rounding.
constexpr double kTwoFrames = 2 * kFrame + 1e-3;

// `seconds` after `from`, give or take the frames a sequence's waits may round up to.
inline void ExpectAfter(double at, double from, double seconds) {
    // A wait may not end early, apart from rounding, but may end up to 0.041 s late. For 0.3 s,
    // anything from 0.3 to 0.341 passes.
    EXPECT_GE(at - from, seconds - 1e-6);
    EXPECT_LE(at - from, seconds + kTwoFrames);
}

// The constructor already runs the first frame, so the player is set up when a test gets the
// scene. Whatever must be in place before the set-up has to go in through the constructor, as the
// starting colour does. Nothing posts the start event, so the rig stands still until a test does
// so.
struct PlayerScene {
    explicit PlayerScene(const std::string& startColor = "Red") : world(OneStepFrames()) {
        // The colour has to be stored before the first Step() below, because the player's set-up
        // takes its starting colour from there.
        GameData::BallColorData(startColor);
        // Render settings are shared between scenes. A new material with a grey tint keeps an
        // earlier test's sky from carrying over, and grey is neither the set-up's white nor a
        // plane's tint.
        engine::RenderSettings::Current().skybox = engine::Material::Create("Sky");
        sky().SetColor(engine::RenderSettings::kTint, Color::Gray());
        {
            // The inner braces close the build scope before the first Step(), so that frame meets
            // a scene whose parts are all created and wired.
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
        // The level index picks the song's stored star count, so tests read and write the key for
        // 2.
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
        // Neither source plays by itself, so what is heard or counted was started by the game
        // code.
        music->playOnAwake = false;
        effects->playOnAwake = false;
        music->SetClip(Clip("song", 30.f));
        sounds->music = music;
        sounds->sound = effects;
        // There is an empty slot for each effect number, so indexing by effect stays in range
        // while no effect has a clip until OnlyEffect gives it one.
        sounds->listSound.assign(effect_clip::kCount, nullptr);
    }

    void BuildHud() {
        SceneObject& root = world.CreateObject("HUD");
        hud = &root.AddComponent<InGameUI>();
        for (int i = 0; i < 3; ++i)
            hud->starOff.push_back(
                &root.CreateChild("Star" + std::to_string(i)).AddComponent<engine::Image>());
        // The lit sprite is given a shape and colour of its own because the tests recognise a lit
        // star by comparing an image's sprite with this one.
        hud->starOn.shape = engine::ImageShape::Star;
        hud->starOn.color = Color::Yellow();
        SceneObject& coinTarget = root.CreateChild("CoinCounter");
        SceneObject& coins = root.CreateChild("CoinManager");
        coinManager = &coins.AddComponent<CoinManager>();
        coinManager->animatedCoinPrefab =
            std::make_shared<engine::Template>(engine::Template{"Coin", [](SceneObject&) {}, true});
        // Five coins are enough for the three that a full set of stars sends out close together,
        // with some left idle.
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
        // New pop-up texts are created under this object, and PoppedTexts reads them back from its
        // children.
        popTexts = &root.CreateChild("PopTexts");
        hud->MissTxtTrf = popTexts;
        // The prefab has to carry a Text component, since PoppedTexts collects just those.
        hud->MissTxtPrefab = std::make_shared<engine::Template>(engine::Template{
            "MissTxt", [](SceneObject& o) { o.AddComponent<engine::Text>(); }, true});
    }

    void BuildCamera() {
        SceneObject& camera = world.CreateObject("Camera");
        // The camera starts 7 above and 7 behind the rig, at z = 33.
        camera.transform().SetPosition({0.f, 7.f, kRigStart.z - 7.f});
        cam = &camera.AddComponent<CameraFollow>();
        smooth = &camera.AddComponent<simpleCamFollow>();
        cam->simpCamFollow = smooth;
    }

    void BuildRig() {
        rig = &world.CreateObject("Rig");
        rig->transform().SetPosition(kRigStart);
        movement = &rig->AddComponent<Movement>();
        // The ball is a child of the rig, so the rig's forward motion carries it along and its
        // local position holds only its own offset.
        ball = &rig->CreateChild("Ball");
        ball->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        ballRenderer = &ball->AddComponent<engine::MeshRenderer>();
        ballRenderer->SetSharedMaterial(engine::Material::Create("Lit"));
        collider = &ball->AddComponent<engine::SphereCollider>();
        // The radius equals the ball's height above the rig, so the ball just touches the plane y
        // = 0.
        collider->SetRadius(0.5f);
        body = &ball->AddComponent<engine::Rigidbody>();
        // The player component is added once the ball has its renderer, collider and body.
        player = &ball->AddComponent<DragPlayer>();

        SceneObject& trailObject = world.CreateObject("Trail");
        trail = &trailObject.AddComponent<engine::TrailRenderer>();
        // Movement switches the trail on shortly after the first frame, so it has to start off.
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
        // The hit effect starts inactive, so finding it active means that the game showed it.
        particalGO->SetActive(false);
        player->ParticalGO = particalGO;
        player->starPS = &Particles(world.CreateObject("StarPS"));
        player->particalCollide = &Particles(world.CreateObject("Collide"));
        player->hit2 = &Particles(world.CreateObject("Hit2"));
        player->particalRespawn = &Particles(world.CreateObject("Respawn"));
        player->particleDie = &Particles(world.CreateObject("Die"));
        SceneObject& fast = world.CreateObject("FastP");
        player->fastP = &Particles(fast);
        // The particle system is added first and the object switched off afterwards; like the hit
        // effect, it waits for the game to activate it.
        fast.SetActive(false);
        // Two systems are listed so that a test can see the whole list painted and not just its
        // first element.
        player->listDieP = {&Particles(world.CreateObject("Die1")),
                            &Particles(world.CreateObject("Die2"))};
    }

    static engine::ParticleSystem& Particles(SceneObject& o) {
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        // Without this a system could play from the start, and isPlaying() would no longer prove
        // that the game had started it.
        ps.main.playOnAwake = false;
        return ps;
    }

    // The skybox is looked up on each call, so this follows the current settings even if the
    // material is replaced.
    engine::Material& sky() { return *engine::RenderSettings::Current().skybox; }
    Vec3 BallPos() const { return ball->transform().position(); }
    Vec3 RigPos() const { return rig->transform().position(); }

    // Only effect `clip` has a clip, so one more one-shot on the effects source
    // means exactly that effect was played.
    void OnlyEffect(EffectClip clip) {
        const int id = effect_clip::Number(clip);
        // The whole list is emptied first, so a second call replaces the earlier choice instead of
        // adding to it.
        sounds->listSound.assign(effect_clip::kCount, nullptr);
        sounds->listSound[size_t(id)] = Clip("effect" + std::to_string(id), 5.f);
    }

    // An object with a trigger and a renderer, tagged `tag`, standing at `at`.
    SceneObject& Place(const std::string& tag, Vec3 at) {
        SceneObject& o = world.CreateObject(tag + " object");
        o.tag = tag;
        o.transform().SetPosition(at);
        o.AddComponent<engine::MeshRenderer>();
        // Ball and object both have radius 0.5, so they meet once their centres are less than 1
        // unit apart.
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return o;
    }
    // The position is the ball's at the time of the call. A rig rolling at speed 15 moves 0.8 * 15
    // * 0.02 = 0.24 units in the next step, so the two still overlap at the contact.
    SceneObject& AtBall(const std::string& tag) { return Place(tag, BallPos()); }
    // The colour name becomes the tag. By default the marker asks for no speed change, and `speed`
    // matters only along with `changeSpeed`.
    SceneObject& Ball(const std::string& colour, bool changeSpeed = false, int speed = 0) {
        SceneObject& o = AtBall(colour);
        auto& marker = o.AddComponent<SpeedController>();
        marker.changeSpeed = changeSpeed;
        marker.speed = speed;
        return o;
    }
    // A coin is built just like a ball, marker included, and differs only in its tag.
    SceneObject& Coin(bool changeSpeed = false, int speed = 0) {
        return Ball("Coin", changeSpeed, speed);
    }
    SceneObject& Plane(ChangeColorPlane::Colour colour, int speedlvl, const std::string& text) {
        SceneObject& o = AtBall("ChangeColorPlane");
        // The fields are filled after the component is added but before the next physics step, so
        // the contact sees the final values.
        auto& plane = o.AddComponent<ChangeColorPlane>();
        plane.ColourChange = colour;
        plane.speedlvl = speedlvl;
        plane.speedText = text;
        return o;
    }
    // The object's collider meets the ball at the next physics step.
    void Touch() { world.Step(); }
    // The object must have a mesh renderer, as those made by Place do; the lookup is not checked.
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
        // The small allowance keeps rounding from adding a frame. Time runs in whole frames, so
        // 0.4 s takes 20 steps, 0.35 s is rounded up to 18, and 0 s takes none.
        const double end = world.time().time + seconds - 1e-6;
        while (world.time().time < end) world.Step();
    }

    // The pointers below are borrowed from this world's objects. One of them is no longer valid
    // once a test destroys its object.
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

}  // namespace player_scene
