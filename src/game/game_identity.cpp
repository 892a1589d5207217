/*
 * Keeps one identity record in a function-local static and hands every caller a reference to it,
 * never a copy.
 */
#include "game/game_identity.h"

namespace chroma {

const engine::AppIdentity& GameIdentity() {
    static const engine::AppIdentity identity{
        .title = "Chroma Roll",
        .saveFolderName = "chromaroll",
        // "CROL" in ASCII.
        .sqliteApplicationId = 0x43524F4C,
        .fallbackPackageId = "com.chromaroll.game",
        .browserSaveFormat = "chromaroll-save 1",
    };
    return identity;
}

}  // namespace chroma
