// The settings panel, played through a small home scene: the run manager,
// the player data (whose first launch switches every setting on), the sound
// manager with the run's music and the effects, the home screen controller
// with the home music, and the panel's three toggles and how-to-play panel.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../ui_probe.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/game_identity.h"
#include "game/home/game_controller.h"
#include "game/home/setting_controller.h"
#include "game/run/color_symbols.h"
#include "game/run/game_manager.h"

namespace {

using UiProbe::Box;

// Runs the settings panel against the real managers and checks that each toggle keeps its effects
// in step. The constructor builds the home scene, fills the handles below and runs one frame, so a
// test starts with a settled screen. Tests then call the panel's click handlers directly and
// compare the stored value, the volumes or vibrations, and the on and off looks. Given a save
// file, a second SettingsHome on the same path stands for a relaunch of the game.
class SettingsHome {
  public:
    explicit SettingsHome(std::filesystem::path saveFile = {})
        : world(Options(std::move(saveFile))) {
        world.AddSceneToBuild("Boot", [](engine::Scene&) {});
        world.AddSceneToBuild("Home", [this](engine::Scene& s) { Build(s); });
        // Loading belongs in the constructor body: Build fills the Refs declared after world, and
        // in the initializer list their own construction would come later and wipe them.
        world.LoadSceneNow("Home");
        // Lets the components' first-frame work happen before a test reads anything.
        world.Step();
    }

    // True only when exactly one look of the pair is active and it is the expected one; both on or
    // both off fails for either value of isOn.
    bool Shows(const engine::Ref<engine::SceneObject>& on,
               const engine::Ref<engine::SceneObject>& off, bool isOn) {
        return on->activeSelf() == isOn && off->activeSelf() == !isOn;
    }
    // Collects the vibrations since the world began, so an empty list also proves that start-up
    // caused none.
    const std::vector<int>& Vibrations() { return world.Service<engine::Device>().vibrations(); }

    engine::LogCapture log;
    engine::World world;
    engine::Ref<GameManager> manager;
    engine::Ref<engine::AudioSource> runMusic;
    engine::Ref<engine::AudioSource> effects;
    engine::Ref<engine::AudioSource> homeMusic;
    engine::Ref<SettingController> settings;
    engine::Ref<engine::Image> howToPlay;

  private:
    static engine::WorldOptions Options(std::filesystem::path file) {
        engine::WorldOptions o;
        o.saveFile = std::move(file);
        // Both launches of the restart test open the save file under this same identity.
        o.identity = chroma::GameIdentity();
        return o;
    }
    static engine::AudioSource& Source(engine::SceneObject& parent, const char* name) {
        auto& s = parent.CreateChild(name).AddComponent<engine::AudioSource>();
        s.playOnAwake = false;
        return s;
    }

