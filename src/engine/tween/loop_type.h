// What a looping tween does at the end of each loop.
#pragma once

namespace engine {

enum class LoopType {
    Restart,      // jump back to the start value and play again
    Yoyo,         // play forth, then back (each leg counts as one loop)
    Incremental,  // start the next loop where this one ended: the change adds up
};

}  // namespace engine
