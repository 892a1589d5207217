// HudScene: the fixture of the in-run HUD tests. A small play scene: the run
// manager, the sound manager with a silent song on its music source, the
// camera with its controller, shaker and smooth follower, the ball with its
// respawn particles, and the HUD's widgets on a canvas (hint, first-tap
// button, coin and score texts, pop-up text anchor, the two parked end
// panels, the continue countdown with its buttons, the fade-in cover), wired
// the way the designer's scene wires them. EventRecorder writes down the bus
// events the HUD posts, in order. Tap() goes through the event system, so a
// test presses a button where a player's finger would.
#pragma once

#include <memory>
#include <vector>

#include "../ui_probe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/core/callback.h"
#include "game/core/event_dispatcher.h"
#include "game/core/sound_manager.h"
#include "game/run/camera_follow.h"
#include "game/run/camera_shaker.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/simple_cam_follow.h"

namespace hud_fixture {

using UiProbe::Box;

// Writes down the bus events it hears, in order, so a test can check what the
// HUD posted and in which order.
class EventRecorder : public engine::Behaviour {
  public:
    // Holds only the three events registered below; anything else posted on the bus leaves no
    // trace here.
    std::vector<Observer::EventID> heard;

  protected:
    // Listens from creation, so it misses nothing posted once the scene is running. The callbacks
    // take no argument that names the event, so each event has its own method that writes down its
    // own id.
    void OnCreate() override {
        using Observer::Callback;
        using Observer::EventDispatcher;
        using Observer::EventID;
        auto& bus = EventDispatcher::Instance();
        bus.RegisterListener(EventID::OnStartGame, Callback::Bind(this, &EventRecorder::Start));
        bus.RegisterListener(EventID::ContinueCheckPoint,
                             Callback::Bind(this, &EventRecorder::Checkpoint));
        bus.RegisterListener(EventID::ResetPosAfterRevive,
                             Callback::Bind(this, &EventRecorder::Reset));
    }

