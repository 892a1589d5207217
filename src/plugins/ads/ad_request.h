// AdRequest: what the first ad network is asked with when an ad is loaded.
// The game builds it with no options (no keywords, no targeting); it exists so
// that a load reads the way the network's API reads.
#pragma once

namespace plugins {

struct AdRequest {};

}  // namespace plugins
