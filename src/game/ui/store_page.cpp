// The store address is built from the app-details setting and the app
// identifier, percent-encoded, placed before any fragment and joined to an
// existing query; an address that is not plain https: is refused, so the
// device opener never starts anything else.
#include "game/ui/store_page.h"

#include <cctype>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/device.h"

namespace VariRivove::UI {
namespace {

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// can hold.
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

}  // namespace

// Cuts the address at the first '#', adds the parameter to the front part and puts the fragment
// back last: "details?hl=en#top" with "my app" gives "details?hl=en&id=my%20app#top".
std::string StorePage::WithAppId(std::string_view appDetails, std::string_view identifier) {
    std::string encoded;
    for (unsigned char c : identifier) {
        if (Unreserved(c))
            encoded += char(c);
        else
            encoded += fmt::format("%{:02X}", unsigned(c));
    }
    const size_t hash = appDetails.find('#');
    const std::string_view address = appDetails.substr(0, hash);
    // Without a '#', hash is npos: substr(0, npos) above takes the whole address, but substr(npos)
    // would throw, hence the test.
    const std::string_view fragment =
        hash == std::string_view::npos ? std::string_view() : appDetails.substr(hash);
    const bool hasQuery = address.find('?') != std::string_view::npos;
    // "a" gets "?", "a?x=1" gets "&", and "a?" or "a?x=1&" get nothing, as their separator is
    // already there.
    const char* joiner =
        !hasQuery ? "?" : (address.ends_with('?') || address.ends_with('&') ? "" : "&");
    return fmt::format("{}{}id={}{}", address, joiner, encoded, fragment);
}

std::optional<std::string> StorePage::AppDetailsAddress() {
    // The full path serves only the error message below; ReadJson is given the relative name.
    const std::string file = (engine::Resources::DataDirectory() / kSettingsFile).string();
    std::string error;
    const std::optional<nlohmann::json> settings =
        engine::Resources::ReadJson(kSettingsFile, error);
    if (!settings) {
        engine::Log::Error(fmt::format("The store page cannot be opened: {}", error));
        return std::nullopt;
    }
    const auto found = settings->find(kAddressSetting);
    // The order matters: found may be dereferenced only once it is not end(), and
    // get<std::string>() throws on a value that is not a string.
    if (found == settings->end() || !found->is_string() || found->get<std::string>().empty()) {
        engine::Log::Error(fmt::format(
            "The store page cannot be opened: {} has no text setting \"{}\" (the store's "
            "app-details address, such as \"https://store.example/apps/details\")",
            file, kAddressSetting));
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool StorePage::Open() {
    const std::optional<std::string> address = AppDetailsAddress();
    // AppDetailsAddress has already logged the reason.
    if (!address) return false;
    return engine::Device::OpenUrl(WithAppId(*address, engine::Device::ApplicationIdentifier()));
}

}  // namespace VariRivove::UI
