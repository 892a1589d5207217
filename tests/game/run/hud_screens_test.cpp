// The in-run HUD, played through a small play scene: the run manager, the sound manager
// with a song on its music source, the camera with its controller, shaker and
// smooth follower, the ball, and the HUD's widgets on a canvas, wired the way
// the designer's scene wires them. Taps go through the event system, so a test
// presses the buttons where a player's finger would.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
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
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/run/camera_follow.h"
#include "game/run/camera_shaker.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/simple_cam_follow.h"

namespace {

// Writes down the bus events it hears, in order, so a test can check what the
// HUD posted and in which order.
class EventRecorder : public engine::Behaviour {
  public:
    std::vector<Observer::EventID> heard;

  protected:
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

inline engine::AudioClipPtr SilentSong(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "song";
    clip->sampleRate = engine::AudioSystem::kLoopbackSampleRate;
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

inline constexpr engine::Vec2 kParked{-1000.f, 1000.f};

struct HudScene {
    HudScene() {
        engine::World::BuildScope build(world);

        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();

        engine::SceneObject& sound = world.CreateObject("SoundManager");
        soundManager = &sound.AddComponent<SoundManager>();
        music = &sound.CreateChild("Music").AddComponent<engine::AudioSource>();
        music->playOnAwake = false;
        music->SetClip(SilentSong(30.f));
        soundManager->music = music;

        engine::SceneObject& camera = world.CreateObject("Camera");
        camFollow = &camera.AddComponent<CameraFollow>();
        camera.AddComponent<CameraShaker>();
        follower = &camera.AddComponent<simpleCamFollow>();
        follower->SetEnabled(false);
        camFollow->simpCamFollow = follower;

        engine::SceneObject& ball = world.CreateObject("Ball");
        player = &ball.AddComponent<DragPlayer>();
        respawn = &ball.CreateChild("Respawn").AddComponent<engine::ParticleSystem>();
        player->particalRespawn = respawn;
        follower->target = &ball;

        recorder = &world.CreateObject("Recorder").AddComponent<EventRecorder>();

        engine::SceneObject& canvasObject = world.CreateObject("Canvas");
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
        scoreAnim->AddClip(InGameUI::kScoreTrigger,
                           {.tracks = {{engine::UiTrackProperty::LocalScale,
                                        "",
                                        {{0.f, {1.3f, 1.3f, 1.f}}, {0.2f, {1.f, 1.f, 1.f}}}}}});

        hud->MissTxtPrefab = std::make_shared<engine::Template>(
            engine::Template{"MissTxt", [](engine::SceneObject& root) {
                                 root.AddComponent<engine::RectTransform>();
                                 root.AddComponent<engine::Text>();
                             }});
        missAnchor = &Box(hudObject, "MissTxtTrf", {0, 300}, {10, 10});
        hud->MissTxtTrf = missAnchor;

        hud->losePanel = &Box(hudObject, "LosePanel", kParked, {1080, 1920});
        hud->losePanelTrf = hud->losePanel->GetComponent<engine::RectTransform>();
        hud->losePanel->SetActive(false);
        hud->winPanel = &Box(hudObject, "WinPanel", kParked, {1080, 1920});
        hud->winPanelTrf = hud->winPanel->GetComponent<engine::RectTransform>();
        hud->winPanel->SetActive(false);

        engine::SceneObject& tap = Box(hudObject, "FirstTapBtn", {0, 0}, {1080, 1400});
        tap.AddComponent<engine::Image>();
        firstTapButton = &tap.AddComponent<engine::Button>();
        firstTapButton->onClick.AddListener([h = engine::Ref<InGameUI>(hud)] {
            if (h) h->FisrtTap();
        });
        hud->firstTapBtn = &tap;

        engine::SceneObject& countdown = Box(hudObject, "CountdownPanel", {0, 0}, {1080, 1920});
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
        hud->noThanksBtnText->SetAlpha(0.f);
        noThanks.SetActive(false);
        countdown.SetActive(false);

        engine::SceneObject& cover = Box(hudObject, "FadeIn", {0, 0}, {1080, 1920});
        hud->fadeIn = &cover.AddComponent<engine::Image>();
        hud->fadeIn->raycastTarget = false;
    }

    // A centred box under `parent`.
    static engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name,
                                    engine::Vec2 position, engine::Vec2 size) {
        engine::SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return o;
    }

    void Tap(engine::Button& button) {
        world.Service<engine::EventSystem>().TapCenterOf(
            *button.gameObject().GetComponent<engine::RectTransform>());
    }
    void Post(Observer::EventID id) { Observer::EventDispatcher::Instance().PostEvent(id); }
    double Now() const { return world.time().time; }
    // Steps frames until `t` seconds of scaled time have passed since the world began.
    void RunUntil(double t) {
        while (Now() < t) world.Step();
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) const { return o && o->activeSelf(); }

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

using Observer::EventID;

// --- Waiting for the first tap ---------------------------------------------

TEST(HudStart, StoresTheSongsStartingSpeedAndTheCoinTotalOnItsFirstFrame) {
    HudScene s;
    GameData::CoinData(40);
    GameData::SpeedBallSave(0);
    s.manager->speed = 23;
    s.world.Step();
    EXPECT_EQ(GameData::SpeedBallSave(), 23);
    EXPECT_EQ(s.hud->coinTxt->text, "40");

    // Later speed changes (colour planes) are not the song's starting speed.
    s.manager->speed = 60;
    s.RunUntil(1.0);
    EXPECT_EQ(GameData::SpeedBallSave(), 23);
}

TEST(HudStart, TheCoverFadesOutOverOneAndAHalfSecondsAndIsThenHidden) {
    HudScene s;
    engine::Image& cover = *s.hud->fadeIn;
    s.world.Step();
    const double start = s.Now();
    s.RunUntil(start + 0.75);
    // Out-quad at half time: three quarters of the way.
    EXPECT_NEAR(cover.alpha(), 0.25f, 0.03f);
    EXPECT_TRUE(cover.gameObject().activeSelf());
    s.RunUntil(start + 1.45);
    EXPECT_TRUE(cover.gameObject().activeSelf());
    s.RunUntil(start + 1.55);
    EXPECT_FLOAT_EQ(cover.alpha(), 0.f);
    EXPECT_FALSE(cover.gameObject().activeSelf());
}

TEST(HudStart, BeforeTheTapTheHintAndButtonShowAndNothingMoves) {
    HudScene s;
    s.RunUntil(2.0);
    EXPECT_TRUE(s.Shown(s.hud->holdNDrag));
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    EXPECT_FALSE(s.camFollow->followPlayer);
    EXPECT_FALSE(s.follower->enabled());
    EXPECT_TRUE(s.recorder->heard.empty());
    EXPECT_FALSE(s.music->isPlaying());
}

class HudFirstTap : public ::testing::TestWithParam<int> {};

TEST_P(HudFirstTap, StartsTheRunTheSongAndTheCamera) {
    const int musicSetting = GetParam();
    HudScene s;
    GameData::MusicData(musicSetting);
    s.RunUntil(0.5);
    s.music->SetVolume(0.5f);
    ASSERT_TRUE(s.respawn->gameObject().activeSelf());

    s.Tap(*s.firstTapButton);
    const double tapped = s.Now();

    EXPECT_EQ(s.recorder->heard, std::vector<EventID>{EventID::OnStartGame});
    EXPECT_TRUE(s.camFollow->followPlayer);
    EXPECT_TRUE(s.follower->enabled());
    EXPECT_FALSE(s.Shown(s.hud->holdNDrag));
    EXPECT_FALSE(s.respawn->gameObject().activeSelf());
    EXPECT_TRUE(s.music->isPlaying());
    // The button stays a moment so the tap's own press shows.
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));

