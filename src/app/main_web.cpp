// Chroma Roll in a web page: the browser's entry point, in place of main.cpp.
//
// Needs: the page (web/index.html) with its canvas, the data packed at /data,
// the engine's web back ends (window_web.cpp, the browser store).
//
// The browser owns the loop: main sets up and returns to it, and
// emscripten_set_main_loop calls Frame once per animation frame (none while
// the page is hidden). Nothing may block a frame for long, and there are no
// threads, so the start-up that the desktop spreads over workers runs here as
// steps of successive frames, each reported to the page as data-loading
// (0..1) on <html>:
//   1. the WebGL canvas and the renderer (with the UI atlas);
//   2. the game's sounds, a few per frame (SliceRunner between frames);
//   3. the world: saved data from the browser's storage, the sound device,
//      the first scene;
//   4. frames: the world's step and draw, and any job the game runs in the
//      background, in a small slice after each frame.
//
// What the game shows is reported on <html> for the page and its tests:
// data-scene (the active scene), data-home-ms (page time of the first home
// frame), data-ball-x (the ball's sideways position in a run), data-coins
// (the coin balance), data-time (game seconds), data-frame-ms (the last
// frame's work) and data-longest-frame-ms/-scene, data-frames; and one console
// line at the first home frame.
//
// Options come from the address's query: scene=N (start in song N's level),
// autoplay=steer|tap (as the desktop's --autoplay / --tap-start), seed=N,
// save=NAME (the save's name in the browser's storage; tests keep theirs apart).
#include <emscripten.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "auto_player.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/clip_prerender.h"
#include "engine/core/log.h"
#include "engine/core/sliced_job.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/web/browser.h"
#include "engine/platform/window.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/game_identity.h"
#include "game/run/drag_player.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/run_services.h"
#include "game_start.h"

namespace {

// Time a loading frame may spend on start-up work, and a playing frame on the
// game's background jobs, so the page keeps drawing and taking taps.
constexpr auto kLoadingSlice = std::chrono::milliseconds(24);
constexpr auto kPlayingSlice = std::chrono::milliseconds(4);

struct PageOptions {
    std::string scene;
    chroma::AutoPlay autoPlay = chroma::AutoPlay::Off;
    std::optional<unsigned long long> seed;
    std::string save = "chromaroll/save";
};

// The query's known keys; anything else is named in a warning and ignored.
PageOptions ReadQuery(std::string_view query) {
    PageOptions o;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
        auto plain = [](std::string_view v) {
            for (char c : v)
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
                      c == '/'))
                    return false;
            return !v.empty() && v.size() <= 64;
        };
        if (key == "scene" && plain(value)) {
            o.scene = value;
        } else if (key == "autoplay" && (value == "steer" || value == "tap")) {
            o.autoPlay = value == "steer" ? chroma::AutoPlay::Steer : chroma::AutoPlay::TapStart;
        } else if (key == "seed") {
            unsigned long long seed = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
            if (ec == std::errc() && end == value.data() + value.size() && !value.empty())
                o.seed = seed;
            else
                engine::Log::Warning("Page address: seed=" + std::string(value) +
                                     " is not a whole number; ignored");
        } else if (key == "save" && plain(value)) {
            o.save = value;
        } else {
            engine::Log::Warning("Page address: '" + std::string(pair) +
                                 "' is not an option of the game; ignored");
        }
    }
    return o;
}

enum class Phase { Window, Sounds, World, Playing, Failed };

struct App {
    PageOptions options;
    Phase phase = Phase::Window;
    std::unique_ptr<engine::Window> window;
    std::shared_ptr<engine::JobList> sounds;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<chroma::AutoPlayer> player;
    std::string scene;
    std::string ballX;
    int coins = -1;
    long tenths = -1;
    double longest = 0.0;
    bool homeShown = false;
    long long frames = 0;
};

App* gApp = nullptr;

void Report(const char* name, const std::string& value) {
    engine::browser::SetPageAttribute(name, value);
}

void Fail(const std::string& why) {
    engine::Log::Error(why);
    Report("error", why);
    gApp->phase = Phase::Failed;
    emscripten_cancel_main_loop();
}

// Registers the game's scenes and loads the first, as the desktop app does: the
// boot scene, or the asked-for song's level with what the song list hands a run.
bool StartGame(App& app) {
    chroma::StartError error;
    std::optional<chroma::StartedGame> game =
        chroma::StartGame(*app.world, app.options.scene, error);
    if (!game) {
        Fail(error.text);
        return false;
    }
    app.player =
        std::make_unique<chroma::AutoPlayer>(app.options.autoPlay, std::move(game->charts));
    return true;
}

