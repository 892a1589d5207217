// SettingController: the home screen's settings panel.
//
// Three toggles, sound effects, music and vibration, each stored at once and
// applied at once: the effects' volume, both music sources (the run's and the
// home screen's) and the run manager's vibration flag. A volume is the setting
// itself, 1 on and 0 off. Also the how-to-play panel, and a fourth toggle for
// the colour symbols on balls and planes (color_symbols.h), read by the next run.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"

class SettingController : public engine::Behaviour {
  public:
    static constexpr int kVibrateMilliseconds = 500;
    static constexpr float kHowToPlayFadeSeconds = 0.5f;

    // Each toggle's look when on and when off: exactly one of the two shows.
    engine::Ref<engine::SceneObject> soundOn;
    engine::Ref<engine::SceneObject> soundOff;
    engine::Ref<engine::SceneObject> musicOn;
    engine::Ref<engine::SceneObject> musicOff;
    engine::Ref<engine::SceneObject> viOn;
    engine::Ref<engine::SceneObject> viOff;
    engine::Ref<engine::SceneObject> symbolOn;
    engine::Ref<engine::SceneObject> symbolOff;
    // The how-to-play panel; it carries an Image.
    engine::Ref<engine::SceneObject> HTPPanel;

    void OnSoundClick();
    void OnMusicClick();
    void OnVibrateClick();
    void OnSymbolClick();
    void HTPOnClick();
    void CloseHTP();
    // Volumes, looks and the vibration flag brought in line with the stored
    // settings.
    void CheckSoundMusicVibrate();

  protected:
    void OnFirstFrame() override;

  private:
    void ApplySound(int value);
    void ApplyMusic(int value);
    void ApplyVibrate(int value);
    void ApplySymbols(bool on);
    void ShowPair(const engine::Ref<engine::SceneObject>& on,
                  const engine::Ref<engine::SceneObject>& off, bool isOn, const char* onField,
                  const char* offField);
    // Logs a missing part once.
    void Report(const std::string& fault);

    std::vector<std::string> reported_;
};
