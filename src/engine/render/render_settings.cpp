// Needs: the world's frame (LateFrame, after the tweens). The derived ambient
// and horizon colours are kept opaque; marks are a short list looked up by
// key.
#include "engine/render/render_settings.h"

#include "engine/core/world.h"

namespace engine {
namespace {
// Forces alpha to 1, so that neither a sky colour's alpha nor the arithmetic on it reaches the
// ambient or horizon colour.
Color Opaque(Color c) {
    return WithAlpha(c, 1.f);
}
}  // namespace

RenderSettings::RenderSettings(World& world) : WorldService(world) {
    skybox = std::make_shared<Material>("Sky");
    skybox->name = "Default Sky";
    skybox->SetColor(kTint, Color::White());
    skybox->SetColor(kTopColor, Color{0.25f, 0.45f, 0.85f, 1.f});
    skybox->SetColor(kBottomColor, Color{0.75f, 0.85f, 0.95f, 1.f});
    skybox->SetRenderQueue(Material::kQueueBackground);
    // Replaces the grey member defaults before the first LateFrame: with this sky the ambient is
    // (0.5, 0.65, 0.9) and the fog (0.75, 0.85, 0.95).
    DynamicGIUpdate();
}

RenderSettings& RenderSettings::Current() {
    return World::Current().Service<RenderSettings>();
}

// A mark without mesh or material is passed over, and a later one with the same key can still
// match. The pointer leads into marks, so changing that list can leave it dangling.
const RenderSettings::Mark* RenderSettings::FindMark(std::string_view key) const {
    if (!showMarks || key.empty()) return nullptr;
    for (const Mark& m : marks)
        if (m.key == key && m.mesh && m.material) return &m;
    return nullptr;
}

Color RenderSettings::SkyHorizonColor() const {
    if (!skybox) return kNoSkyAmbient;
    return Opaque(skybox->GetColor(kBottomColor) * skybox->GetColor(kTint));
}

void RenderSettings::DynamicGIUpdate() {
    // The override replaces sky and tint but is still scaled by ambientIntensity.
    if (ambientOverride) {
        ambient_ = Opaque(*ambientOverride * ambientIntensity);
    } else if (skybox) {
        const Color average = (skybox->GetColor(kTopColor) + skybox->GetColor(kBottomColor)) * 0.5f;
        ambient_ = Opaque(average * skybox->GetColor(kTint) * ambientIntensity);
    } else {
        ambient_ = Opaque(kNoSkyAmbient * ambientIntensity);
    }
    // Unlike the ambient, an overriding fog colour is taken as it is, alpha included, and
    // ambientIntensity plays no part.
    fogColor_ = fogColorOverride ? *fogColorOverride : SkyHorizonColor();
}

void RenderSettings::LateFrame() {
    if (updateEveryFrame) DynamicGIUpdate();
}

}  // namespace engine
