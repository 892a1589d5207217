// The boot scene's loader: a build list of a boot scene holding the loader and
// a home scene, stepped frame by frame, reading the bar as the player sees it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/home/load_to_first_scene.h"

namespace {

// Exercises the boot loader twice over: first its static progress functions on raw numbers, then
// the whole component in a running world. BootWorld builds and loads the boot scene in its
// constructor, with an asynchronous load lasting a chosen number of frames. While that load runs,
// ScreenRecorder copies the bar's state into the frames vector at the end of each frame. The tests
// step the world past the switch and then judge the recorded frames, the captured log and the name
// of the active scene.
TEST(BootProgress, TheBarIsTheRawProgressOverNineTenthsAndNeverPastAHundred) {
    struct Case {
        float raw;
        const char* shown;
    };
    // 0.41 / 0.9 is 0.4556 and reads 45%, so the text drops the fraction, yet 0.8999999 must still
    // read 100%. Raw 1 would give 1.11 and is held at full; a negative or NaN input counts as
    // empty.
    const Case cases[] = {
        {0.f, "0%"},    {0.3f, "33%"},        {0.41f, "45%"},
        {0.45f, "50%"}, {0.8999999f, "100%"}, {0.9f, "100%"},
        {1.f, "100%"},  {-0.2f, "0%"},        {std::numeric_limits<float>::quiet_NaN(), "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const float progress = LoadToFirstScene::Progress(c.raw);
        // These bounds also catch a NaN result, because any ordered comparison with NaN is false.
        EXPECT_GE(progress, 0.f);
        EXPECT_LE(progress, 1.f);
        EXPECT_EQ(LoadToFirstScene::PercentText(progress), c.shown);
    }
}

// What the loading screen shows at the end of each frame, after the loader's
// sequence and before a scene switch.
struct Frame {
    std::string percent;
    float fill = 0.f;
    float slider = 0.f;
    bool screenShown = false;
};

// Writes to a vector outside the scene, so the records can still be read once the boot scene has
// been replaced.
class ScreenRecorder : public engine::Behaviour {
  public:
    std::vector<Frame>* out = nullptr;
    engine::Ref<LoadToFirstScene> loader;

  protected:
    void OnLateFrame() override {
        LoadToFirstScene* l = loader.Get();
        if (!l || !out) return;
        out->push_back({l->Percent->text, l->loadingImg->fillAmount(), l->slider->value(),
                        l->loadingScreen->activeSelf()});
    }
};

struct BootWorld {
    // With the default sceneIndex of 1 the loader heads for "Home", the second scene added below;
    // an index past 1 names nothing in this list.
    explicit BootWorld(int loadFrames, int sceneIndex = 1) : world(Options(loadFrames)) {
        // The builder keeps this and fills the members below, so a BootWorld must stay at its
        // address; sceneIndex is copied because the parameter ends with the constructor.
        world.AddSceneToBuild("Boot", [this, sceneIndex](engine::Scene& scene) {
            engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
            canvas.AddComponent<engine::RectTransform>();
            engine::SceneObject& object = canvas.CreateChild("Loader");
            object.AddComponent<engine::RectTransform>();
            LoadToFirstScene& loader = object.AddComponent<LoadToFirstScene>();
            engine::SceneObject& screen = canvas.CreateChild("LoadingScreen");
            screen.AddComponent<engine::RectTransform>();
            // Starts hidden, so a recorded screenShown of true shows that the loader switched it
            // on.
            screen.SetActive(false);
            loader.loadingScreen = &screen;
            engine::SceneObject& fill = screen.CreateChild("Fill");
            fill.AddComponent<engine::RectTransform>();
            loader.loadingImg = &fill.AddComponent<engine::Image>();
            loader.loadingImg->fillMethod = engine::FillMethod::Horizontal;
            loader.loadingImg->SetFillAmount(0.f);
            engine::SceneObject& bar = screen.CreateChild("Slider");
            bar.AddComponent<engine::RectTransform>();
            loader.slider = &bar.AddComponent<engine::Slider>();
            engine::SceneObject& label = screen.CreateChild("Percent");
            label.AddComponent<engine::RectTransform>();
            loader.Percent = &label.AddComponent<engine::Text>();
            loader.sceneIndex = sceneIndex;
            ScreenRecorder& recorder =
                scene.CreateObject("Recorder").AddComponent<ScreenRecorder>();
            recorder.out = &frames;
            recorder.loader = &loader;
            this->loader = &loader;
            this->screen = &screen;
            this->fill = loader.loadingImg;
            this->bar = loader.slider;
            this->percent = loader.Percent;
        });
        world.AddSceneToBuild("Home",
                              [](engine::Scene& scene) { scene.CreateObject("HomeMarker"); });
        world.LoadSceneNow("Boot");
    }
    static engine::WorldOptions Options(int loadFrames) {
        engine::WorldOptions o;
        o.asyncLoadFrames = loadFrames;
        return o;
    }

    // Members are built in this order and destroyed in reverse: the log capture is on before the
    // world starts, and frames outlives the recorder that points to it.
    engine::LogCapture log;
    std::vector<Frame> frames;
    engine::World world;
    engine::Ref<LoadToFirstScene> loader;
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Slider> bar;
    engine::Ref<engine::Text> percent;
};

TEST(BootLoader, ThePercentageClimbsToAHundredAndNeverPastItWhateverTheLoadsPace) {
    for (int loadFrames : {1, 2, 3, 7, 9, 10, 11, 13, 30}) {
        SCOPED_TRACE(loadFrames);
        BootWorld boot(loadFrames);
        // Five frames beyond the load leave room for the scene switch to finish.
        boot.world.RunFrames(loadFrames + 5);
        EXPECT_EQ(boot.world.activeScene().name(), "Home");
        ASSERT_FALSE(boot.frames.empty());
        // Below any percentage, so a first reading of 0 passes.
        int previous = -1;
        for (const Frame& f : boot.frames) {
            ASSERT_EQ(f.percent.back(), '%') << f.percent;
            // stoi stops at the percent sign, so "45%" gives 45.
            const int value = std::stoi(f.percent);
            EXPECT_LE(value, 100);
            EXPECT_GE(value, previous) << "the bar never goes back";
            previous = value;
            EXPECT_TRUE(f.screenShown);
        }
        EXPECT_EQ(boot.frames.front().percent, "0%");
        // The last frame before the switch, with the load ready, reads full.
        EXPECT_EQ(boot.frames.back().percent, "100%");
        EXPECT_FLOAT_EQ(boot.frames.back().fill, 1.f);
        EXPECT_FLOAT_EQ(boot.frames.back().slider, 1.f);
        // A load of 3 frames leaves four records, from 0% up to 100%.
        EXPECT_EQ(int(boot.frames.size()), loadFrames + 1);
        EXPECT_TRUE(boot.log.Contains("PROGRESS:100", engine::LogLevel::Info));
        // The check above would also match a figure such as 100.00001; the trailing dot rules that
        // out.
        EXPECT_FALSE(boot.log.Contains("PROGRESS:100.", engine::LogLevel::Info));
    }
}

TEST(BootLoader, TheLogShowsTheProgressWithItsFraction) {
    BootWorld boot(3);
    boot.world.RunFrames(3);
    // 0.3 of the way is a third of the bar.
    EXPECT_TRUE(boot.log.Contains("PROGRESS:33.33", engine::LogLevel::Info));
    EXPECT_TRUE(boot.log.Contains("PROGRESS:0", engine::LogLevel::Info));
}

TEST(BootLoader, AnIndexThatNamesNoSceneIsReportedAndTheBootScreenStays) {
    BootWorld boot(3, 7);
    // Far longer than the 3-frame load, so a boot scene still active is not just a slow one.
    boot.world.RunFrames(10);
    EXPECT_EQ(boot.world.activeScene().name(), "Boot");
    EXPECT_TRUE(
        boot.log.Contains("LoadToFirstScene: scene 7 cannot be loaded", engine::LogLevel::Error));
}

}  // namespace
