#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace engine {
namespace {

TEST(Device, OnlyPlainHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opens;
    };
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
    LogCapture log;
    for (const auto& c : cases) {
        EXPECT_EQ(Device::OpenUrl(c.url), c.opens) << c.url;
    }
    EXPECT_EQ(device.openedUrls().size(), 3u);
    EXPECT_TRUE(log.Contains("Refused to open", LogLevel::Warning));
}

TEST(Device, VibrationIsRecordedAndQuitListenersRunOnce) {
    int quits = 0;
    {
        World world;
        Device::Vibrate(500);
        EXPECT_EQ(world.Service<Device>().vibrations(), std::vector<int>{500});
        EXPECT_FALSE(Device::ApplicationIdentifier().empty());
        int id = Device::AddQuitListener([&] { ++quits; });
        Device::AddQuitListener([&] { quits += 10; });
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

}  // namespace
}  // namespace engine
