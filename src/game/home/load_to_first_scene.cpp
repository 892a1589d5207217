// The boot's load runs as a timed sequence: it starts the asynchronous load,
// shows the progress every frame (raw progress over 0.9, rounded so float
// dust reads as 100%, never 99%) and lets the switch happen on the frame
// after the load is ready.
#include "game/home/load_to_first_scene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/require_field.h"

namespace {

// Float dust: a load that counts its way up to 0.9 may stop a hair below it
// (0.8999999) and report itself ready, which must read as a full bar and 100%,
// never 99%. The same dust elsewhere must not show a whole percent too few.
constexpr float kFullTolerance = 1e-4f;
constexpr float kPercentTolerance = 1e-3f;

}  // namespace

float LoadToFirstScene::Progress(float rawProgress) {
    if (!std::isfinite(rawProgress)) return 0.f;
    const float progress = rawProgress / kReadyProgress;
    if (progress >= 1.f - kFullTolerance) return 1.f;
    return std::clamp(progress, 0.f, 1.f);
}

std::string LoadToFirstScene::PercentText(float progress) {
    const int percent = std::clamp(int(std::floor(progress * 100.f + kPercentTolerance)), 0, 100);
    return std::to_string(percent) + "%";
}

void LoadToFirstScene::OnFirstFrame() {
    StartSequence(LoadAsynchronously(sceneIndex));
}

engine::Task LoadToFirstScene::LoadAsynchronously(int index) {
    std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::LoadSceneAsync(index);
    if (engine::SceneObject* screen = loadingScreen.Get(); Has(screen != nullptr, "loadingScreen"))
        screen->SetActive(true);
    if (!load) {
        // The engine has said which index it does not know; the boot scene
        // stays up rather than pretend to load.
        engine::Log::Error("LoadToFirstScene: scene " + std::to_string(index) + " cannot be loaded",
                           this);
        co_return;
    }
    while (!load->isDone()) {
        const float progress = Progress(load->progress());
        ShowProgress(progress);
        engine::Log::Info(fmt::format("PROGRESS:{}", progress * 100.f));
        co_await engine::NextFrame();
    }
}

void LoadToFirstScene::ShowProgress(float progress) {
    if (engine::Slider* s = slider.Get(); Has(s != nullptr, "slider")) s->SetValue(progress);
    if (engine::Image* fill = loadingImg.Get(); Has(fill != nullptr, "loadingImg"))
        fill->SetFillAmount(progress);
    if (engine::Text* text = Percent.Get(); Has(text != nullptr, "Percent"))
        text->text = PercentText(progress);
}

bool LoadToFirstScene::Has(bool present, const char* field) {
    if (present) return true;
    return ReportMissingField(*this, "LoadToFirstScene", field, "BootScene::Build");
}
