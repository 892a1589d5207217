// StorePage: the game's page in the app store, where the rate popup sends the
// player.
//
// The page is the store's app-details address (the setting
// "storeAppDetailsUrl" of data/settings/app.json) with the query parameter
// `id` set to the application's package identifier. It is opened through the
// device's opener, which takes nothing but plain https: addresses.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VariRivove::UI {

class StorePage {
  public:
    StorePage() = delete;

    static constexpr const char* kSettingsFile = "settings/app.json";
    static constexpr const char* kAddressSetting = "storeAppDetailsUrl";

    // `appDetails` with `id=<identifier>` added to its query (after '?', or
    // after '&' when it has a query already, before any '#fragment'); the
    // identifier is percent-encoded.
    static std::string WithAppId(std::string_view appDetails, std::string_view identifier);
    // The store's app-details address from the settings; nullopt, with an
    // error naming the file and the setting, when it is missing or empty.
    static std::optional<std::string> AppDetailsAddress();
    // Opens this game's page. False, with the reason logged, when the address
    // is missing or the device refused it.
    static bool Open();
};

}  // namespace VariRivove::UI
