// PauseController's frame: one state machine (Running, Paused, CountingIn)
// stepped from OnFrame, which reads the pause keys, the corner button's request
// and the window focus once per frame. Keys read in the frame the controller
// itself changed state are ignored, so one press of P never pauses and resumes
// at once. The count-in's beats come from the song's tempo and the music's
// play position, not from frame time, so the road starts again on the beat.
#include "game/run/pause_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/core/sound_manager.h"
#include "game/run/drag_player.h"
#include "game/run/end_screen_actions.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"
#include "game/run/run_progress.h"

namespace {
// Bar lines and beat edges computed from a float clock may land a hair off.
constexpr float kEdge = 1e-4f;

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

bool PauseController::HoldsRun() {
    const PauseController* p = instance.Get();
    return p && p->Holding();
}

void PauseController::OnCreate() {
    if (!instance) instance = this;
}

void PauseController::OnDestroy() {
    // A scene that goes while the run is held must not leave the next one frozen.
    if (Holding() || settling_) GiveClockBack();
}

float PauseController::BeatSeconds() const {
    return 60.f / float(bpm > 0 ? bpm : 120);
}

bool PauseController::Rolling() const {
    const DragPlayer* player = DragPlayer::instance.Get();
    return !leaving_ && player && player->dragable && player->movement &&
           player->movement->moveForward;
}

engine::AudioSource* PauseController::Music() const {
    const SoundManager* sounds = SoundManager::instance.Get();
    return sounds ? sounds->music.Get() : nullptr;
}

void PauseController::MarkChange() {
    changedAt_ = world().time().frameCount;
}

void PauseController::OnPauseBtnClick() {
    pauseAsked_ = true;
}

void PauseController::OnFrame() {
    const bool freshKeys = changedAt_ != world().time().frameCount;
    const bool pauseKey = freshKeys && (engine::Input::GetKeyDown(engine::Key::Escape) ||
                                        engine::Input::GetKeyDown(engine::Key::P));
    const bool unfocused = !world().Service<engine::Input>().Focused();
    const bool asked = pauseAsked_;
    pauseAsked_ = false;

    switch (state_) {
        case State::Running:
            if (settling_) {
                settling_ = false;
                world().time().timeScale = savedScale_;
            }
            if ((pauseKey || asked || unfocused) && Rolling()) {
                Pause();
                return;
            }
            Show(pauseBtn, Rolling());
            break;
        case State::Paused:
            if (freshKeys && engine::Input::GetKeyDown(engine::Key::P)) Resume();
            break;
        case State::CountingIn:
            if (pauseKey || asked || unfocused) {
                Pause();
                return;
            }
            CountIn();
            break;
    }
}

void PauseController::Pause() {
    engine::AudioSource* music = Music();
    if (state_ == State::Running) {
        savedScale_ = world().time().timeScale;
        withMusic_ = music && music->isPlaying();
        // Without a song the count keeps the tempo on a clock of its own.
        stopAt_ = withMusic_ ? music->time() : 0.f;
    }
    // Paused again during the count-in: the run still stands where it stopped.
    if (music && withMusic_) music->Pause();
    world().time().timeScale = 0.f;
    state_ = State::Paused;
    MarkChange();
    Show(countInPanel, false);
    Show(pauseBtn, false);
    Show(pausePanel, true);
}

void PauseController::ResumeOnClick() {
    if (state_ == State::Paused && !leaving_) Resume();
}

void PauseController::Resume() {
    const float beat = BeatSeconds();
    const float bar = beat * float(kBeatsPerBar);
    countFrom_ = std::floor((stopAt_ - float(kCountBeats) * beat) / bar + kEdge) * bar;
    clock_ = countFrom_;
    musicIsClock_ = false;
    if (engine::AudioSource* music = Music(); music && withMusic_) {
        music->SetTime(std::max(0.f, countFrom_));
        if (countFrom_ >= 0.f) {
            music->UnPause();
            musicIsClock_ = true;
        }
    }
    state_ = State::CountingIn;
    MarkChange();
    shownBeat_ = -1;
    Show(pausePanel, false);
    Show(countInPanel, true);
    Show(pauseBtn, true);
    CountIn();
}

void PauseController::CountIn() {
    engine::AudioSource* music = withMusic_ ? Music() : nullptr;
    const float frame = world().time().unscaledDeltaTime;
    if (musicIsClock_ && music) {
        clock_ = music->time();
    } else if (changedAt_ != world().time().frameCount) {
        clock_ += frame;
        // The bar line was before the song's start: the song starts when the clock reaches it.
        if (music && clock_ >= 0.f) {
            music->SetTime(clock_);
            music->UnPause();
            musicIsClock_ = true;
        }
    }

    const float beat = BeatSeconds();
    ShowBeat(int(std::ceil((stopAt_ - clock_) / beat - kEdge)));

    // The next frame passes the stop: it runs the world for its part after the
    // stop only, so the road comes back exactly where the song is.
    if (frame > 0.f && clock_ + frame >= stopAt_ - kEdge) {
        const float share = std::clamp((clock_ + frame - stopAt_) / frame, 0.f, 1.f);
        world().time().timeScale = savedScale_ * share;
        settling_ = true;
        state_ = State::Running;
        MarkChange();
        Show(countInPanel, false);
        Show(pauseBtn, Rolling());
    }
}

// The beats count down to the stop itself, each one a beat long, so the
// last one ends as the road rolls on.
void PauseController::ShowBeat(int beatsLeft) {
    if (beatsLeft == shownBeat_) return;
    shownBeat_ = beatsLeft;
    const int digit = beatsLeft >= 1 && beatsLeft <= kCountBeats ? beatsLeft : 0;
    if (countInText) countInText->text = digit > 0 ? std::to_string(digit) : std::string();
    if (beatsLeft >= 1 && beatPulse) beatPulse->SetTrigger(kBeatTrigger);
}

void PauseController::GiveClockBack() {
    world().time().timeScale = savedScale_;
    settling_ = false;
}

bool PauseController::Leave() {
    if (leaving_ || state_ != State::Paused) return false;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        engine::Log::Error("PauseController: no GameManager in service; the run cannot be left",
                           this);
        return false;
    }
    leaving_ = true;
    GiveClockBack();
    if (SoundManager* sounds = SoundManager::instance.Get()) sounds->StopMusic();
    if (RunProgress* progress = RunProgress::instance.Get()) progress->KeepBest();
    return true;
}

void PauseController::RestartOnClick() {
    if (!Leave()) return;
    end_screen::ReplayAfterAd(*GameManager::instance);
}

void PauseController::HomeOnClick() {
    if (!Leave()) return;
    engine::Ref<GameManager> keep(GameManager::instance);
    GameManager::instance->ShowAdsFull([keep] {
        if (GameManager* m = keep.Get()) end_screen::GoHome(*m);
    });
}
