// The game's identity as the engine needs it: its window title, where its
// saves live and the markers that tell its saves from anything else. The app
// hands it to the world (and the window) at start; game tests use it for
// worlds that save to a file, so they open the same saves the game does.
//
// These values have shipped: every existing save was written under them, so
// they never change.
#pragma once

#include "engine/platform/app_identity.h"

namespace chroma {

const engine::AppIdentity& GameIdentity();

}  // namespace chroma
