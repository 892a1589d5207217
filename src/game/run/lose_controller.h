// LoseController: the lose panel's screen.
//
// The HUD shows the panel when a run ends without a continue, and a continue
// hides it again, so it may be shown more than once in one play scene. Each
// showing refreshes the run's coins and brings the particle effect back after
// a moment. The first showing also fades and stops the music, shows the song's
// title and, at the second end screen left since launch after a final loss,
// offers the rate popup. The song's best score is checked at every showing, so
// the best is kept even when the run went on after the panel was first shown;
// so is the song's best progress (RunProgress), which every showing also
// shows as a percentage.
// The doubled-coin button plays a rewarded video and pays 2 x the run's coins
// once it is watched; Replay and BackHome leave the scene.
//
// The panel must start hidden. Every designer field may be missing; each
// missing one is reported once by name and the rest of the screen goes on.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/tween/tween.h"
#include "game/core/stored_keys.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class LoseController : public engine::Behaviour {
  public:
    static constexpr float kParticleDelay = 0.5f;
    static constexpr float kMusicFadeSeconds = 0.3f;
    static constexpr float kStopMusicDelay = 0.3f;
    static constexpr float kRateDelay = 1.f;
    // The end-screen count at which the rate popup is offered.
    static constexpr int kRatePlayTimeCount = 2;
    static constexpr int kFlightCoins = 10;
    static constexpr const char* kHighScoreKey = stored_keys::kHighScorePrefix;

    // Set by the designer -------------------------------------------------------
    // Runs GetX2CoinOnClick.
    engine::Ref<engine::Button> x2Btn;
    // Draws the eye to the doubled-coins offer; hidden once it is paid.
    engine::Ref<engine::SceneObject> flashy;
    // The run's coins, later the doubled reward.
    engine::Ref<engine::Text> coinBonus;
    // Where the reward's flying coins start (the doubled-coins button).
    engine::Ref<engine::SceneObject> btnX2;
    // The song's title line.
    engine::Ref<engine::Text> SongName;
    // Shown 0.5 s after each showing, hidden with the panel.
    engine::Ref<engine::SceneObject> ParticleUI;
    // How far the run came: "72 %".
    engine::Ref<engine::Text> percentTxt;
    // The same as a bar (an Image with a horizontal fill).
    engine::Ref<engine::Image> percentBar;

    // Bound to the panel's buttons.
    void Replay();
    void BackHome();
    void GetX2CoinOnClick();

  protected:
    void OnEnable() override;
    void OnFirstFrame() override;
    void OnDisable() override;

  private:
    void StopMusic();
    engine::Task Bats();
    engine::Task RateSequence();
    void KeepBestScore();
    void ShowRunCoins();
    void ShowProgress();
    // Paid on the main thread once the doubled-coin video has been watched.
    void PayDoubledReward(int reward);

    void ReportOnce(const char* field);
    bool shownBefore_ = false;
    // Stopped by Replay, which sets the volume the next run starts with: the
    // music source outlives the scene, and so would the fade.
    engine::Tween musicFade_;
    // The reward is paid once, whatever the ad networks report.
    bool rewardPaid_ = false;
    // Replay or BackHome has been pressed: the scene is on its way out, and a
    // second press in the same frame must not count twice.
    bool leaving_ = false;
};
