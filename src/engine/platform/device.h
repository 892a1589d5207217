// Device services: vibration, opening a web address, the application's
// identifier and the quit notification.
//
// On the desktop, vibration is recorded and logged (there is no motor); the
// web build forwards it to the browser. Web addresses open in the user's
// browser without a shell, and only https: addresses are accepted, so no
// text from data or the network can turn into a command.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Device : public WorldService {
  public:
    explicit Device(World& world);

    static void Vibrate(int milliseconds);
    // Opens `url` in the browser. Returns false (and logs why) for anything
    // that is not a well-formed https: address.
    static bool OpenUrl(std::string_view url);
    // The package identifier, a setting (data/settings/app.json "identifier");
    // the world's AppIdentity::fallbackPackageId when the setting is absent or
    // broken (empty when the app gave none either).
    static std::string ApplicationIdentifier();
    // Called once when the application quits (window closed, tab hidden for
    // good, or World::Quit), before the key-value store's final save.
    static int AddQuitListener(std::function<void()> listener);
    static void RemoveQuitListener(int id);

    // How many of the latest vibrations are kept: a session vibrates on every
    // hit, so the record is bounded and never grows past its first reservation.
    static constexpr size_t kKeptVibrations = 64;

    // What happened, for tests and the headless app: the latest vibrations
    // (at most kKeptVibrations), oldest first.
    const std::vector<int>& vibrations() const { return vibrations_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // When false (tests, headless runs) addresses are recorded but no browser starts.
    void SetLaunchBrowser(bool launch) { launchBrowser_ = launch; }
    void SetApplicationIdentifier(std::string id) { identifier_ = std::move(id); }

    // Accepts https://host[:port][/path][?query][#fragment] with no spaces or
    // control characters.
    static bool IsSafeHttpsUrl(std::string_view url);

    void Quit() override;

  private:
    static std::string ReadIdentifier(const std::string& fallback);
    static Device& Here() { return World::Current().Service<Device>(); }

    std::vector<int> vibrations_;
    std::vector<std::string> openedUrls_;
    std::vector<std::pair<int, std::function<void()>>> quitListeners_;
    int nextListener_ = 1;
    bool launchBrowser_;
    std::string identifier_;
};

}  // namespace engine
