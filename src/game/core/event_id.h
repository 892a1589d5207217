// The events that travel over a scene's event bus. The values are part of the
// game's vocabulary (logs and tools print them), so they never change.
#pragma once

#include <cstdint>

namespace Observer {

enum class EventID : int32_t {
    None = 0,
    OnStartGame = 1,
    DisableStartUI = 2,
    WinGame = 3,
    LoseGame = 4,
    CountDown = 5,
    UpdateCoin = 6,
    SetPosCheckPoint = 7,
    ContinueCheckPoint = 8,
    TextMiss = 9,
    CamShaking = 10,
    ResetPosAfterRevive = 11,
};

}  // namespace Observer
