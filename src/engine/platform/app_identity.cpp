/*
 * Tests the SQLite id first and the browser format second, returning at the first one unset, so
 * with both missing the message names only the SQLite id.
 */
#include "engine/platform/app_identity.h"

namespace engine {

std::string AppIdentity::SaveMarkerFault() const {
    if (sqliteApplicationId == 0)
        return "the app's identity has no save marker (AppIdentity::sqliteApplicationId is 0, "
               "which every unmarked database reads): fill in the app's identity "
               "(WorldOptions::identity)";
    if (browserSaveFormat.empty())
        return "the app's identity has no browser save format (AppIdentity::browserSaveFormat "
               "is empty): fill in the app's identity (WorldOptions::identity)";
    return {};
}

}  // namespace engine
