/*
 * Each static call reads or writes the clock of World::Current(), so it throws engine::Error when
 * no world is alive.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

float Time::DeltaTime() {
    return World::Current().time().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return World::Current().time().unscaledDeltaTime;
}
// Narrowed from double: past 131072 s, floats lie 1/64 s apart, about one 60 Hz frame.
float Time::TimeSinceStart() {
    return float(World::Current().time().time);
}
float Time::UnscaledTime() {
    return float(World::Current().time().unscaledTime);
}
float Time::TimeScale() {
    return World::Current().time().timeScale;
}
// A negative scale is stored as 0; deltaTime picks up the new scale at the next Step.
void Time::SetTimeScale(float scale) {
    World::Current().time().timeScale = scale < 0.f ? 0.f : scale;
}
float Time::FixedDeltaTime() {
    return World::Current().time().fixedDeltaTime;
}
int64_t Time::FrameCount() {
    return World::Current().time().frameCount;
}

}  // namespace engine
