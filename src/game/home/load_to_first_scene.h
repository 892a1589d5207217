// LoadToFirstScene: the boot scene's one job, loading the first real scene (the
// home scene) in the background behind a progress bar and a percentage.
//
// The bar follows the load's raw progress divided by 0.9 (a load reports 0.9
// when it is ready and switches on the next frame), so the bar is full, and the
// percentage reads 100, while the switch is under way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"

namespace engine {
class AsyncLoad;
class Image;
class Slider;
class Text;
}  // namespace engine

class LoadToFirstScene : public engine::Behaviour {
  public:
    static constexpr float kReadyProgress = 0.9f;

    engine::Ref<engine::SceneObject> loadingScreen;
    // The progress fill.
    engine::Ref<engine::Image> loadingImg;
    // Range 0 to 1.
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> Percent;
    // Build index of the scene to load: the home scene.
    int32_t sceneIndex = 1;

    // The bar's share, 0..1, of a load's raw progress.
    static float Progress(float rawProgress);
    // "45%": the whole percent of a bar's share.
    static std::string PercentText(float progress);

  protected:
    void OnFirstFrame() override;

  private:
    engine::Task LoadAsynchronously(int index);
    void ShowProgress(float progress);
    // Says whether a designer field is set; an empty one is reported once by name.
    bool Has(bool present, const char* field);
};
