// Light: the scene's directional light (the sun over the road).
//
// It shines along its transform's forward(). The render list takes the first
// enabled light on an active object; the look has one sun and the ambient from
// the sky (render_settings.h), which keeps the GL ES 2.0 shaders to one light.
#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional };

class Light final : public Component {
  public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // The way the light travels (unit length).
    Vec3 direction() const { return transform().forward(); }

  private:
    bool enabled_ = true;
};

}  // namespace engine
