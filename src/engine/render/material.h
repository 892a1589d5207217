// Material: how a surface is drawn — a shader name and named properties.
//
// Plain data, shared through std::shared_ptr<Material>: a loaded material is
// shared by every renderer that uses it, and a renderer that wants its own
// look takes a copy (MeshRenderer::material(), see mesh_renderer.h).
//
// Shaders the renderer knows (data files may name only these):
//   "Lit"       opaque, lit by the directional light and the ambient, fogged;
//               optionally patterned ("_Pattern", see gl_scene_pass.h)
//   "Unlit"     the colour as is, fogged
//   "Sky"       the sky: "_BottomColor" at and below the horizon, blending to
//               "_TopColor" at the zenith, times "_Tint"
//   "Particle"  soft round sprites, alpha or additive (the particle system's blend)
//   "Trail"     a camera-facing ribbon, alpha blended
//   "Additive"  adds its colour to what is behind (glows, neon)
//
// Properties are looked up by their exact names ("_Color", "_Tint", ...): the
// tween library and the game bind to them by name. A material holds few of
// them, so they live in small flat lists searched in order.
//
// Render queue: lower queues draw first. Unless set, it is kQueueGeometry for
// an opaque material and kQueueTransparent for a transparent one; transparent
// queues draw back to front.
//
// The version() changes with every change of the material (properties,
// shader, flags, assignment), so that a renderer can skip re-uploading
// uniforms and the render list can cache its grouping key.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/color.h"

namespace engine {

struct MaterialColor {
    std::string name;
    Color value;
};
struct MaterialFloat {
    std::string name;
    float value = 0.f;
};

class Material {
  public:
    static constexpr const char* kResourceFolder = "materials";
    static constexpr const char* kMainColor = "_Color";
    static constexpr int kQueueBackground = 1000;
    static constexpr int kQueueGeometry = 2000;
    static constexpr int kQueueTransparent = 3000;
    static constexpr int kQueueAuto = -1;

    // The shader names above; data files naming another are refused.
    static bool IsKnownShader(std::string_view shader);

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    Material(const Material& other);
    Material& operator=(const Material& other);

    // A material with a main colour (the common case in code).
    static std::shared_ptr<Material> Create(std::string shader, Color color = Color::White());

    // Reads a data file's JSON:
    //   {"shader": "Lit", "colors": {"_Color": "#FF3B30", "_Tint": [1, 1, 1, 1]},
    //    "floats": {"_Glossiness": 0.3}, "transparent": false, "renderQueue": 2000}
    // Every key is optional ("shader" defaults to "Lit"). Colours are hex text
    // ("#RRGGBB" or "#RRGGBBAA") or arrays of 3 or 4 numbers (0..1). On a fault
    // returns null and sets `error` to the key and the fault; an unknown key
    // is a fault (a misspelt "colours" would otherwise be lost silently).
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, std::string& error);
    // What a broken material file gives instead: plain white, lit, so the
    // object it dresses is still seen.
    static std::shared_ptr<Material> Fallback();

    // For logs and debugging only; not part of the look.
    std::string name;

    const std::string& shader() const { return shader_; }
    void SetShader(std::string shader);
    bool transparent() const { return transparent_; }
    void SetTransparent(bool transparent);
    // The queue this material draws in (the explicit one, else from transparent()).
    int renderQueue() const;
    // kQueueAuto goes back to the queue that transparent() implies.
    void SetRenderQueue(int queue);

    // Colours. A missing property reads as `fallback` (white: a neutral tint);
    // setting one that is missing adds it.
    Color GetColor(std::string_view property, Color fallback = Color::White()) const;
    void SetColor(std::string_view property, Color value);
    bool HasColor(std::string_view property) const;
    // The main colour, "_Color".
    Color color() const { return GetColor(kMainColor); }
    void SetColor(Color value) { SetColor(kMainColor, value); }

    float GetFloat(std::string_view property, float fallback = 0.f) const;
    void SetFloat(std::string_view property, float value);
    bool HasFloat(std::string_view property) const;

    // Every property, in the order they were added (uniform upload).
    std::span<const MaterialColor> colors() const { return colors_; }
    std::span<const MaterialFloat> floats() const { return floats_; }

    // A copy of its own, named "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;

    // The blend of two materials at t (clamped to 0..1): every colour and
    // float that either has, blended where both have it and taken as is
    // where one has it. Shader, flags and name come from `a`.
    static Material Lerp(const Material& a, const Material& b, float t);
    // The same blend written into this material's properties (keeping its own
    // shader, flags and any property neither a nor b has). Safe when this is
    // a or b; makes no allocation once this holds the properties.
    void LerpProperties(const Material& a, const Material& b, float t);

    uint32_t version() const { return version_; }

    // A hash of everything that decides how the material draws except the
    // main colour, which the renderer sends per object. Two materials with the
    // same key and SameLookApartFromColor() can be drawn in one batch.
    uint64_t BatchKey() const;
    bool SameLookApartFromColor(const Material& other) const;

  private:
    static uint32_t NextVersion();
    void Touch() { version_ = NextVersion(); }

    std::string shader_ = "Lit";
    bool transparent_ = false;
    int renderQueue_ = kQueueAuto;
    std::vector<MaterialColor> colors_;
    std::vector<MaterialFloat> floats_;
    uint32_t version_ = NextVersion();
    mutable uint64_t batchKey_ = 0;
    mutable uint32_t batchKeyVersion_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