    void Build(engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("GameData").AddComponent<GameData>();
        engine::SceneObject& soundObject = scene.CreateObject("SoundManager");
        SoundManager& sound = soundObject.AddComponent<SoundManager>();
        sound.music = &Source(soundObject, "Music");
        sound.sound = &Source(soundObject, "Effects");
        runMusic = sound.music;
        effects = sound.sound;

        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
        canvas.AddComponent<engine::RectTransform>();
        engine::SceneObject& homeObject = Box(canvas, "Home");
        GameController& home = homeObject.AddComponent<GameController>();
        // The home music is a separate source from the sound manager's run music, so the music
        // toggle has two volumes to change.
        home.backGroundMusic = &Source(homeObject, "HomeMusic");
        homeMusic = home.backGroundMusic;

        engine::SceneObject& panel = Box(canvas, "Settings");
        SettingController& s = panel.AddComponent<SettingController>();
        // Walks pointers to the panel's eight Refs and gives each its own object. They share the
        // name "Look", so reach them through the Refs, not by name; a new toggle needs its pair
        // added here.
        for (auto* look : {&s.soundOn, &s.soundOff, &s.musicOn, &s.musicOff, &s.viOn, &s.viOff,
                           &s.symbolOn, &s.symbolOff})
            *look = &Box(panel, "Look");
        engine::SceneObject& htp = Box(panel, "HowToPlay");
        howToPlay = &htp.AddComponent<engine::Image>();
        // Transparent and inactive at first, so whatever a test later sees of this panel comes
        // from HTPOnClick.
        howToPlay->SetAlpha(0.f);
        htp.SetActive(false);
        s.HTPPanel = &htp;
        settings = &s;
    }
};

TEST(SettingsFreshInstall, EverythingIsOnAndEveryToggleSaysSo) {
    SettingsHome home;
    EXPECT_FLOAT_EQ(home.effects->volume(), 1.f);
    EXPECT_FLOAT_EQ(home.runMusic->volume(), 1.f);
    EXPECT_FLOAT_EQ(home.homeMusic->volume(), 1.f);
    EXPECT_TRUE(home.manager->isVibrate);
    SettingController& s = *home.settings;
    EXPECT_TRUE(home.Shows(s.soundOn, s.soundOff, true));
    EXPECT_TRUE(home.Shows(s.musicOn, s.musicOff, true));
    EXPECT_TRUE(home.Shows(s.viOn, s.viOff, true));
    EXPECT_TRUE(home.Shows(s.symbolOn, s.symbolOff, true));
    // Showing vibration as on at launch must not itself make the device vibrate.
    EXPECT_TRUE(home.Vibrations().empty());
}

TEST(SettingsToggles, MusicSilencesAndRestoresBothMusicSourcesAtOnceAndLeavesTheEffects) {
    SettingsHome home;
    SettingController& s = *home.settings;
    // A fresh install has music on, so the first click gives 0, the second 1 and the third 0
    // again.
    for (int expected : {0, 1, 0}) {
        SCOPED_TRACE(expected);
        s.OnMusicClick();
        // At once: no frame has to pass.
        EXPECT_FLOAT_EQ(home.runMusic->volume(), float(expected));
        EXPECT_FLOAT_EQ(home.homeMusic->volume(), float(expected));
        EXPECT_EQ(GameData::MusicData(), expected);
        EXPECT_TRUE(home.Shows(s.musicOn, s.musicOff, expected == 1));
        EXPECT_FLOAT_EQ(home.effects->volume(), 1.f);
        EXPECT_TRUE(home.Shows(s.soundOn, s.soundOff, true));
    }
}

TEST(SettingsToggles, SoundSilencesAndRestoresTheEffectsOnly) {
    SettingsHome home;
    SettingController& s = *home.settings;
    for (int expected : {0, 1}) {
        SCOPED_TRACE(expected);
        s.OnSoundClick();
        EXPECT_FLOAT_EQ(home.effects->volume(), float(expected));
        EXPECT_EQ(GameData::SoundData(), expected);
        EXPECT_TRUE(home.Shows(s.soundOn, s.soundOff, expected == 1));
        // Checked after both clicks: neither music source may follow the effects.
        EXPECT_FLOAT_EQ(home.runMusic->volume(), 1.f);
        EXPECT_FLOAT_EQ(home.homeMusic->volume(), 1.f);
    }
}

TEST(SettingsToggles, VibrationOnGivesOneHalfSecondVibrationAndOffGivesNone) {
    SettingsHome home;
    SettingController& s = *home.settings;
    s.OnVibrateClick();  // off
    EXPECT_FALSE(home.manager->isVibrate);
    EXPECT_EQ(GameData::VibrateData(), 0);
    EXPECT_TRUE(home.Shows(s.viOn, s.viOff, false));
    EXPECT_TRUE(home.Vibrations().empty());

    s.OnVibrateClick();  // on
    EXPECT_TRUE(home.manager->isVibrate);
    EXPECT_EQ(GameData::VibrateData(), 1);
    EXPECT_TRUE(home.Shows(s.viOn, s.viOff, true));
    // The braces make a list holding the single value 500, so this covers the count as well as the
    // length: the earlier click to off added nothing.
    EXPECT_EQ(home.Vibrations(), std::vector<int>{500});
}

TEST(SettingsToggles, AStoredValueOtherThanZeroOrOneIsLeftAlone) {
    SettingsHome home;
    // Written straight to the store after start-up, so only the click handlers meet these values.
    // They flip 0 and 1 alone: 2 and 7 stay as they are, the volume stays at 1 and nothing
    // vibrates.
    home.world.store().SetInt(GameData::kMusicKey, 2);
    home.world.store().SetInt(GameData::kVibrateKey, 7);
    home.settings->OnMusicClick();
    home.settings->OnVibrateClick();
    EXPECT_EQ(GameData::MusicData(), 2);
    EXPECT_EQ(GameData::VibrateData(), 7);
    EXPECT_FLOAT_EQ(home.runMusic->volume(), 1.f);
    EXPECT_TRUE(home.Vibrations().empty());
}

TEST(SettingsToggles, SymbolsToggleIsStoredBesideTheOthersAndTouchesNothingElse) {
    SettingsHome home;
    SettingController& s = *home.settings;
    s.OnSymbolClick();
    // This setting is stored under a key of ColorSymbols, so it is read from the store directly
    // and not through a GameData accessor.
    EXPECT_EQ(home.world.store().GetInt(ColorSymbols::kStoreKey), 0);
    EXPECT_TRUE(home.Shows(s.symbolOn, s.symbolOff, false));
    EXPECT_TRUE(home.Shows(s.soundOn, s.soundOff, true));
    EXPECT_TRUE(home.Shows(s.musicOn, s.musicOff, true));
    EXPECT_TRUE(home.Shows(s.viOn, s.viOff, true));
    EXPECT_EQ(GameData::SoundData(), 1);
    EXPECT_EQ(GameData::VibrateData(), 1);
    EXPECT_TRUE(home.Vibrations().empty());
    s.OnSymbolClick();
    EXPECT_EQ(home.world.store().GetInt(ColorSymbols::kStoreKey), 1);
    EXPECT_TRUE(home.Shows(s.symbolOn, s.symbolOff, true));
}

TEST(SettingsRestart, EachToggleShowsTheStoredStateAndTheVolumesMatchIt) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("settings_restart_" + std::to_string(::getpid()));
    // Clears leftovers from an earlier run that had the same process id; an old save would upset
    // the first-launch values that the clicks below start from.
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / "save.db";
    {
        // Music, vibration and symbols are switched off while sound is left on, so the relaunch
        // must bring back a mix and not one state for all.
        SettingsHome home(file);
        home.settings->OnMusicClick();
        home.settings->OnVibrateClick();
        home.settings->OnSymbolClick();
        // Completes a frame so that the changes are committed to the file; the scope then ends
        // this world before the next one opens the same save.
        home.world.Step();
    }
    {
        SettingsHome home(file);
        SettingController& s = *home.settings;
        EXPECT_TRUE(home.Shows(s.musicOn, s.musicOff, false));
        EXPECT_TRUE(home.Shows(s.viOn, s.viOff, false));
        EXPECT_TRUE(home.Shows(s.soundOn, s.soundOff, true));
        EXPECT_TRUE(home.Shows(s.symbolOn, s.symbolOff, false));
        EXPECT_FLOAT_EQ(home.runMusic->volume(), 0.f);
        EXPECT_FLOAT_EQ(home.homeMusic->volume(), 0.f);
        EXPECT_FLOAT_EQ(home.effects->volume(), 1.f);
        EXPECT_FALSE(home.manager->isVibrate);

        // One click from the restored 0 must turn the music on, which shows that the toggle works
        // from the stored value and not only that the look was restored.
        s.OnMusicClick();
        EXPECT_FLOAT_EQ(home.runMusic->volume(), 1.f);
        EXPECT_FLOAT_EQ(home.homeMusic->volume(), 1.f);
    }
    // Comes after the second world has closed the file. The checks above are EXPECTs, which do not
    // leave the test when they fail, so this cleanup is still reached.
    std::filesystem::remove_all(dir);
}

