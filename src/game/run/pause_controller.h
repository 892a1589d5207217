// PauseController: pausing a run, and coming back in on the song's beat.
//
// Needs the ball (DragPlayer::instance) and its rig's Movement to tell whether
// the run is rolling, the sound manager's music source, the song's tempo (set
// by the level builder), the world's Input for keys and focus, and its own
// widgets on the HUD: the corner button, the pause panel and the count-in.
//
// A run pauses from Escape or P, the corner button, or the window losing the
// focus (Input::Focused), but only while it rolls: the rig moving and the ball
// steerable. That leaves out the wait for the first tap (also the one after a
// continue), the stop sequence and countdown after a failure, and the finish
// with its end panels, which have their own buttons. A request is carried out
// in OnFrame, after this frame's physics and music have both advanced, so the
// road and the song stop on the same frame.
//
// Paused: the world's time scale is 0 (physics, timed sequences and tweens
// stand still), the music is paused where it was (`stopAt`), and the ball does
// not steer (DragPlayer asks HoldsRun). The panel offers Resume, Restart and
// Home; Escape (the panel's Cancel key) and P resume.
//
// Resume counts in. The music goes back to the bar line (four beats a bar at
// the chart's bpm) at least three beats before `stopAt` and plays; "3", "2",
// "1" show on the three beats before `stopAt`; and the world's time starts
// again on the frame the music passes `stopAt`. That frame runs the world for
// only its share after `stopAt`, so from then on the road and the song stand
// as they stood when the run paused. The music's play position is the clock.
// When that bar line comes before the song's start the count begins on the
// unscaled clock and the song starts from 0 when the clock gets there; with no
// song playing at the pause, the unscaled clock serves throughout.
//
// Restart and Home do what the end screens' Replay and Home do
// (end_screen_actions.h), once the clock is given back, the music stopped and
// the song's best progress kept.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

namespace engine {
class AudioSource;
class Text;
class UiAnimation;
}  // namespace engine

class PauseController : public engine::Behaviour {
  public:
    static inline engine::Ref<PauseController> instance;

    static constexpr int kBeatsPerBar = 4;
    // The count's digits, one a beat: "3", "2", "1".
    static constexpr int kCountBeats = 3;
    static constexpr const char* kBeatTrigger = "beat";

    // Set by the designer -------------------------------------------------------
    // The corner button; shown while the run can be paused.
    engine::Ref<engine::SceneObject> pauseBtn;
    // Resume, Restart and Home over a shade that takes every tap.
    engine::Ref<engine::SceneObject> pausePanel;
    // The count-in: a digit over a clear cover that keeps taps off the HUD below.
    engine::Ref<engine::SceneObject> countInPanel;
    engine::Ref<engine::Text> countInText;
    // Set by the level builder ------------------------------------------------
    // The song's tempo in beats a minute.
    int bpm = 120;

    enum class State { Running, Paused, CountingIn };
    State state() const { return state_; }
    // Paused or counting in: the road stands and the ball does not steer.
    bool Holding() const { return state_ != State::Running; }
    // Holding() of the scene's pause controller; false when there is none.
    static bool HoldsRun();
    // Where the music was when the run paused.
    float stopAt() const { return stopAt_; }
    // Where the count-in started the music (may be before 0).
    float countFrom() const { return countFrom_; }
    float BeatSeconds() const;

    // Bound to the corner button: pauses at this frame's end of updates.
    void OnPauseBtnClick();
    // Bound to the pause panel's buttons.
    void ResumeOnClick();
    void RestartOnClick();
    void HomeOnClick();

  protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

  private:
    bool Rolling() const;
    engine::AudioSource* Music() const;
    void Pause();
    void Resume();
    void CountIn();
    void ShowDigit(int beatsLeft);
    // Puts the time scale back as it was before the pause.
    void GiveClockBack();
    // What Restart and Home share before they leave the scene.
    bool Leave();
    void MarkChange();

    State state_ = State::Running;
    float savedScale_ = 1.f;
    float stopAt_ = 0.f;
    float countFrom_ = 0.f;
    // The count-in's song clock: the music's play position once it plays.
    float clock_ = 0.f;
    bool musicIsClock_ = false;
    // The song was playing when the run paused, so the count-in plays it.
    bool withMusic_ = false;
    // The frame after the count-in, which ran the world for a share of a frame.
    bool settling_ = false;
    bool pauseAsked_ = false;
    bool leaving_ = false;
    int shownDigit_ = -1;
    // The frame the state last changed: a key that changed it is not read again.
    int64_t changedAt_ = -1;
    engine::Ref<engine::UiAnimation> digitPop_;
};
