// GameManager: the run manager, made once and kept across scene changes.
//
// It carries what the home scene hands to a play scene (song, level index,
// starting speed, chosen skins), the state of the run in progress (speed, the
// run's coins, whether the rate popup may be offered) and the palette the play
// scene paints with, plus a few shortcuts between screens. A copy that arrives
// with a later scene destroys itself as it is created, before its first frame,
// so every component finds the manager in service through `instance`.
#pragma once

#include <functional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"

class GameManager : public engine::Behaviour {
  public:
    static inline engine::Ref<GameManager> instance;

    // The daily-reward calendar; GameData's first-time step shows or hides it.
    engine::Ref<engine::SceneObject> dailyReward;
    std::string songNameNArtist;
    int ballId = 0;
    int roadId = 0;
    // The run's current forward speed.
    int speed = 15;
    // Zero-based index of the song being played.
    int LevelIndex = 0;
    // Coins won in the current run.
    int bonusCoin = 0;
    // Replays and returns home from the end screens since launch.
    int playTimeCount = 0;
    bool isVibrate = false;
    bool showRate = false;
    engine::Gradient trailBlue;
    engine::Gradient trailYellow;
    engine::Gradient trailRed;
    engine::Color32 red;
    engine::Color32 yellow;
    engine::Color32 blue;
    engine::Color32 lessRed;
    engine::Color32 lessYellow;
    engine::Color32 lessBlue;

    // Loads the scene of that name in place of the current one (at the end of
    // the frame).
    void ReplayLevel(const std::string& sceneName);
    void LoadHomeScene();
    // The place for a full-screen advertisement between screens: runs `onDone`
    // at once, before returning. An empty callback is skipped.
    void ShowAdsFull(const std::function<void()>& onDone);
    // Asks the play scene to continue from its checkpoint. `onDone` is not run.
    void watchAdsContinue(const std::function<void()>& onDone);
    // Plays a rewarded video on a network drawn at random. `onDone` runs at
    // most once, on the main thread in a later frame, when the reward has been
    // earned; when no video is ready the notice says so and `onDone` never
    // runs. A video closed early runs nothing.
    void watchAdsx2Coin(const std::function<void()>& onDone);
    // A one-button notice titled "Notice"; its button only closes it.
    void ShowNoti(const std::string& txtNoti);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
};