void ReportGame(App& app) {
    engine::World& world = *app.world;
    ++app.frames;
    if (app.frames % 30 == 0) Report("frames", std::to_string(app.frames));
    const std::string& scene = world.activeScene().name();
    if (scene != app.scene) {
        app.scene = scene;
        Report("scene", scene);
    }
    if (!app.homeShown && scene == HomeScene::kName) {
        app.homeShown = true;
        const double ms = engine::browser::PageMilliseconds();
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", ms);
        Report("home-ms", text);
        std::printf("Chroma Roll: home screen shown %.0f ms after the page began loading\n", ms);
    }
    if (DragPlayer* ball = DragPlayer::instance.Get()) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", ball->transform().localPosition().x);
        if (app.ballX != text) {
            app.ballX = text;
            Report("ball-x", text);
        }
    }
    // Game time, a tenth of a second at a time: it stands still while the page is hidden.
    if (const long tenths = long(world.time().unscaledTime * 10.0); tenths != app.tenths) {
        app.tenths = tenths;
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(tenths) / 10.0);
        Report("time", text);
    }
    if (const int coins = GameData::CoinData(); coins != app.coins) {
        app.coins = coins;
        Report("coins", std::to_string(coins));
    }
}

void Frame() {
    App& app = *gApp;
    switch (app.phase) {
        case Phase::Window: {
            engine::WindowOptions wo;
            wo.title = chroma::GameIdentity().title;
            std::string error;
            app.window = engine::Window::Open(wo, &error);
            if (!app.window) {
                Report("webgl", "missing");
                Fail("Cannot draw the game: " + error);
                return;
            }
            Report("webgl", app.window->renderer().glVersion());
            // One unit per clip, each made on this thread in a slice between frames.
            std::vector<std::function<void()>> units;
            for (engine::ClipPrerender::Job& job : RunSoundJobs())
                units.push_back(
                    [job = std::move(job)] { engine::ClipPrerender::Get(job.key, job.make); });
            app.sounds = std::make_shared<engine::JobList>(std::move(units));
            engine::RunInBackground(app.sounds);
            app.phase = Phase::Sounds;
            Report("loading", "0.2");
            return;
        }
        case Phase::Sounds: {
            engine::SliceRunner::BetweenFrames().RunFor(kLoadingSlice);
            char text[16];
            std::snprintf(text, sizeof text, "%.2f", 0.2 + 0.7 * double(app.sounds->Progress()));
            Report("loading", text);
            if (app.sounds->Progress() >= 1.f) app.phase = Phase::World;
            return;
        }
        case Phase::World: {
            engine::WorldOptions wo;
            wo.headless = false;
            wo.identity = chroma::GameIdentity();
            if (app.options.seed) wo.seed = *app.options.seed;
            // In a page the path names the save in the browser's storage.
            wo.saveFile = app.options.save;
            app.world = std::make_unique<engine::World>(wo);
            app.world->Service<engine::Input>().SetScreenSize(app.window->width(),
                                                              app.window->height());
            app.world->Service<engine::AudioSystem>().Open(engine::AudioDeviceKind::OpenAL);
            if (!StartGame(app)) return;
            Report("loading", "1");
            app.phase = Phase::Playing;
            return;
        }
        case Phase::Playing: {
            const double start = emscripten_get_now();
            app.player->BeforeFrame(*app.world);
            if (!app.window->RunFrame(*app.world)) {
                Report("scene", "");
                emscripten_cancel_main_loop();
                return;
            }
            // The frame's own work on the page's thread (the GPU process draws after).
            const double work = emscripten_get_now() - start;
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", work);
            Report("frame-ms", text);
            if (work > app.longest) {
                app.longest = work;
                std::snprintf(text, sizeof text, "%.1f", work);
                Report("longest-frame-ms", text);
                std::snprintf(text, sizeof text, "%s at %.2f s",
                              app.world->activeScene().name().c_str(),
                              app.world->time().unscaledTime);
                Report("longest-frame-scene", text);
            }
            ReportGame(app);
            engine::SliceRunner::BetweenFrames().RunFor(kPlayingSlice);
            return;
        }
        case Phase::Failed:
            return;
    }
}

}  // namespace

int main() {
    engine::QuietSoundLibraries();
    gApp = new App;
    gApp->options = ReadQuery(engine::browser::QueryString());
    Report("loading", "0.1");
    // The browser calls Frame from its animation frames; main's stack is left
    // as it is, so everything the game needs lives in gApp.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}
