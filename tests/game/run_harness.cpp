// RunHarness (run_harness.h): the whole play scene run headless, for the
// tests that play a chart end to end (levels/, scenes/, and the run tests of
// progress, pause and colour symbols). A test makes one with a chart (and a
// seed), sets what it wants stored, calls Load(), then steps frames and acts
// only as a player can: taps on the HUD's and pause panel's buttons through
// the event system, a finger held and dragged through scripted touches, or
// the chart autopilot steering before each frame. A recorder behaviour in the
// scene writes down every bus event with its game time, and the getters read
// the rig, ball, camera, coins and panels between frames; StateHash folds
// them into one number so two runs of the same seed can be compared.
#include "run_harness.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/run/camera_follow.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/run/pause_controller.h"
#include "game/run/run_progress.h"
#include "game/scenes/play_scene.h"
#include "game/scenes/run_services.h"

using Observer::EventID;

namespace {

engine::WorldOptions Options(uint64_t seed) {
    engine::WorldOptions o;
    o.seed = seed;
    return o;
}

void Mix(uint64_t& h, uint64_t v) {
    h ^= v;
    h *= 0x100000001b3ull;
}
void Mix(uint64_t& h, float f) {
    Mix(h, uint64_t(std::bit_cast<uint32_t>(f)));
}
void Mix(uint64_t& h, engine::Vec3 v) {
    Mix(h, v.x);
    Mix(h, v.y);
    Mix(h, v.z);
}

}  // namespace

// Writes down every bus event with the game time it came at.
class RunHarness::Recorder : public engine::Behaviour {
  public:
    RunHarness* owner = nullptr;

  protected:
    void OnCreate() override {
        auto& bus = Observer::EventDispatcher::Instance();
        using Observer::Callback;
        bus.RegisterListener(EventID::OnStartGame,
                             Callback::Bind(this, &Recorder::On<EventID::OnStartGame>));
        bus.RegisterListener(EventID::WinGame,
                             Callback::Bind(this, &Recorder::On<EventID::WinGame>));
        bus.RegisterListener(EventID::LoseGame,
                             Callback::Bind(this, &Recorder::On<EventID::LoseGame>));
        bus.RegisterListener(EventID::CountDown,
                             Callback::Bind(this, &Recorder::On<EventID::CountDown>));
        bus.RegisterListener(EventID::UpdateCoin,
                             Callback::Bind(this, &Recorder::On<EventID::UpdateCoin>));
        bus.RegisterListener(EventID::ContinueCheckPoint,
                             Callback::Bind(this, &Recorder::On<EventID::ContinueCheckPoint>));
        bus.RegisterListener(EventID::TextMiss,
                             Callback::Bind(this, &Recorder::On<EventID::TextMiss>));
        bus.RegisterListener(EventID::CamShaking,
                             Callback::Bind(this, &Recorder::On<EventID::CamShaking>));
        bus.RegisterListener(EventID::ResetPosAfterRevive,
                             Callback::Bind(this, &Recorder::On<EventID::ResetPosAfterRevive>));
    }

  private:
    template <EventID E>
    void On() {
        owner->heard_.push_back({E, world().time().time});
    }
};

RunHarness::RunHarness(Chart chart, uint64_t seed, int levelIndex)
    : chart_(std::move(chart)), levelIndex_(levelIndex), world_(Options(seed)) {
    // Every spawn logs a line; a test only wants to see what went wrong.
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
}

RunHarness::~RunHarness() = default;

void RunHarness::Load() {
    ChooseSong(world_, chart_, levelIndex_);
    const std::string name = std::to_string(levelIndex_ + 1);
    if (world_.BuildIndexOf(name) < 0)
        world_.AddSceneToBuild(name, [c = chart_](engine::Scene& s) { BuildPlayScene(s, c); });
    world_.LoadSceneNow(name);
    world_.CreateObject("Recorder").AddComponent<Recorder>().owner = this;
}

// --- frames ------------------------------------------------------------------

void RunHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (autopilot_) autopilot_->Drive(world_, player());
        world_.Step();
    }
}

void RunHarness::RunFor(float seconds) {
    const int frames = int(std::lround(seconds / world_.options().frameSeconds));
    Step(frames);
}

bool RunHarness::RunUntil(const std::function<bool()>& done, float maxSeconds) {
    const double end = Now() + maxSeconds;
    while (Now() < end) {
        if (done()) return true;
        Step();
    }
    return done();
}

double RunHarness::Now() const {
    return world_.time().time;
}

// --- hands -------------------------------------------------------------------

