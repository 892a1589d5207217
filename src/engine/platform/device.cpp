// The device services. The package identifier is read once per world from
// the app settings and checked as reverse-domain parts (it ends up in store
// addresses); a missing or broken setting falls back to the identity the app
// handed the world. Web addresses are checked as plain https: text before
// anything sees them, then go to xdg-open as one argument (posix_spawnp, no
// shell) or, in a page, to a new tab.
#include "engine/platform/device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/json_read.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/browser.h"
#endif

extern char** environ;

namespace engine {

namespace {

constexpr const char* kSettingsFile = "settings/app.json";
constexpr size_t kMaxIdentifier = 155;

// Reverse-domain parts of letters, digits, '_' and '-', joined by dots: the
// identifier goes into store addresses and file names.
bool IsIdentifier(std::string_view id) {
    if (id.empty() || id.size() > kMaxIdentifier || id.front() == '.' || id.back() == '.')
        return false;
    if (id.find("..") != std::string_view::npos) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
}

}  // namespace

// The settings file is read once per world; a broken one is reported once and
// the app identity's fallback is used.
std::string Device::ReadIdentifier(const std::string& fallback) {
    std::string error;
    std::optional<nlohmann::json> json = Resources::ReadJson(kSettingsFile, error);
    std::string id;
    if (json) {
        const std::string where = (Resources::DataDirectory() / kSettingsFile).string();
        std::string url;
        if (!JsonRead::Object(*json, "", {"identifier", "storeAppDetailsUrl"}, error) ||
            !JsonRead::String(*json, "identifier", "", false, id, error, kMaxIdentifier) ||
            !JsonRead::String(*json, "storeAppDetailsUrl", "", false, url, error, 2048)) {
            error = where + ": " + error;
        } else if (!id.empty() && !IsIdentifier(id)) {
            error = where + ": identifier: \"" + id +
                    "\" is not an identifier (parts of letters, digits, '_' or '-' joined by dots)";
        } else {
            return id.empty() ? fallback : id;
        }
    }
    Resources::ReportFault("App settings: " + error + " (the app's own identifier is used)");
    return fallback;
}

Device::Device(World& world) : WorldService(world), launchBrowser_(!world.options().headless) {
    identifier_ = ReadIdentifier(world.options().identity.fallbackPackageId);
    vibrations_.reserve(kKeptVibrations);
}

void Device::Vibrate(int milliseconds) {
    auto& self = Here();
    // Dropping the oldest shifts a few ints in place; the storage stays as reserved.
    if (self.vibrations_.size() >= kKeptVibrations)
        self.vibrations_.erase(self.vibrations_.begin());
    self.vibrations_.push_back(milliseconds);
    Log::Info("Vibrate " + std::to_string(milliseconds) + " ms");
#if defined(__EMSCRIPTEN__)
    if (self.launchBrowser_) browser::Vibrate(milliseconds);
#endif
}

bool Device::IsSafeHttpsUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2048) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    std::string_view rest = url.substr(scheme.size());
    size_t hostEnd = rest.find_first_of("/?#");
    std::string_view host = rest.substr(0, hostEnd);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':'))
            return false;
    for (char c : rest) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`' || c == '<' ||
            c == '>')
            return false;
    }
    return true;
}

bool Device::OpenUrl(std::string_view url) {
    if (!IsSafeHttpsUrl(url)) {
        Log::Warning("Refused to open '" + std::string(url) +
                     "': only plain https: addresses are opened");
        return false;
    }
    auto& self = Here();
    self.openedUrls_.emplace_back(url);
    if (!self.launchBrowser_) return true;
    std::string arg(url);
#if defined(__EMSCRIPTEN__)
    // In a page the address opens in a new tab, as an address (never as script).
    if (browser::OpenInNewTab(arg)) return true;
    Log::Warning("The browser did not open a tab for " + arg);
    return false;
#else
    // The address is one argument of xdg-open; no shell sees it.
    char prog[] = "xdg-open";
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("Could not start a browser for " + arg);
        return false;
    }
    return true;
#endif
}

std::string Device::ApplicationIdentifier() {
    return Here().identifier_;
}

int Device::AddQuitListener(std::function<void()> listener) {
    auto& self = Here();
    int id = self.nextListener_++;
    self.quitListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Device::RemoveQuitListener(int id) {
    std::erase_if(Here().quitListeners_, [id](auto& p) { return p.first == id; });
}

void Device::Quit() {
    auto listeners = quitListeners_;
    for (auto& [id, f] : listeners)
        if (f) f();
}

}  // namespace engine
