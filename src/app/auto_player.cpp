// The auto player's frame: it notices a new play scene by its HUD (a replay
// brings a new one), waits as a player would before the first tap, and taps
// through the scripted input feed (a finger of its own), so a recording holds
// the taps. Steering is the chart autopilot, fed the chart of the song the
// scene's number names.
#include "auto_player.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"

namespace chroma {

int PlaySceneNumber(const std::string& sceneName, int songs) {
    int number = 0;
    const char* end = sceneName.data() + sceneName.size();
    const auto [ptr, ec] = std::from_chars(sceneName.data(), end, number);
    // The scene is named by the number as written out ("3", never "03").
    const bool asWritten = ec == std::errc() && ptr == end && std::to_string(number) == sceneName;
    return asWritten && number >= 1 && number <= songs ? number : 0;
}

// A finger's tap through the input feed, as a player's would come, so that a
// recording of the run holds it (the steering finger is another one).
void AutoPlayer::Tap(engine::World& world, const engine::RectTransform& target) {
    world.Service<engine::Input>().script().Tap(target.ScreenRect().center(), 0, kTapFinger);
}

AutoPlayer::AutoPlayer(AutoPlay mode, std::vector<std::string> charts)
    : mode_(mode), charts_(std::move(charts)) {}

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::BeforeFrame(engine::World& world) {
    if (mode_ == AutoPlay::Off) return;
    InGameUI* hud = InGameUI::instance.Get();
    if (hud != hud_.Get()) {
        // A new play scene (or none): start over.
        hud_ = hud;
        hudSeenAt_ = world.time().unscaledTime;
        tapped_ = false;
        wonAt_ = -1.0;
        replayed_ = false;
        // The old run's finger comes up, so that no scripted touch outlives it.
        if (pilot_) pilot_->Release(world);
        pilot_.reset();
        chart_.reset();
    }
    if (!hud) return;
    if (!tapped_) {
        engine::SceneObject* button = hud->firstTapBtn.Get();
        if (!button || !button->activeInHierarchy() ||
            world.time().unscaledTime - hudSeenAt_ < kTapAfterSeconds)
            return;
        if (auto* rect = button->GetComponent<engine::RectTransform>()) {
            Tap(world, *rect);
            tapped_ = true;
            if (mode_ == AutoPlay::Steer) StartSteering(world);
        }
        return;
    }
    if (pilot_ && DragPlayer::instance) pilot_->Drive(world, *DragPlayer::instance);
    if (mode_ == AutoPlay::Steer) ReplayAfterWin(world, *hud);
}

void AutoPlayer::ReplayAfterWin(engine::World& world, const InGameUI& hud) {
    const engine::SceneObject* panel = hud.winPanel.Get();
    if (replayed_) return;
    if (!panel || !panel->activeInHierarchy()) {
        wonAt_ = -1.0;
        return;
    }
    const double now = world.time().unscaledTime;
    if (wonAt_ < 0.0) wonAt_ = now;
    if (now - wonAt_ < kReplayAfterSeconds) return;
    if (const engine::SceneObject* replay = panel->Find("Replay"))
        if (const auto* rect = replay->GetComponent<engine::RectTransform>()) {
            Tap(world, *rect);
            replayed_ = true;
        }
}

void AutoPlayer::StartSteering(engine::World& world) {
    const std::string& scene = world.activeScene().name();
    const int number = PlaySceneNumber(scene, int(charts_.size()));
    if (number == 0) {
        engine::Log::Warning("Autoplay: scene '" + scene +
                             "' is not a song's play scene; the ball is not steered");
        return;
    }
    std::optional<Chart> chart = Chart::LoadOrLog(charts_[size_t(number - 1)]);
    if (!chart) return;
    chart_ = std::make_unique<Chart>(std::move(*chart));
    pilot_ = std::make_unique<ChartAutopilot>(*chart_);
}

}  // namespace chroma
