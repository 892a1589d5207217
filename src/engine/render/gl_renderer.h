// GlRenderer: draws a world — its scene through the main camera, then its
// UI — with GL ES 2.0 (GLSL ES 1.00, so the same code serves desktop GL ES 3,
// WebGL 1 and WebGL 2).
//
//     engine::GlRenderer renderer(glfwGetProcAddress);   // with a context current
//     renderer.Draw(world, framebufferWidth, framebufferHeight);
//
// Each Draw collects the world's render list (culling behind the camera and
// past the fog, level of detail by distance; render_list.h) and UI draw list
// (draw_list.h), and draws into the framebuffer bound at the time (a window's,
// or a GlRenderTarget's): sky, meshes grouped by mesh and look (instanced
// where the context can, else batched through uniform arrays), trails and
// particles, then the UI. The UI is laid out for the screen size of the
// world's Input service (or each canvas's own): keep it equal to the drawing
// size, as the window does; a mismatch is warned about once.
//
// Lifetime: made and destroyed with its GL context current; it owns every GL
// object it makes (programs, buffers, the UI atlas texture). One renderer can
// draw any number of worlds, one after another.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_api.h"
#include "engine/render/gl_frame_stats.h"
#include "engine/render/render_list.h"

namespace engine {

class World;

struct GlRendererOptions {
    // The UI font file; empty: the build's data/fonts, else the system's DejaVu.
    std::string fontPath;
    // Off: batch through uniform arrays even where instancing exists (tests
    // of the fallback, old drivers that get instancing wrong).
    bool instancing = true;
    // Level-of-detail distances (the aspect is set from each Draw's size).
    RenderOptions scene;
};

class GlRenderer {
  public:
    // Throws engine::Error when a shader does not build (a broken context).
    explicit GlRenderer(GlProcLoader loader, GlRendererOptions options = {});
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the world's scene and UI into the bound framebuffer of
    // width x height pixels. Sizes below 1 pixel draw nothing.
    void Draw(World& world, int width, int height);
    // The parts on their own (a frame is DrawScene then DrawUi); stats() then
    // counts that part.
    void DrawScene(World& world, int width, int height);
    void DrawUi(World& world, int width, int height);

    // What the last Draw did.
    const GlFrameStats& stats() const;
    // Per-object data goes by instanced attributes (else uniform-array batches).
    bool instancing() const;
    bool hasFont() const;
    // GL_VERSION and GL_RENDERER of the context.
    const std::string& glVersion() const;
    const std::string& glRenderer() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
