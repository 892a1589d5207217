// A headless world has no sound, but its clips still run their course in
// frame time, so game logic that watches the music behaves as with sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "audio_test_support.h"
#include "engine/audio/audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {
using namespace audio_test;

class AudioSilent : public ::testing::Test {
  protected:
    World world;  // headless, 1/60 s frames
    AudioSource& source = world.CreateObject("speaker").AddComponent<AudioSource>();
};

TEST_F(AudioSilent, AHeadlessWorldGetsTheSilentDevice) {
    EXPECT_EQ(world.Service<AudioSystem>().deviceKind(), AudioDeviceKind::Silent);
    try {
        world.Service<AudioSystem>().RenderLoopback(10);
        FAIL() << "rendering needs the loopback device";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("AudioDeviceKind::Loopback"), std::string::npos);
    }
}

TEST_F(AudioSilent, PlayPositionsAdvanceByFrameTime) {
    source.SetClip(Tone(440.f, 2.f));
    source.Play();
    world.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4);
    EXPECT_TRUE(source.isPlaying());

    source.Pause();
    world.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4);
    source.UnPause();
    world.RunFrames(15);
    EXPECT_NEAR(source.time(), 0.75f, 1e-4);

    source.SetTime(1.5f);
    world.RunFrames(6);
    EXPECT_NEAR(source.time(), 1.6f, 1e-4);
}

TEST_F(AudioSilent, AClipEndsAndTheSourceStops) {
    source.SetClip(Tone(440.f, 0.5f));
    source.Play();
    source.PlayOneShot(Tone(660.f, 0.25f));
    world.RunFrames(20);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    world.RunFrames(11);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.f);
    EXPECT_EQ(world.Service<AudioSystem>().voiceCount(), 0);
}

TEST_F(AudioSilent, ALoopingClipWraps) {
    source.SetClip(Tone(440.f, 0.5f));
    source.loop = true;
    source.Play();
    world.RunFrames(45);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.25f, 1e-4);
}

TEST_F(AudioSilent, PositionsFollowRealFrameTimeNotTheTimeScale) {
    source.SetClip(Tone(440.f, 2.f));
    source.Play();
    world.time().timeScale = 0.5f;
    world.RunFrames(30);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4);
}

// Where Play starts from, after each way of getting there.
TEST_F(AudioSilent, PlayStartsWhereThePositionWasLeft) {
    source.SetClip(Tone(440.f, 2.f));
    struct Case {
        const char* what;
        void (*before)(AudioSource&);
        float expected;
    };
    const Case cases[] = {
        {"after SetTime while stopped", [](AudioSource& s) { s.SetTime(1.f); }, 1.f},
        {"after Stop",
         [](AudioSource& s) {
             s.Play();
             s.SetTime(1.f);
             s.Stop();
         },
         0.f},
        {"while paused: resumes",
         [](AudioSource& s) {
             s.Play();
             s.SetTime(1.f);
             s.Pause();
         },
         1.f},
        {"while playing: starts over",
         [](AudioSource& s) {
             s.Play();
             s.SetTime(1.f);
         },
         0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source.Stop();
        c.before(source);
        source.Play();
        EXPECT_TRUE(source.isPlaying());
        EXPECT_NEAR(source.time(), c.expected, 1e-4);
        world.RunFrames(6);
        EXPECT_NEAR(source.time(), c.expected + 0.1f, 1e-4);
    }
}

}  // namespace
}  // namespace engine

#if CHROMA_HAVE_OPENAL
namespace engine {
namespace {

// Opening the machine's sound output says nothing of its own on the terminal,
// with a sound card or without one (then the audio system's one warning is
// all a player reads). Captured from the process's stderr itself.
//
// The sound library reads its log level once, when it first starts; the app
// quiets it first thing in main. In a test process some other test may have
// started the library already, so the check runs in a fresh copy of this
// executable, as the app's own start would.
constexpr const char* kFreshProcess = "CHROMA_TEST_FRESH_PROCESS";

std::string StderrOfOpeningTheSoundOutput(std::string& error, bool& opened) {
    QuietSoundLibraries();
    std::fflush(stderr);
    FILE* capture = std::tmpfile();
    if (!capture) return "(no temporary file)";
    const int saved = dup(fileno(stderr));
    dup2(fileno(capture), fileno(stderr));
    std::unique_ptr<AudioDevice> device = OpenSystemAudioDevice(error);
    opened = device != nullptr;
    device.reset();
    std::fflush(stderr);
    dup2(saved, fileno(stderr));
    close(saved);

    std::string printed;
    std::rewind(capture);
    for (int c; (c = std::fgetc(capture)) != EOF;) printed += char(c);
    std::fclose(capture);
    return printed;
}

TEST(SystemSound, OpeningTheSoundOutputPrintsNothingOfTheLibrariesOwn) {
    if (std::getenv("ALSOFT_LOGLEVEL") && !std::getenv(kFreshProcess))
        GTEST_SKIP() << "ALSOFT_LOGLEVEL asks for the libraries' log";
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP()
        << "the thread sanitizer reports on the sound server's uninstrumented threads on stderr";
#endif
    if (std::getenv(kFreshProcess)) {
        std::string error;
        bool opened = false;
        const std::string printed = StderrOfOpeningTheSoundOutput(error, opened);
        EXPECT_EQ(printed, "") << (opened ? "" : "no sound device here: ") << error;
        return;
    }
    const std::string filter =
        "--gtest_filter=SystemSound.OpeningTheSoundOutputPrintsNothingOfTheLibrariesOwn";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv(kFreshProcess, "1", 1);
        execl("/proc/self/exe", "engine_tests", filter.c_str(), "--gtest_brief=1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the fresh process's check failed (its output is above)";
}
}  // namespace
}  // namespace engine
#endif