void RunHarness::TapFirstTap() {
    world_.Service<engine::EventSystem>().TapCenterOf(
        *hud().firstTapBtn->GetComponent<engine::RectTransform>());
}

void RunHarness::TapContinue() {
    engine::SceneObject* button = hud().countdownPanel->Find("Continue");
    world_.Service<engine::EventSystem>().TapCenterOf(
        *button->GetComponent<engine::RectTransform>());
}

void RunHarness::TapNoThanks() {
    world_.Service<engine::EventSystem>().TapCenterOf(
        *hud().noThanks->GetComponent<engine::RectTransform>());
}

void RunHarness::TapPauseButton() {
    world_.Service<engine::EventSystem>().TapCenterOf(
        *pause().pauseBtn->GetComponent<engine::RectTransform>());
}

void RunHarness::TapPausePanel(const char* button) {
    engine::SceneObject* b = pause().pausePanel->Find(std::string("Card/") + button);
    world_.Service<engine::EventSystem>().TapCenterOf(*b->GetComponent<engine::RectTransform>());
}

void RunHarness::HoldFinger() {
    if (fingerDown_) return;
    engine::Input::Script().Hold(finger_);
    fingerDown_ = true;
}

void RunHarness::MoveFinger(float dxPixels) {
    finger_.x += dxPixels;
    engine::Input::Script().MoveTo(finger_, 1);
}

void RunHarness::ReleaseFinger() {
    if (!fingerDown_) return;
    engine::Input::Script().Release();
    fingerDown_ = false;
}

void RunHarness::SetAutopilot(bool on) {
    if (on && !autopilot_) autopilot_.emplace(chart_);
    if (!on && autopilot_) {
        autopilot_->Release(world_);
        autopilot_.reset();
    }
}

// --- what there is to see ------------------------------------------------------

DragPlayer& RunHarness::player() const {
    return *DragPlayer::instance;
}
InGameUI& RunHarness::hud() const {
    return *InGameUI::instance;
}
GameManager& RunHarness::manager() const {
    return *GameManager::instance;
}
Movement& RunHarness::movement() const {
    return *player().movement;
}
CameraFollow& RunHarness::camera() const {
    return *CameraFollow::instance;
}
PauseController& RunHarness::pause() const {
    return *PauseController::instance;
}
RunProgress& RunHarness::progress() const {
    return *RunProgress::instance;
}
engine::AudioSource& RunHarness::music() const {
    return *SoundManager::instance->music;
}

engine::Vec3 RunHarness::RigPosition() const {
    return player().movmentTrf->transform().position();
}
engine::Vec3 RunHarness::BallLocal() const {
    return player().transform().localPosition();
}
engine::Vec3 RunHarness::CameraPosition() const {
    return camera().transform().position();
}
const std::string& RunHarness::BallColor() const {
    return player().BallColor;
}
int RunHarness::StoredCoins() const {
    return GameData::CoinData();
}
int RunHarness::BonusCoin() const {
    return manager().bonusCoin;
}
bool RunHarness::ColliderOn() const {
    return player().playerCollider && player().playerCollider->enabled();
}

bool RunHarness::Shown(const engine::SceneObject* object) {
    return object && object->activeInHierarchy();
}

int RunHarness::Count(EventID id) const {
    return int(
        std::count_if(heard_.begin(), heard_.end(), [id](const Heard& h) { return h.id == id; }));
}

std::optional<double> RunHarness::TimeOf(EventID id, int nth) const {
    for (const Heard& h : heard_)
        if (h.id == id && nth-- == 0) return h.time;
    return std::nullopt;
}

uint64_t RunHarness::StateHash() const {
    uint64_t h = 0xcbf29ce484222325ull;
    Mix(h, uint64_t(world_.time().frameCount));
    Mix(h, RigPosition());
    Mix(h, BallLocal());
    Mix(h, CameraPosition());
    Mix(h, player().newPosX);
    for (char c : BallColor()) Mix(h, uint64_t(uint8_t(c)));
    Mix(h, uint64_t(manager().speed));
    Mix(h, uint64_t(BonusCoin()));
    Mix(h, uint64_t(StoredCoins()));
    Mix(h, uint64_t(player().retryTime));
    Mix(h, uint64_t(player().starInThisLvl));
    Mix(h, uint64_t(heard_.size()));
    for (const engine::Ref<engine::SceneObject>* panel :
         {&hud().losePanel, &hud().winPanel, &hud().countdownPanel, &hud().firstTapBtn})
        Mix(h, uint64_t(Shown(panel->Get())));
    return h;
}
