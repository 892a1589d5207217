// Touch: one finger on the screen, as it stands in the current frame.
#pragma once

#include "engine/math/vec.h"

namespace engine {

enum class TouchPhase {
    Began,       // went down since the previous frame (delta is zero)
    Moved,       // is down and moved since the previous frame
    Stationary,  // is down and did not move (delta is zero)
    Ended,       // was lifted since the previous frame
    Canceled,    // the system took it away (an incoming call, a system gesture): not a tap
};

// Positions are screen pixels with the origin at the bottom-left corner, y up.
struct Touch {
    // Stable from Began to Ended. The mouse, when it acts as a touch, is finger 0.
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Canceled;
    Vec2 position{0.f};
    // Movement since the previous frame.
    Vec2 deltaPosition{0.f};
};

inline const char* ToString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

}  // namespace engine