    s.RunUntil(tapped + 0.05);
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    const float midway = s.music->volume();
    EXPECT_GT(std::abs(midway - 0.5f), 0.01f);
    EXPECT_GT(std::abs(midway - float(musicSetting)), 0.01f);

    s.RunUntil(tapped + 0.12);
    EXPECT_FALSE(s.Shown(s.hud->firstTapBtn));
    s.RunUntil(tapped + 0.21);
    EXPECT_FLOAT_EQ(s.music->volume(), float(musicSetting));
}

INSTANTIATE_TEST_SUITE_P(HudMusicOnAndOff, HudFirstTap, ::testing::Values(0, 1));

// --- Coins, score and pop-up texts -------------------------------------------

TEST(HudTexts, CoinTotalFollowsTheStoreOnlyWhenUpdateCoinIsPosted) {
    HudScene s;
    GameData::CoinData(7);
    s.world.Step();
    EXPECT_EQ(s.hud->coinTxt->text, "7");
    GameData::CoinData(9);
    s.world.Step();
    EXPECT_EQ(s.hud->coinTxt->text, "7");
    s.Post(EventID::UpdateCoin);
    EXPECT_EQ(s.hud->coinTxt->text, "9");
}

TEST(HudTexts, ScoreShowsTheRunsCoinsNotTheTotalAndPulses) {
    HudScene s;
    GameData::CoinData(500);
    s.world.Step();
    s.manager->bonusCoin = 12;
    s.hud->ScoreCurrentUpdate();
    EXPECT_EQ(s.hud->scoreCurrent->text, "12");
    EXPECT_TRUE(s.scoreAnim->isPlaying());
    EXPECT_EQ(s.scoreAnim->currentClip(), InGameUI::kScoreTrigger);
}

TEST(HudTexts, PopUpTextsAppearUnderTheAnchorAtItsOwnLocalOffsetAndStay) {
    HudScene s;
    s.world.Step();
    const engine::Vec3 anchorLocal = s.missAnchor->transform().localPosition();

    struct Case {
        const char* what;
        std::function<void(HudScene&)> pop;
        std::string expected;
    };
    const Case cases[] = {
        {"miss event", [](HudScene& h) { h.Post(EventID::TextMiss); }, "Miss!"},
        {"speed text", [](HudScene& h) { h.hud->TextSpeedPop("Speed x2"); }, "Speed x2"},
        {"cool", [](HudScene& h) { h.hud->TextSpeedPop("Cool!"); }, "Cool!"},
    };
    size_t expectedChildren = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.pop(s);
        ++expectedChildren;
        ASSERT_EQ(s.missAnchor->childCount(), expectedChildren);
        engine::SceneObject& popped = s.missAnchor->child(expectedChildren - 1);
        EXPECT_TRUE(popped.activeInHierarchy());
        EXPECT_EQ(popped.GetComponent<engine::Text>()->text, c.expected);
        EXPECT_EQ(popped.transform().localPosition(), anchorLocal);
        EXPECT_EQ(popped.transform().localRotation(), engine::Quat(1.f, 0.f, 0.f, 0.f));
    }
    // The HUD never gives them back.
    s.RunUntil(s.Now() + 3.0);
    EXPECT_EQ(s.missAnchor->childCount(), expectedChildren);
}