TEST(SettingsHowToPlay, OpensWithAHalfSecondFadeAndClosesAtOnceEvenMidFade) {
    SettingsHome home;
    SettingController& s = *home.settings;
    s.HTPOnClick();
    EXPECT_TRUE(home.howToPlay->gameObject().activeSelf());
    // Halfway through the fade; the wide bounds do not tie the test to an exact alpha at that
    // moment.
    home.world.RunFor(0.25f);
    EXPECT_GT(home.howToPlay->alpha(), 0.2f);
    EXPECT_LT(home.howToPlay->alpha(), 1.f);

    s.CloseHTP();
    EXPECT_FALSE(home.howToPlay->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(home.howToPlay->alpha(), 0.f);
    // Longer than the 0.25 s the interrupted fade had left, so one still running would have shown
    // itself by now.
    home.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(home.howToPlay->alpha(), 0.f)
        << "the old fade must not bring the hidden panel back";

    s.HTPOnClick();
    // A single frame in, alpha must still be close to zero, so the reopened panel did not resume
    // from where the first fade stopped.
    home.world.Step();
    EXPECT_LT(home.howToPlay->alpha(), 0.2f) << "the next opening fades in again";
    // Slightly more than the half second, so the fade has certainly reached its end.
    home.world.RunFor(0.55f);
    EXPECT_FLOAT_EQ(home.howToPlay->alpha(), 1.f);
}

}  // namespace
