// WinController: the win panel's screen.
//
// The HUD shows the panel when the song is won; on its first frame after that
// the screen keeps the song's best score, shows the run's coins and the song's
// title, celebrates (a coin flight that pays nothing, a sound, a particle
// effect), stops the music and, at the second end screen left since launch,
// offers the rate popup. It also shows how far the run came and keeps that as
// the song's best progress (RunProgress). The doubled-coin button plays a rewarded video and
// pays 2 x the run's coins once it is watched; Replay and BackHome leave the
// scene.
//
// The panel must start hidden: the set-up runs on the first frame after the
// HUD first shows it. Every designer field may be missing; each missing one is
// reported once by name and the rest of the screen goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "game/core/effect_clip.h"
#include "game/core/stored_keys.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class WinController : public engine::Behaviour {
  public:
    static constexpr float kCoinFlightDelay = 0.5f;
    static constexpr float kParticleDelay = 0.3f;
    static constexpr float kStopMusicDelay = 0.3f;
    static constexpr float kRateDelay = 1.f;
    // The end-screen count at which the rate popup is offered.
    static constexpr int kRatePlayTimeCount = 2;
    static constexpr int kFlightCoins = 10;
    static constexpr int kCelebrationSound = effect_clip::Number(EffectClip::Win);
    static constexpr const char* kHighScoreKey = stored_keys::kHighScorePrefix;
    static constexpr const char* kHighScoreLog = "Highscore: ";

    // Set by the designer -------------------------------------------------------
    // Runs GetCoinOnClick.
    engine::Ref<engine::Button> x2Btn;
    // Draws the eye to the doubled-coins offer; hidden once it is paid.
    engine::Ref<engine::SceneObject> flashy;
    // The run's coins, later the doubled reward.
    engine::Ref<engine::Text> coinBonus;
    // The song's title line.
    engine::Ref<engine::Text> SongName;
    // Where the flying coins start.
    engine::Ref<engine::SceneObject> coinPos;
    // Shown at the end of the celebration.
    engine::Ref<engine::SceneObject> ParticalUI;
    // How far the run came: a won run reads "100 %".
    engine::Ref<engine::Text> percentTxt;
    // The same as a bar (an Image with a horizontal fill).
    engine::Ref<engine::Image> percentBar;

    // Bound to the panel's buttons.
    void Replay();
    void BackHome();
    void GetCoinOnClick();

  protected:
    void OnFirstFrame() override;

  private:
    void StopMusic();
    engine::Task FlyCoin();
    engine::Task RateSequence();
    // Paid on the main thread once the doubled-coin video has been watched.
    void PayDoubledReward(int reward);
    void FlyCoins();

    void ReportOnce(const char* field);
    // The reward is paid once, whatever the ad networks report.
    bool rewardPaid_ = false;
    // Replay or BackHome has been pressed: the scene is on its way out, and a
    // second press in the same frame must not count twice.
    bool leaving_ = false;
};
