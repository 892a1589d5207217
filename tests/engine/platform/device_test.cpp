// Device services: which web addresses may be opened, vibration, the quit
// notification, and where the package identifier comes from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/device.h"
#include "support/test_identity.h"

namespace engine {
namespace {

TEST(Device, OnlyPlainHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The accepted rows show that the scheme's case is ignored and that a port, query or fragment
    // is fine. The rest are refused for another scheme, an empty host, a host starting with a
    // hyphen, or a space, newline, quote or shell character.
    const Case cases[] = {
        {"https://store.example/apps/details?id=com.chromaroll.game", true},
        {"HTTPS://store.example/", true},
        {"https://store.example:8443/a#b", true},
        {"http://store.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://store.example/a b", false},
        {"https://store.example/$(reboot)`x`", false},
        {"https://store.example/\n--help", false},
        {"https://-rf/", false},
        {"https://ex\"ample/", false},
    };
    World world;
    auto& device = world.Service<Device>();
    device.SetLaunchBrowser(false);
    // Capturing starts before the loop so that the warnings logged by refused addresses are there
    // to be found afterwards.
    LogCapture log;
    for (const auto& c : cases) {
        EXPECT_EQ(Device::OpenUrl(c.url), c.opens) << c.url;
    }
    // Three rows are marked as opening, so a count of 3 means refused addresses leave no record.
    EXPECT_EQ(device.openedUrls().size(), 3u);
    EXPECT_TRUE(log.Contains("Refused to open", LogLevel::Warning));
}

TEST(Device, VibrationIsRecordedAndQuitListenersRunOnce) {
    int quits = 0;
    {
        // The inner scope destroys the world before the final check, so the total also covers
        // anything its teardown triggers. The counter sits outside because the listeners hold it
        // by reference.
        World world;
        Device::Vibrate(500);
        EXPECT_EQ(world.Service<Device>().vibrations(), std::vector<int>{500});
        EXPECT_FALSE(Device::ApplicationIdentifier().empty());
        int id = Device::AddQuitListener([&] { ++quits; });
        Device::AddQuitListener([&] { quits += 10; });
        // The different increments tell failures apart: 11 would mean the removed listener still
        // ran, 20 that the second Quit notified again.
        Device::RemoveQuitListener(id);
        world.Quit();
        world.Quit();
    }
    EXPECT_EQ(quits, 10);
}

// A session vibrates on every hit: the record keeps the latest ones, oldest
// first, and drops from the front once full.
TEST(Device, VibrationRecordKeepsTheLatestInOrder) {
    World world;
    const int kept = int(Device::kKeptVibrations);
    std::vector<int> expected;
    // Three calls more than the record holds push out 1, 2 and 3, leaving 4 up to kept + 3. The
    // later 1000 then pushes out 4.
    for (int i = 1; i <= kept + 3; ++i) {
        Device::Vibrate(i);
        if (i > 3) expected.push_back(i);
    }
    EXPECT_EQ(world.Service<Device>().vibrations(), expected);
    Device::Vibrate(1000);
    expected.erase(expected.begin());
    expected.push_back(1000);
    EXPECT_EQ(world.Service<Device>().vibrations(), expected);
}

// The settings name the package; without a usable setting the identifier is
// the one the app's identity gives, never one the engine would make up.
TEST(Device, TheIdentifierIsTheSettingElseTheIdentitysFallback) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("chroma-device-" + std::to_string(::getpid()));
    fs::create_directories(dir / "settings");
    struct Case {
        const char* what;
        const char* settings;  // nullptr: no settings file
        bool withIdentity;
        const char* expected;
    };
    const Case cases[] = {
        {"the setting", R"({"identifier": "org.example.beta"})", true, "org.example.beta"},
        {"an empty setting", R"({"identifier": ""})", true, "org.example.testbench"},
        {"a setting that is no identifier", R"({"identifier": "a b"})", true,
         "org.example.testbench"},
        {"no settings file", nullptr, true, "org.example.testbench"},
        {"no settings and no identity", nullptr, false, ""},
    };
    Resources::SetDataDirectory(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the rows with no settings file would read the one left by the row before.
        // Removing a file that isn't there is not an error.
        fs::remove(dir / "settings" / "app.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the world is built.
        if (c.settings) std::ofstream(dir / "settings" / "app.json") << c.settings;
        WorldOptions options;
        if (c.withIdentity) options.identity = test_support::TestIdentity();
        World world(options);
        LogCapture log;
        EXPECT_EQ(Device::ApplicationIdentifier(), c.expected);
    }
    // The data directory is set statically and outlives each world, so it is reset for later
    // tests. The loop uses EXPECT, which carries on after a mismatch and still reaches this
    // cleanup.
    Resources::SetDataDirectory({});
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
