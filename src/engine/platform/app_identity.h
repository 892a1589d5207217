// AppIdentity: who the app is, as far as the engine must know. The engine is
// a general runtime and carries no app's name; the app fills one of these in
// and hands it over at start (WorldOptions::identity for the world, its store
// and its device; WindowOptions::title for the window).
//
// Every field is part of what the app has already shipped: the save folder and
// the two save markers are how a later version finds and recognises the saves
// an earlier one wrote, so an app keeps them for good once chosen.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AppIdentity {
    // The window's title.
    std::string title;
    // The saved data's folder under the user's data home: one plain name, no
    // separators (Store::DefaultDirectory).
    std::string saveFolderName;
    // Marks a desktop save (SQLite's PRAGMA application_id) as this app's, so
    // that some other database opened by mistake is kept aside, never written
    // into. Zero is what every unmarked database reads, so it is not a marker.
    int32_t sqliteApplicationId = 0;
    // The package identifier when the app settings give none.
    std::string fallbackPackageId;
    // The first item of a browser save: whose save it is and its layout
    // version; any other text there is a save to keep aside.
    std::string browserSaveFormat;

    // What a store needs before it may open a save file: empty when the two
    // markers are set, else a sentence naming the missing one.
    std::string SaveMarkerFault() const;
};

}  // namespace engine
