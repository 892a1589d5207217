// Each switch is stored and applied at once: the effects' volume, both music
// sources and the run manager's vibration flag read the stored value, so the
// panel and the game never disagree. The sources are found through the sound
// manager and the home controller, either of which may be absent in a test
// scene.
#include "game/home/setting_controller.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/home/game_controller.h"
#include "game/music/hit_notes.h"
#include "game/run/color_symbols.h"
#include "game/run/game_manager.h"

namespace {

constexpr char kBuilder[] = "HomeParts::BuildSettings";

// The stored setting is the volume itself: 1 becomes 1.0 and 0 becomes 0.0. An empty source is
// skipped without a log, since a scene may lack it.
void SetVolume(const engine::Ref<engine::AudioSource>& source, int value) {
    if (engine::AudioSource* s = source.Get()) s->SetVolume(float(value));
}

// Returns a reference, so the empty fallback is static and outlives the call. The manager is
// looked up on every call, so one that appears or goes away later is noticed.
const engine::Ref<engine::AudioSource>& EffectsSource() {
    SoundManager* sound = SoundManager::instance.Get();
    static const engine::Ref<engine::AudioSource> none;
    return sound ? sound->sound : none;
}

const engine::Ref<engine::AudioSource>& RunMusicSource() {
    SoundManager* sound = SoundManager::instance.Get();
    static const engine::Ref<engine::AudioSource> none;
    return sound ? sound->music : none;
}

const engine::Ref<engine::AudioSource>& HomeMusicSource() {
    GameController* home = GameController::Instance.Get();
    static const engine::Ref<engine::AudioSource> none;
    return home ? home->backGroundMusic : none;
}

}  // namespace

// Music on the home screen gets its stored volume through CheckSoundMusicVibrate, which also sets
// the looks of the toggles.
void SettingController::OnFirstFrame() {
    SetVolume(EffectsSource(), GameData::SoundData());
    SetVolume(RunMusicSource(), GameData::MusicData());
    CheckSoundMusicVibrate();
}

// Reads the stored settings and writes none of them, so it can be run again whenever the panel may
// be out of step.
void SettingController::CheckSoundMusicVibrate() {
    ApplySound(GameData::SoundData());
    ApplyMusic(GameData::MusicData());
    ApplyVibrate(GameData::VibrateData());
    ApplySymbols(ColorSymbols::On(world().store()));
    ApplyHitSound(music::HitNotes::Enabled());
}

void SettingController::OnHitSoundClick() {
    const bool on = !music::HitNotes::Enabled();
    music::HitNotes::SetEnabled(on);
    ApplyHitSound(on);
}

// A panel with neither look set is taken to have no such toggle and logs nothing. With just one of
// them set, ShowPair reports the other.
void SettingController::ApplyHitSound(bool on) {
    if (hitOn || hitOff) ShowPair(hitOn, hitOff, on, "hitOn", "hitOff");
}

// `1 - stored` swaps 0 and 1 only; a stored 2 would become -1. Any other value makes the click do
// nothing, leaving the store, volume and looks alone.
void SettingController::OnSoundClick() {
    const int stored = GameData::SoundData();
    if (stored != 0 && stored != 1) return;
    GameData::SoundData(1 - stored);
    ApplySound(1 - stored);
}

void SettingController::OnMusicClick() {
    const int stored = GameData::MusicData();
    if (stored != 0 && stored != 1) return;
    GameData::MusicData(1 - stored);
    ApplyMusic(1 - stored);
}

// `stored` holds the value from before the click, so 0 at the end means vibration has just been
// turned on.
void SettingController::OnVibrateClick() {
    const int stored = GameData::VibrateData();
    if (stored != 0 && stored != 1) return;
    GameData::VibrateData(1 - stored);
    ApplyVibrate(1 - stored);
    // Turning it on lets the player feel what they chose.
    if (stored == 0) engine::Device::Vibrate(kVibrateMilliseconds);
}

// This setting is a bool kept in the world's store, so it needs no range guard, and nothing but
// the toggle's look changes here.
void SettingController::OnSymbolClick() {
    const bool on = !ColorSymbols::On(world().store());
    ColorSymbols::SetOn(world().store(), on);
    ApplySymbols(on);
}

void SettingController::HTPOnClick() {
    engine::SceneObject* panel = HTPPanel.Get();
    if (!RequireField(*this, panel, "HTPPanel", "SettingController", kBuilder)) return;
    panel->SetActive(true);
    if (engine::Image* image = panel->GetComponent<engine::Image>()) {
        // Ends a fade still running from an earlier click, so two never drive the same image. The
        // new one starts from the current alpha, which CloseHTP leaves at 0.
        engine::Tweens::Kill(image);
        engine::DoFade(*image, 1.f, kHowToPlayFadeSeconds);
    } else {
        Report("HTPPanel has no Image to fade");
    }
}

void SettingController::CloseHTP() {
    engine::SceneObject* panel = HTPPanel.Get();
    if (!RequireField(*this, panel, "HTPPanel", "SettingController", kBuilder)) return;
    panel->SetActive(false);
    if (engine::Image* image = panel->GetComponent<engine::Image>()) {
        // A fade still running would otherwise bring the hidden panel back to
        // full opacity, and the next opening would not fade at all.
        engine::Tweens::Kill(image);
        image->SetAlpha(0.f);
    }
}

void SettingController::ApplySound(int value) {
    SetVolume(EffectsSource(), value);
    ShowPair(soundOn, soundOff, value == 1, "soundOn", "soundOff");
}

// One setting drives two sources, the run's and the home screen's, so both must be set here or one
// would keep playing at the old volume.
void SettingController::ApplyMusic(int value) {
    SetVolume(RunMusicSource(), value);
    SetVolume(HomeMusicSource(), value);
    ShowPair(musicOn, musicOff, value == 1, "musicOn", "musicOff");
}

// Without a run manager the flag has nowhere to go, but the toggle's look still follows the
// setting.
void SettingController::ApplyVibrate(int value) {
    const bool on = value == 1;
    if (GameManager* manager = GameManager::instance.Get())
        manager->isVibrate = on;
    else
        Report("the run manager (GameManager) is missing; vibration is stored only");
    ShowPair(viOn, viOff, on, "viOn", "viOff");
}

void SettingController::ApplySymbols(bool on) {
    ShowPair(symbolOn, symbolOff, on, "symbolOn", "symbolOff");
}

// Each half is checked separately, so a missing "on" object is reported while the "off" one still
// switches.
void SettingController::ShowPair(const engine::Ref<engine::SceneObject>& on,
                                 const engine::Ref<engine::SceneObject>& off, bool isOn,
                                 const char* onField, const char* offField) {
    if (RequireField(*this, on, onField, "SettingController", kBuilder)) on->SetActive(isOn);
    if (RequireField(*this, off, offField, "SettingController", kBuilder)) off->SetActive(!isOn);
}

// Faults are compared by their full text and remembered per component, so repeated clicks log the
// same one once.
void SettingController::Report(const std::string& fault) {
    if (std::find(reported_.begin(), reported_.end(), fault) != reported_.end()) return;
    reported_.push_back(fault);
    engine::Log::Error("SettingController: " + fault, this);
}