TEST(HudTexts, ALongRunOfPopUpsReusesTheOldestTextsInsteadOfPilingUp) {
    HudScene s;
    s.world.Step();
    for (int i = 0; i < InGameUI::kPopTextCapacity + 3; ++i)
        s.hud->TextSpeedPop("x" + std::to_string(i));
    int shown = 0;
    bool newestShows = false;
    for (size_t i = 0; i < s.missAnchor->childCount(); ++i) {
        engine::SceneObject& t = s.missAnchor->child(i);
        if (!t.activeInHierarchy()) continue;
        ++shown;
        newestShows |= t.GetComponent<engine::Text>()->text ==
                       "x" + std::to_string(InGameUI::kPopTextCapacity + 2);
    }
    EXPECT_EQ(shown, InGameUI::kPopTextCapacity);
    EXPECT_TRUE(newestShows);
}

TEST(HudTexts, AHudSwitchedOffAndOnPopsEachMissOnce) {
    HudScene s;
    s.world.Step();
    s.hud->gameObject().SetActive(false);
    s.hud->gameObject().SetActive(true);
    s.Post(EventID::TextMiss);
    EXPECT_EQ(s.missAnchor->childCount(), 1u);
}

// --- Win and lose panels -------------------------------------------------------

TEST(HudPanels, WinGameSlidesTheWinPanelToTheCentreInThreeTenths) {
    HudScene s;
    s.world.Step();
    s.Post(EventID::WinGame);
    const double posted = s.Now();
    EXPECT_TRUE(s.Shown(s.hud->winPanel));
    s.RunUntil(posted + 0.15);
    const engine::Vec2 mid = s.hud->winPanelTrf->anchoredPosition();
    EXPECT_GT(mid.x, kParked.x);
    EXPECT_LT(mid.x, 0.f);
    s.RunUntil(posted + 0.31);
    EXPECT_EQ(s.hud->winPanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
}

TEST(HudPanels, LoseGameSlidesTheLosePanelInAndAllowsTheRatePopup) {
    HudScene s;
    s.world.Step();
    s.hud->countdownPanel->SetActive(true);
    s.manager->showRate = false;
    s.Post(EventID::LoseGame);
    const double posted = s.Now();
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_TRUE(s.manager->showRate);
    s.RunUntil(posted + 0.31);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(s.Shown(s.hud->winPanel));
}

// --- The continue countdown ------------------------------------------------------

struct CountdownScene : HudScene {
    CountdownScene() {
        world.Step();
        Post(EventID::CountDown);
        start = Now();
    }
    void At(double t) { RunUntil(start + t); }
    std::string Digit() const { return hud->countdownText->text; }
    double start = 0.0;
};

TEST(HudCountdown, ShowsFiveToOneASecondEachThenTheLosePanelAtFivePointTwo) {
    CountdownScene s;
    EXPECT_TRUE(s.Shown(s.hud->countdownPanel));
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    EXPECT_EQ(s.hud->countdownTime, 5);

    struct Mark {
        double at;
        const char* digit;
    };
    for (const Mark& m : {Mark{0.15, "5"}, Mark{1.05, "5"}, Mark{1.15, "4"}, Mark{2.15, "3"},
                          Mark{3.15, "2"}, Mark{4.15, "1"}, Mark{5.05, "1"}}) {
        s.At(m.at);
        SCOPED_TRACE(::testing::Message() << "at " << m.at << " s");
        EXPECT_EQ(s.Digit(), m.digit);
        EXPECT_TRUE(s.Shown(s.hud->countdownPanel));
        EXPECT_FALSE(s.Shown(s.hud->losePanel));
    }
    s.At(5.15);
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
    s.At(5.25);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_TRUE(s.manager->showRate);
}

TEST(HudCountdown, NoThanksAppearsAtThreeSecondsWhileTheThreeShowsAndFadesItsLabelIn) {
    CountdownScene s;
    s.At(2.95);
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    s.At(3.02);
    EXPECT_TRUE(s.Shown(s.hud->noThanks));
    EXPECT_EQ(s.Digit(), "3");
    EXPECT_LT(s.hud->noThanksBtnText->alpha(), 1.f);
    s.At(3.72);
    EXPECT_FLOAT_EQ(s.hud->noThanksBtnText->alpha(), 1.f);
}

TEST(HudCountdown, NoThanksShowsTheLosePanelAtOnceAndTheCountdownStillEndsThere) {
    CountdownScene s;
    s.At(3.3);
    s.Tap(*s.hud->noThanksBtn);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    s.At(3.65);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
    s.At(5.3);
    EXPECT_TRUE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
}

TEST(HudCountdown, ContinuePostsCheckpointThenResetAndStopsTheCountdown) {
    CountdownScene s;
    const int revives = GameData::ReviveTimes();
    s.At(2.0);
    s.Tap(*s.continueButton);

    EXPECT_EQ(s.recorder->heard,
              (std::vector<EventID>{EventID::ContinueCheckPoint, EventID::ResetPosAfterRevive}));
    EXPECT_EQ(GameData::ReviveTimes(), revives + 1);
    EXPECT_FALSE(s.Shown(s.hud->countdownPanel));
    EXPECT_TRUE(s.Shown(s.hud->holdNDrag));
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));

    // Neither the no-thanks timer nor the end of the countdown follows.
    s.At(6.0);
    EXPECT_FALSE(s.Shown(s.hud->noThanks));
    EXPECT_FALSE(s.Shown(s.hud->losePanel));
    EXPECT_FALSE(s.manager->showRate);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), kParked);
    EXPECT_EQ(s.Digit(), "4");
}

