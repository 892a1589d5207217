// Recorded runs on the real game: a run played by the app's hands is recorded,
// written out as text, read back and replayed in a fresh world to the same
// outcome; a recording whose game data has changed is refused with the file
// named, and a damaged recording is refused with its line.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "auto_player.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game_start.h"
#include "recorded_run.h"
#include "run_recording.h"

namespace chroma {
namespace {

// Plays a song headlessly through AutoPlayer while a RunRecorder listens, and keeps the RunWatch
// verdict beside the recording so that a later Replay can be compared with it. The first test
// passes the recording through ToText and FromText before replaying it, so the text form and the
// replay are checked together. The second hands the recording straight to Replay while Resources
// points at an altered copy of the data. The last fills a RunRecording by hand and needs no world,
// so it does without the fixture.
class RecordedRun : public ::testing::Test {
  protected:
    // The stderr level is static and outlives each test. The destructor sets it to Info, whatever
    // it was before.
    RecordedRun() { engine::Log::SetStderrLevel(engine::LogLevel::Warning); }
    ~RecordedRun() override { engine::Log::SetStderrLevel(engine::LogLevel::Info); }

    struct Played {
        RunWatch watch;
        RunRecording recording;
    };
    // Plays song `scene` with the given hands on an in-memory save, recording it.
    static Played Record(AutoPlay hands, const std::string& scene, uint64_t seed) {
        engine::WorldOptions options;
        options.headless = true;
        options.seed = seed;
        engine::World world(options);
        StartError error;
        std::optional<StartedGame> game = StartGame(world, scene, error);
        EXPECT_TRUE(game) << error.text;
        // EXPECT_TRUE only notes the failure, and an ASSERT cannot be used in a function that
        // returns a value. This return keeps the lines below from dereferencing an empty optional.
        if (!game) return {};
        AutoPlayer player(hands, game->charts);
        RunRecorder recorder(world, *game, scene);
        Played p;
        // The watch must be filled before Finish, which takes the outcome from it.
        p.watch = PlayToOutcome(world, player, &recorder, PlayLimits{});
        p.recording = recorder.Finish(world, p.watch);
        return p;
    }
};

TEST_F(RecordedRun, AReplayOfTheWrittenRecordingEndsAsThePlayedRunDid) {
    const struct {
        const char* what;
        AutoPlay hands;
        RunWatch::Result expected;
    } cases[] = {
        {"a steered run wins", AutoPlay::Steer, RunWatch::Result::Won},
        {"a run never steered is lost", AutoPlay::TapStart, RunWatch::Result::Lost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Played played = Record(c.hands, "1", 777);
        // Stops here if the hands did not bring about the expected end, since comparing the replay
        // would then prove nothing about this case.
        ASSERT_EQ(played.watch.result(), c.expected) << played.watch.Summary();
        EXPECT_FALSE(played.recording.events.empty()) << "the taps and the finger are in it";

        std::string why;
        std::optional<RunRecording> read = RunRecording::FromText(played.recording.ToText(), &why);
        ASSERT_TRUE(read) << why;
        EXPECT_EQ(read->events.size(), played.recording.events.size());

        ReplayError error;
        std::optional<RunWatch> replayed = Replay(*read, error);
        ASSERT_TRUE(replayed) << error.text;
        EXPECT_EQ(replayed->result(), played.watch.result());
        EXPECT_EQ(replayed->score(), played.watch.score());
        EXPECT_EQ(replayed->stars(), played.watch.stars());
        EXPECT_EQ(replayed->coins(), played.watch.coins());
        EXPECT_EQ(replayed->failures(), played.watch.failures());
        // A win gives exit code 0 and a loss gives 1.
        EXPECT_EQ(replayed->ExitCode(), c.expected == RunWatch::Result::Won ? 0 : 1);
    }
}

// The same input on another chart is another run: say which file changed and
// play nothing.
TEST_F(RecordedRun, AReplayOnChangedGameDataSaysSoInsteadOfPlaying) {
    const Played played = Record(AutoPlay::Steer, "1", 5);
    ASSERT_TRUE(played.watch.decided());

    const std::filesystem::path original = engine::Resources::DataDirectory();
    // The process id keeps test processes running at the same time out of each other's copy. The
    // remove_all below clears what an earlier process with the same id may have left.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("chroma-replay-data-" + std::to_string(getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(original, copy, std::filesystem::copy_options::recursive);
    const std::filesystem::path chart = copy / "charts" / (played.recording.chart + ".json");
    std::string text;
    {
        std::ifstream in(chart);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The search is for this exact text, spacing included, so a chart that is reformatted or given
    // another speed stops the test at the next line.
    const size_t speed = text.find("\"speed\": 15");
    ASSERT_NE(speed, std::string::npos);
    // The match is 11 characters long and so is its replacement. The file keeps its size, and only
    // a look at its contents can tell the change.
    text.replace(speed, 11, "\"speed\": 16");
    // The stream is a temporary that is flushed and closed at the end of this statement, so Replay
    // reads the complete file.
    std::ofstream(chart) << text;

    engine::Resources::SetDataDirectory(copy);
    ReplayError error;
    std::optional<RunWatch> replayed = Replay(played.recording, error);
    // The data directory is shared by the whole process, so it goes back before the copy is
    // deleted and before later tests load anything.
    engine::Resources::SetDataDirectory(original);
    std::filesystem::remove_all(copy);

    EXPECT_FALSE(replayed);
    EXPECT_NE(error.text.find("game data has changed"), std::string::npos) << error.text;
    EXPECT_NE(error.text.find("charts/" + played.recording.chart + ".json changed"),
              std::string::npos)
        << error.text;
}

TEST(RunRecordingText, ADamagedRecordingIsRefusedWithItsLine) {
    RunRecording r;
    r.version = "0";
    r.scene = "1";
    r.chart = "test";
    r.data["charts/test.json"] = "0123456789abcdef";
    r.screens.push_back({0, 540, 960});
    r.frameLengths[3] = 0.05f;
    r.events.push_back(
        {2, {engine::Input::RawEvent::Kind::PointerDown, 1, {270.5f, 400.25f}, true}});
    r.events.push_back({9, {engine::Input::RawEvent::Kind::Key, 3, {0.f, 0.f}, false}});
    r.endFrame = 10;
    const std::string good = r.ToText();
    std::string why;
    std::optional<RunRecording> back = RunRecording::FromText(good, &why);
    ASSERT_TRUE(back) << why;
    // Comparing the two texts covers every field that ToText writes, without needing an equality
    // operator on RunRecording.
    EXPECT_EQ(back->ToText(), good) << "written and read back unchanged";

    // Removes the first match together with its newline. If nothing matches, the good text comes
    // back whole and the case fails because it is accepted.
    auto without = [&](const std::string& line) {
        std::string text = good;
        const size_t at = text.find(line);
        if (at != std::string::npos) text.erase(at, line.size() + 1);
        return text;
    };
    // Frame 11 lies past endFrame 10, while the other added input lines use frame 4, inside the
    // run, so the fault expected of them is in their own words or numbers.
    auto with = [&](const std::string& line) { return good + line + "\n"; };
    const struct {
        const char* what;
        std::string text;
        const char* fault;
    } cases[] = {
        {"empty", "", "empty"},
        {"another kind of file", "PNG\n", "not a recorded run"},
        {"a later format", "chromaroll-recording 2\n", "format 2"},
        {"cut short", without("end 10"), "no end"},
        {"an event after the end", with("input 11 down 1 0 0 1"), "after the end"},
        {"an unknown event kind", with("input 4 wiggle 1 0 0 1"), "input FRAME KIND"},
        {"a key this version has not", with("input 4 key 9999 0 0 1"), "names no key"},
        {"a NaN position", with("input 4 move 1 nan 0 1"), "input FRAME KIND"},
        {"a frame of ten seconds", with("dt 4 10"), "0 to 1 s"},
        {"an unknown line", with("teleport 4"), "'teleport'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string fault;
        EXPECT_FALSE(RunRecording::FromText(c.text, &fault));
        // Only a part of the message is compared, which leaves the rest of its wording free to
        // change.
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    }
}

}  // namespace
}  // namespace chroma
