// The render list: everything one frame draws, flattened for the renderer.
//
// CollectRenderables walks the world once (depth first, the kept-across-scenes
// objects first) and gathers every enabled MeshRenderer, ParticleSystem and
// TrailRenderer on an active object, the main camera, the first enabled
// light, and the sky, ambient and fog of the render settings. Renderers are
// culled against the main camera (behind it, beyond the far plane or the fog
// end, outside the view) and given a level of detail by distance.
//
// Draw order and batching. `groups` are in draw order: render queue first,
// then, for opaque queues, by mesh and material look (so state changes are
// few), and for transparent queues (material transparent, or queue >= 2500)
// strictly back to front. A group is a run of items that share one mesh and
// one look apart from the main colour: the renderer binds the mesh and the
// material once and draws the group's items with their own world matrix and
// colour (instanced where the GL extension exists, else one draw each with
// two uniform changes). 300 balls in three colours with one skin are one group
// per level of detail in use.
//
// A renderer with several materials gives one item per material slot, each
// drawing the whole mesh.
//
// Lifetime: the pointers in a list stay valid until the world next changes
// (an object or component destroyed, a material replaced); collect again
// every frame. Collecting into the same list reuses its storage: no
// allocation once it has grown to the scene.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/particle_modules.h"
#include "engine/render/trail_renderer.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
struct Particle;
class World;

struct RenderOptions {
    // Width / height of the screen, for the side planes of the view; 0 culls
    // only behind and far.
    float aspect = 1080.f / 1920.f;
    // Where level of detail 1, 2... begin, for an object of radius 1 (scaled
    // by each object's bounding radius and its renderer's lodBias). A ball of
    // diameter 1 goes coarser at 20 and 50 units.
    std::array<float, 2> lodDistances{40.f, 100.f};
};

struct RenderItem {
    Mat4 world{1.f};
    // The material's main colour ("_Color"): the per-object part of the look.
    Color color = Color::White();
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;  // the level of detail to draw
    const Material* material = nullptr;
    // From the camera to the centre of the bounds.
    float distance = 0.f;
    int lod = 0;
    int materialSlot = 0;
    int queue = 0;
    bool transparent = false;
    uint64_t batchKey = 0;
};

struct RenderGroup {
    const Mesh* mesh = nullptr;
    // The look shared by the group (its first item's material); the items'
    // own colours replace its main colour.
    const Material* material = nullptr;
    int queue = 0;
    bool transparent = false;
    uint32_t first = 0;  // into RenderList::items
    uint32_t count = 0;
};

struct ParticleBatch {
    const ParticleSystem* system = nullptr;
    const Material* material = nullptr;  // null: the default particle look
    ParticleBlend blend = ParticleBlend::Additive;
    // Particle positions are in the system's simulation space.
    Mat4 simulationToWorld{1.f};
    std::span<const Particle> particles;
};

struct TrailBatch {
    const TrailRenderer* trail = nullptr;
    const Material* material = nullptr;  // null: the default trail look
    uint32_t first = 0;                  // into RenderList::trailVertices
    uint32_t count = 0;
};

struct RenderStats {
    int renderers = 0;  // enabled, on active objects, with mesh and material
    int visible = 0;
    int culled = 0;
    int culledBehind = 0;
    int culledFar = 0;
    int culledOutside = 0;
    int incomplete = 0;  // enabled renderers without a mesh or a material
    int items = 0;
    int groups = 0;
    // Groups + particle systems + trails + the sky, when instancing is there.
    int drawCalls = 0;
    int triangles = 0;
    int particleSystems = 0;
    int particles = 0;
    int trails = 0;
};

struct RenderList {
    Camera* camera = nullptr;
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Mat4 viewProjection{1.f};
    Vec3 cameraPosition{0.f};

    // Clear to the sky when `skybox` is set, else to clearColor.
    const Material* skybox = nullptr;
    Color clearColor = Color::Black();

    Color ambient = Color::Black();
    bool fog = false;
    Color fogColor = Color::Black();
    float fogStart = 0.f;
    float fogEnd = 0.f;

    const Light* light = nullptr;
    Vec3 lightDirection{0.f, -1.f, 0.f};  // the way the light travels
    Color lightColor = Color::Black();    // colour x intensity

    std::vector<RenderItem> items;
    std::vector<RenderGroup> groups;
    std::vector<ParticleBatch> particleBatches;
    std::vector<TrailBatch> trailBatches;
    std::vector<TrailVertex> trailVertices;
    RenderStats stats;

    // Keeps the storage.
    void Clear();

    // Scratch of the walk, kept to avoid allocation.
    std::vector<MeshRenderer*> scratchRenderers;
    std::vector<ParticleSystem*> scratchParticles;
    std::vector<TrailRenderer*> scratchTrails;
    std::vector<Camera*> scratchCameras;
    struct SortKey {
        uint64_t order;  // queue, sorted-queue flag, mesh id
        uint64_t batchKey;
        float distance;
        uint32_t index;
    };
    std::vector<SortKey> scratchKeys;
    std::vector<RenderItem> scratchItems;
};

void CollectRenderables(World& world, RenderList& out, const RenderOptions& options = {});
RenderList CollectRenderables(World& world, const RenderOptions& options = {});

}  // namespace engine