  private:
    void Start() { heard.push_back(Observer::EventID::OnStartGame); }
    void Checkpoint() { heard.push_back(Observer::EventID::ContinueCheckPoint); }
    void Reset() { heard.push_back(Observer::EventID::ResetPosAfterRevive); }
};

// Builds a clip of zero samples that plays for the given time: sample rate times seconds, with any
// fraction of a sample dropped. The time must not be negative, because the product is converted to
// an unsigned size.
inline engine::AudioClipPtr SilentSong(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "song";
    clip->sampleRate = engine::AudioSystem::kLoopbackSampleRate;
    // With one channel the sample count is also the length in time; a second channel would need
    // twice the samples for the same duration.
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

// Where both end panels start, shared so that a test can tell whether a panel has left its place.
inline constexpr engine::Vec2 kParked{-1000.f, 1000.f};

// The constructor builds and wires everything, and the members at the end point at the parts tests
// use. Tests act through Tap and Post, move time with the world or RunUntil, and then read the
// widgets or the recorder.
struct HudScene {
    HudScene() {
        // Stays open for the whole constructor, so creation hooks wait until it ends. Without it
        // the HUD and the others would run theirs before the fields assigned below were set.
        engine::World::BuildScope build(world);

        // Made before the other components, since play-scene components may take the run manager
        // as they are created.
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();

        engine::SceneObject& sound = world.CreateObject("SoundManager");
        soundManager = &sound.AddComponent<SoundManager>();
        music = &sound.CreateChild("Music").AddComponent<engine::AudioSource>();
        // The song must not start by itself, so that music playing in a test is the work of the
        // code under test.
        music->playOnAwake = false;
        music->SetClip(SilentSong(30.f));
        soundManager->music = music;

        engine::SceneObject& camera = world.CreateObject("Camera");
        camFollow = &camera.AddComponent<CameraFollow>();
        camera.AddComponent<CameraShaker>();
        follower = &camera.AddComponent<simpleCamFollow>();
        // The follower gets its target below but starts switched off, so the camera does not
        // follow the ball until something enables it.
        follower->SetEnabled(false);
        camFollow->simpCamFollow = follower;

        engine::SceneObject& ball = world.CreateObject("Ball");
        player = &ball.AddComponent<DragPlayer>();
        respawn = &ball.CreateChild("Respawn").AddComponent<engine::ParticleSystem>();
        player->particalRespawn = respawn;
        // Set here and not with the camera, because the ball did not exist yet at that point.
        follower->target = &ball;

        recorder = &world.CreateObject("Recorder").AddComponent<EventRecorder>();

        engine::SceneObject& canvasObject = world.CreateObject("Canvas");
        // The full-screen boxes below use this same 1080 by 1920, so they cover the whole canvas.
        canvasObject.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
        canvasObject.AddComponent<engine::RectTransform>();

        engine::SceneObject& hudObject = canvasObject.CreateChild("HUD");
        hud = &hudObject.AddComponent<InGameUI>();
        hudObject.AddComponent<engine::RectTransform>();

        hud->holdNDrag = &Box(hudObject, "HoldNDrag", {0, -400}, {400, 100});
        hud->coinTxt =
            &Box(hudObject, "CoinTxt", {400, 900}, {200, 80}).AddComponent<engine::Text>();
        engine::SceneObject& score = Box(hudObject, "Score", {0, 900}, {200, 80});
        hud->scoreCurrent = &score.AddComponent<engine::Text>();
        scoreAnim = &score.AddComponent<engine::UiAnimation>();
        // The clip is stored under the HUD's own trigger constant, so the name the HUD plays and
        // the name found here can't drift apart. It shrinks the score from 1.3 times its size to
        // normal in 0.2 seconds.
        scoreAnim->AddClip(InGameUI::kScoreTrigger,
                           {.tracks = {{engine::UiTrackProperty::LocalScale,
                                        "",
                                        {{0.f, {1.3f, 1.3f, 1.f}}, {0.2f, {1.f, 1.f, 1.f}}}}}});

        // Each pop-up made from the template gets its own rectangle and text; nothing is shared
        // between two of them.
        hud->MissTxtPrefab = std::make_shared<engine::Template>(
            engine::Template{"MissTxt", [](engine::SceneObject& root) {
                                 root.AddComponent<engine::RectTransform>();
                                 root.AddComponent<engine::Text>();
                             }});
        missAnchor = &Box(hudObject, "MissTxtTrf", {0, 300}, {10, 10});
        hud->MissTxtTrf = missAnchor;

        // Each panel is handed over twice, as an object to switch on and as a rectangle to move,
        // and both must belong to the same panel.
        hud->losePanel = &Box(hudObject, "LosePanel", kParked, {1080, 1920});
        hud->losePanelTrf = hud->losePanel->GetComponent<engine::RectTransform>();
        hud->losePanel->SetActive(false);
        hud->winPanel = &Box(hudObject, "WinPanel", kParked, {1080, 1920});
        hud->winPanelTrf = hud->winPanel->GetComponent<engine::RectTransform>();
        hud->winPanel->SetActive(false);

        engine::SceneObject& tap = Box(hudObject, "FirstTapBtn", {0, 0}, {1080, 1400});
        // The image gives the button an area that a tap can hit; the button component draws
        // nothing itself.
        tap.AddComponent<engine::Image>();
        firstTapButton = &tap.AddComponent<engine::Button>();
        // The listener holds a reference that turns false when the HUD is destroyed, so a late
        // click does nothing instead of calling into a dead object.
        firstTapButton->onClick.AddListener([h = engine::Ref<InGameUI>(hud)] {
            if (h) h->FisrtTap();
        });
        hud->firstTapBtn = &tap;

        engine::SceneObject& countdown = Box(hudObject, "CountdownPanel", {0, 0}, {1080, 1920});
        // The panel and the buttons on it each carry their own image, so each is a separate target
        // for a tap.
        countdown.AddComponent<engine::Image>();
        hud->countdownPanel = &countdown;
        hud->countdownText =
            &Box(countdown, "Digit", {0, 300}, {200, 200}).AddComponent<engine::Text>();
        engine::SceneObject& cont = Box(countdown, "ContinueBtn", {0, 0}, {400, 150});
        cont.AddComponent<engine::Image>();
        continueButton = &cont.AddComponent<engine::Button>();
        continueButton->onClick.AddListener([h = engine::Ref<InGameUI>(hud)] {
            if (h) h->ContinueOnClick();
        });
        engine::SceneObject& noThanks = Box(countdown, "NoThanks", {0, -400}, {300, 100});
        hud->noThanks = &noThanks;
        noThanks.AddComponent<engine::Image>();
        hud->noThanksBtn = &noThanks.AddComponent<engine::Button>();
        engine::SceneObject& label = Box(noThanks, "Label", {0, 0}, {300, 100});
        hud->noThanksBtnText = &label.AddComponent<engine::Text>();
        // The label starts fully transparent, apart from its object being inactive, so both have
        // to change before the words can be read.
        hud->noThanksBtnText->SetAlpha(0.f);
        // Has its own switch besides the panel's: activating the countdown alone leaves this
        // button hidden.
        noThanks.SetActive(false);
        countdown.SetActive(false);

        engine::SceneObject& cover = Box(hudObject, "FadeIn", {0, 0}, {1080, 1920});
        hud->fadeIn = &cover.AddComponent<engine::Image>();
        // The cover spans the whole screen and is added last, so if it took raycasts it would
        // catch the taps meant for the buttons beneath it.
        hud->fadeIn->raycastTarget = false;
    }

    // Taps the middle of the button's rectangle, so whatever lies over that point gets the tap, as
    // it would from a finger. The button's object must have a RectTransform, since the result is
    // used without a check.
    void Tap(engine::Button& button) {
        world.Service<engine::EventSystem>().TapCenterOf(
            *button.gameObject().GetComponent<engine::RectTransform>());
    }
    // Reaches every listener on the bus, the recorder included, so an event a test posts itself
    // also appears in heard if it is one of the three.
    void Post(Observer::EventID id) { Observer::EventDispatcher::Instance().PostEvent(id); }
    // Scaled time, which stands still at a time scale of zero. RunUntil waits on it and would then
    // never return, so the clock must be running.
    double Now() const { return world.time().time; }
    // Steps frames until `t` seconds of scaled time have passed since the world began.
    void RunUntil(double t) {
        while (Now() < t) world.Step();
    }
    // An unset or destroyed object counts as not shown. Only the object's own flag is read: a
    // child switched on inside a hidden panel still counts as shown.
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }

    // Owns every object the pointers below lead to, so they are good only as long as the fixture
    // lives and a test has not destroyed the object.
    engine::World world;
    GameManager* manager;
    SoundManager* soundManager;
    engine::AudioSource* music;
    CameraFollow* camFollow;
    simpleCamFollow* follower;
    DragPlayer* player;
    engine::ParticleSystem* respawn;
    EventRecorder* recorder;
    InGameUI* hud;
    engine::UiAnimation* scoreAnim;
    engine::SceneObject* missAnchor;
    engine::Button* firstTapButton;
    engine::Button* continueButton;
};

}  // namespace hud_fixture
