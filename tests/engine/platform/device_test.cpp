#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
