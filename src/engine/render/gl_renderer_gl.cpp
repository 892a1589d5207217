// Needs: a current GL ES 2 (or later) context, the render and UI models.
// Owns the passes and the frame's lists (kept between frames, so a running
// game allocates nothing here once warm).
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/gl_caps.h"
#include "engine/render/gl_effect_pass.h"
#include "engine/render/gl_quad_indices.h"
#include "engine/render/gl_scene_pass.h"
#include "engine/render/gl_ui_pass.h"
#include "engine/ui/draw_list.h"

namespace engine {

struct GlRenderer::Impl {
    // Members are initialised in the order they are declared, and the order matters: caps and ui
    // read options after o has been moved into it, scene keeps a reference to caps, and effects
    // and ui are handed quads. Moving a declaration could pass on something not yet constructed.
    Impl(GlProcLoader loader, GlRendererOptions o)
        : options(std::move(o)),
          caps(GlCaps::Query(loader, options.instancing)),
          scene(caps, options.instancing),
          effects(quads),
          ui(quads, options.fontPath) {}

    GlRendererOptions options;
    GlCaps caps;
    GlQuadIndices quads;
    GlScenePass scene;
    GlEffectPass effects;
    GlUiPass ui;
    RenderList list;
    std::vector<UiDrawItem> uiItems;
    GlFrameStats stats;
    // Counts scene draws; UI draws leave it alone. The first scene is frame 1, so it never equals
    // the -1 that marks a mesh program whose frame uniforms are unset.
    int64_t frame = 0;
    bool warnedScreenSize = false;

    void Scene(World& world, int width, int height);
    void Ui(World& world, int width, int height);
};

GlRenderer::GlRenderer(GlProcLoader loader, GlRendererOptions options)
    : impl_(std::make_unique<Impl>(loader, std::move(options))) {}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Draw(World& world, int width, int height) {
    // Reset before the size test, so a draw skipped for its size reports zeros and not the
    // previous frame's counts.
    impl_->stats = {};
    if (width < 1 || height < 1) return;
    impl_->Scene(world, width, height);
    impl_->Ui(world, width, height);
}

void GlRenderer::DrawScene(World& world, int width, int height) {
    impl_->stats = {};
    if (width >= 1 && height >= 1) impl_->Scene(world, width, height);
}

void GlRenderer::DrawUi(World& world, int width, int height) {
    impl_->stats = {};
    if (width >= 1 && height >= 1) impl_->Ui(world, width, height);
}

void GlRenderer::Impl::Scene(World& world, int width, int height) {
    Impl& m = *this;
    ++m.frame;
    // On each 300th scene, about every five seconds at 60 frames a second, the mesh cache gets a
    // chance to evict, before this frame asks it for meshes.
    if (m.frame % 300 == 0) m.scene.meshes().Evict(m.frame);
    // A copy, so the aspect of this draw does not stick in the renderer's own options.
    RenderOptions options = m.options.scene;
    options.aspect = float(width) / float(height);
    CollectRenderables(world, m.list, options);
    m.stats.scene = m.list.stats;
    int columnX = 0, columnWidth = width;
    if (m.list.camera) {
        const float aspect = m.list.camera->ColumnAspect(options.aspect);
        // With height 1080 and a column aspect of 0.5625, 607.5 rounds to 608, and in a 1920 wide
        // frame the column starts at (1920 - 608) / 2 = 656. The clamp keeps the column at least
        // one pixel wide and inside the frame; an odd remainder leaves the extra pixel on the
        // right.
        columnWidth = std::clamp(int(std::lround(float(height) * aspect)), 1, width);
        columnX = (width - columnWidth) / 2;
    }
    m.scene.Draw(m.list, width, height, columnX, columnWidth, m.frame, m.stats);
    m.effects.Draw(m.list, m.stats);
}

void GlRenderer::Impl::Ui(World& world, int width, int height) {
    Impl& m = *this;
    // Input's size is read through static calls that name no world, so the comparison is made just
    // when this world is the current one. The flag belongs to the renderer: after one warning,
    // other worlds it draws do not warn either.
    if (const Input* input = world.FindService<Input>();
        input && !m.warnedScreenSize && World::TryCurrent() == &world &&
        (Input::screenWidth() != width || Input::screenHeight() != height)) {
        m.warnedScreenSize = true;
        Log::Warning("GlRenderer: drawing " + std::to_string(width) + " x " +
                     std::to_string(height) + " but Input's screen is " +
                     std::to_string(Input::screenWidth()) + " x " +
                     std::to_string(Input::screenHeight()) +
                     ", so the UI is laid out for another size; call Input::SetScreenSize with the "
                     "drawing size");
    }
    CollectUi(world, m.uiItems);
    // Works on the collected items in place, so it has to sit between collecting and drawing.
    ApplyPressedLooks(m.uiItems);
    m.ui.Draw(m.uiItems, width, height, m.stats);
}

// The reference stays valid for the renderer's lifetime, but the next draw overwrites what it
// shows; copy it to compare frames.
const GlFrameStats& GlRenderer::stats() const {
    return impl_->stats;
}
bool GlRenderer::instancing() const {
    return impl_->scene.instancing();
}
bool GlRenderer::hasFont() const {
    return impl_->ui.atlas().hasFont();
}
const std::string& GlRenderer::glVersion() const {
    return impl_->caps.version;
}
const std::string& GlRenderer::glRenderer() const {
    return impl_->caps.renderer;
}

}  // namespace engine
