// RectMask: clips everything below its object to its rectangle, for taps (here)
// and for drawing (the renderer reads the clip rect of each draw item). A
// ScrollView's viewport clips the same way without one.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class RectMask final : public Behaviour {};

}  // namespace engine