TEST(HudCountdown, AfterAContinueTheNextTapStartsTheRunAgain) {
    CountdownScene s;
    s.At(1.0);
    s.Tap(*s.continueButton);
    s.camFollow->followPlayer = false;
    s.follower->SetEnabled(false);
    s.music->Stop();
    s.recorder->heard.clear();

    s.world.Step();
    s.Tap(*s.firstTapButton);
    EXPECT_EQ(s.recorder->heard, std::vector<EventID>{EventID::OnStartGame});
    EXPECT_TRUE(s.camFollow->followPlayer);
    EXPECT_TRUE(s.follower->enabled());
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_FALSE(s.Shown(s.hud->holdNDrag));
}

// --- A HUD the designer left half-wired -------------------------------------------

TEST(HudMissingFields, EveryEventAndHandlerLogsTheEmptyFieldAndGoesOn) {
    engine::LogCapture log;
    engine::World world;
    InGameUI* hud = nullptr;
    {
        engine::World::BuildScope build(world);
        hud = &world.CreateObject("HUD").AddComponent<InGameUI>();
    }
    world.Step();
    auto& bus = Observer::EventDispatcher::Instance();
    for (EventID id : {EventID::WinGame, EventID::LoseGame, EventID::UpdateCoin, EventID::CountDown,
                       EventID::TextMiss})
        bus.PostEvent(id);
    hud->FisrtTap();
    hud->ScoreCurrentUpdate();
    hud->TextSpeedPop("Cool!");
    world.RunFor(6.f);
    hud->ContinueOnClick();
    world.Step();

    for (const char* field : {"fadeIn", "coinTxt", "scoreCurrent", "winPanel", "losePanelTrf",
                              "MissTxtPrefab", "camFollow", "gameManager", "countdownText"})
        EXPECT_TRUE(log.Contains(std::string("InGameUI: field '") + field + "' is not set",
                                 engine::LogLevel::Error))
            << field;
    // Once per field, not once per call.
    int coinTxtReports = 0;
    for (const auto& e : log.Entries())
        if (e.text.starts_with("InGameUI: field 'coinTxt' is not set")) ++coinTxtReports;
    EXPECT_EQ(coinTxtReports, 1);
}

}  // namespace
