// RenderSettings: the world's sky, ambient light and fog
// (world.Service<RenderSettings>(), or RenderSettings::Current()).
//
// The sky is a material with the "Sky" shader and the colours "_Tint",
// "_TopColor" and "_BottomColor" (a missing one reads white). The game tints
// it and blends it between two sky materials; the light of the scene follows:
//   ambient  = (top + bottom) / 2 x tint x ambientIntensity
//   horizon  = bottom x tint (the sky paints its bottom colour at the horizon)
// Both are recomputed by DynamicGIUpdate(): at the end of every frame (after
// the tweens have moved the tint) unless updateEveryFrame is off, and
// whenever the game asks for it. Overrides replace the derived values.
//
// Fog is linear in the distance from the camera d (not the depth along the
// view):  visibility = clamp((fogEndDistance - d) / (fogEndDistance -
// fogStartDistance), 0, 1), colour = mix(fogColor(), surface, visibility).
// With fog on, the render list culls what lies wholly beyond fogEndDistance.
//
// Marks: shapes keyed by name that renderers asking for a key draw with them
// (MeshRenderer::markKey / markByTag), in the renderer's markPlacement. With
// showMarks off, or no mark of a renderer's key, nothing extra is drawn. A
// renderer's key is compared with the few marks in order, so keep them few.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world_service.h"
#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class RenderSettings final : public WorldService {
  public:
    // After the tweens (order 0), so that a tint tween's new value is in this
    // frame's ambient.
    static constexpr int kOrder = 1000;
    static constexpr const char* kTint = "_Tint";
    static constexpr const char* kTopColor = "_TopColor";
    static constexpr const char* kBottomColor = "_BottomColor";
    // The ambient without a sky, and the fog colour without a sky.
    static constexpr Color kNoSkyAmbient{0.2f, 0.2f, 0.2f, 1.f};

    explicit RenderSettings(World& world);
    static RenderSettings& Current();

    // Starts as a plain blue sky of its own; the scene sets the designer's.
    MaterialPtr skybox;

    float ambientIntensity = 1.f;
    std::optional<Color> ambientOverride;
    bool updateEveryFrame = true;

    bool fog = false;
    float fogStartDistance = 0.f;
    float fogEndDistance = 300.f;
    std::optional<Color> fogColorOverride;

    struct Mark {
        std::string key;
        MeshPtr mesh;
        MaterialPtr material;
    };
    std::vector<Mark> marks;
    bool showMarks = true;
    // The mark of `key`, or null (also with showMarks off).
    const Mark* FindMark(std::string_view key) const;

    // As of the last DynamicGIUpdate().
    Color ambientLight() const { return ambient_; }
    Color fogColor() const { return fogColor_; }
    // The sky's horizon colour (bottom x tint), computed now.
    Color SkyHorizonColor() const;

    // Recomputes the ambient light and the fog colour from the sky now.
    void DynamicGIUpdate();

    int Order() const override { return kOrder; }
    void LateFrame() override;

  private:
    Color ambient_ = kNoSkyAmbient;
    Color fogColor_ = kNoSkyAmbient;
};

}  // namespace engine
