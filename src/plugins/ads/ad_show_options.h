// What the placement ad network reports about a show, and how it is asked to.
#pragma once

#include <functional>

namespace plugins {

enum class AdShowResult {
    Failed,    // nothing was played
    Skipped,   // closed before the end
    Finished,  // watched to the end
};

struct AdShowOptions {
    // Raised once per show, on the network's worker thread.
    std::function<void(AdShowResult)> resultCallback;
};

}  // namespace plugins
