// Recording and replaying a run. The recorder listens at Input's raw event
// feed and notes the screen size whenever it changes; the replay builds a
// fresh headless world with the recording's seed and frame length (and a
// store in memory), checks the scene, the chart and the digests of the game
// data, then feeds each event back on the frame that first took it.
#include "recorded_run.h"

#include "auto_player.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace chroma {

extern const char* kGameVersion;

// The seed, frame length and data digests are copied here, so build the recorder after StartGame
// and before the first step it should cover. Earlier input is not captured.
RunRecorder::RunRecorder(engine::World& world, const StartedGame& game, const std::string& scene)
    : world_(world) {
    recording_.version = kGameVersion;
    recording_.seed = world.options().seed;
    recording_.scene = scene;
    // Songs count from 1 and charts from 0, so song 3 takes charts[2]. Song 0 means no song and
    // leaves the chart empty; Replay refuses such a recording.
    recording_.chart = game.song > 0 ? game.charts[size_t(game.song - 1)] : "";
    recording_.frameSeconds = world.options().frameSeconds;
    recording_.data = RunRecording::DigestGameData(recording_.chart, game.song - 1);
    engine::Input& input = world.Service<engine::Input>();
    // This first entry means the list is never empty, which AfterFrame relies on when it calls
    // back().
    recording_.screens.push_back(
        {world.time().frameCount, input.screenWidth(), input.screenHeight()});
    // The listener holds this object's address, so the recorder cannot be copied and must clear
    // the listener when it is destroyed.
    input.SetRawEventListener([this](int64_t frame, const engine::Input::RawEvent& e) {
        recording_.events.push_back({frame, e});
    });
}

// The world is held by reference and must outlive the recorder.
RunRecorder::~RunRecorder() {
    if (auto* input = world_.FindService<engine::Input>()) input->SetRawEventListener({});
}

void RunRecorder::AfterFrame(engine::World& world) {
    const int64_t frame = world.time().frameCount;
    // Only frames of unusual length are stored, under their frame number; Replay uses frameSeconds
    // for the rest.
    if (world.time().unscaledDeltaTime != recording_.frameSeconds)
        recording_.frameLengths[frame] = world.time().unscaledDeltaTime;
    // A size set now is what the next frame starts with.
    const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
    // The reference is read before push_back and not after it, since growing the list may move its
    // elements.
    const RunRecording::ScreenSize& last = recording_.screens.back();
    if (w != last.width || h != last.height) recording_.screens.push_back({frame, w, h});
}

// Works on a copy, so recording can go on and Finish can be called again later.
RunRecording RunRecorder::Finish(engine::World& world, const RunWatch& watch) {
    RunRecording r = recording_;
    r.endFrame = world.time().frameCount;
    // Events fed for a frame that never ran are not part of the run.
    std::erase_if(r.events, [&](const RunRecording::Event& e) { return e.frame > r.endFrame; });
    // Drops the eight characters of the prefix; a summary shorter than that would make substr
    // throw.
    r.result = watch.Summary().substr(std::string("result: ").size());
    // The wall time is this machine's, not the run's: leave it out.
    if (const size_t wall = r.result.find(", wall time"); wall != std::string::npos)
        r.result.resize(wall);
    return r;
}

RunWatch PlayToOutcome(engine::World& world, AutoPlayer& player, RunRecorder* recorder,
                       const PlayLimits& limits) {
    RunWatch watch;
    watch.Start(world);
    const double start = world.time().unscaledTime;
    for (int frame = 0;; ++frame) {
        // A limit of 0 returns before any step; a negative one never stops the loop.
        if (limits.frames >= 0 && frame >= limits.frames) break;
        const double played = world.time().unscaledTime - start;
        // The small tolerance absorbs rounding in the summed time: with runFor 2, a total of
        // 1.999995 already counts as reached.
        if (limits.runFor > 0.f && played >= double(limits.runFor) - 1e-5) break;
        if (played >= limits.maxGameSeconds) break;
        player.BeforeFrame(world);
        world.Step();
        if (recorder) recorder->AfterFrame(world);
        watch.AfterFrame(world);
        // Tested after the recorder and the watch have seen the frame, so the deciding frame is
        // part of the recording.
        if (watch.decided()) break;
    }
    return watch;
}

std::optional<RunWatch> Replay(const RunRecording& recording, ReplayError& error) {
    engine::WorldOptions options;
    options.headless = true;
    options.seed = recording.seed;
    options.frameSeconds = recording.frameSeconds;
    engine::World world(options);
    // The input's screen before anything is built: layouts read it as they are made.
    engine::Input& input = world.Service<engine::Input>();
    if (!recording.screens.empty())
        input.SetScreenSize(recording.screens.front().width, recording.screens.front().height);

    StartError startError;
    std::optional<StartedGame> game = StartGame(world, recording.scene, startError);
    if (!game) {
        error.text = "the recording cannot be played: " + startError.text;
        return std::nullopt;
    }
    // Song 0 must be tested first, or the index would be -1 converted to a huge size_t.
    if (game->song == 0 || game->charts[size_t(game->song - 1)] != recording.chart) {
        error.text = "the recording is of scene '" + recording.scene + "' with the chart '" +
                     recording.chart + "', which this build does not play there";
        return std::nullopt;
    }
    const std::string changes =
        recording.DataChanges(RunRecording::DigestGameData(recording.chart, game->song - 1));
    if (!changes.empty()) {
        error.text =
            "the game data has changed since the run was recorded, so the same input would play "
            "another run; not replaying it:\n" +
            changes;
        if (error.text.back() == '\n') error.text.pop_back();
        return std::nullopt;
    }

    RunWatch watch;
    watch.Start(world);
    // Screen entry 0 was applied before the scene was built, so the walk starts at entry 1.
    size_t nextEvent = 0, nextScreen = 1;
    while (world.time().frameCount < recording.endFrame) {
        const int64_t frame = world.time().frameCount + 1;
        // A size noted after frame 10 is applied before frame 11, hence the strict comparison.
        while (nextScreen < recording.screens.size() &&
               recording.screens[nextScreen].frame < frame) {
            input.SetScreenSize(recording.screens[nextScreen].width,
                                recording.screens[nextScreen].height);
            ++nextScreen;
        }
        // Events must be in frame order. Using <= also delivers an event numbered before the first
        // replayed frame, which would otherwise block all those behind it.
        for (; nextEvent < recording.events.size() && recording.events[nextEvent].frame <= frame;
             ++nextEvent) {
            const engine::Input::RawEvent& e = recording.events[nextEvent].event;
            using Kind = engine::Input::RawEvent::Kind;
            switch (e.kind) {
                case Kind::PointerDown:
                    input.OnPointerDown(e.id, e.position);
                    break;
                case Kind::PointerMove:
                    input.OnPointerMove(e.id, e.position);
                    break;
                case Kind::PointerUp:
                    input.OnPointerUp(e.id, e.position);
                    break;
                case Kind::PointerCancel:
                    input.OnPointerCancel(e.id);
                    break;
                case Kind::Key:
                    // The id field carries the key code here, the button number for Button and the
                    // pointer's id in the pointer cases.
                    input.OnKey(engine::Key(e.id), e.down);
                    break;
                case Kind::Button:
                    input.OnMouseButton(e.id, e.down);
                    break;
            }
        }
        const auto length = recording.frameLengths.find(frame);
        world.Step(length != recording.frameLengths.end() ? length->second
                                                          : recording.frameSeconds);
        watch.AfterFrame(world);
    }
    world.Quit();
    return watch;
}

}  // namespace chroma
