// Needs: the world's scenes (walked directly, once), the render settings, and
// the render components, which are all final classes so that a typeid
// comparison finds them without a dynamic_cast per component.
//
// Steps: walk (gather) -> pick camera and light -> renderers: cull, LOD, one
// item per material slot -> sort items into draw order -> cut groups -> the
// particle and trail batches -> counters.
#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

// Queues from here on are drawn back to front.
constexpr int kFirstSortedQueue = 2500;

// Travels through the whole recursion of Walk. The finds go straight into the list's scratch
// vectors, so their storage is reused between collects, while the light is held here until the
// walk is over.
struct Gathered {
    RenderList& list;
    const Light* light = nullptr;
};

// Visits an object before its children, so the order of the scratch lists, and with it which
// camera or light counts as first, follows the hierarchy. A destroyed or inactive object ends the
// walk for its whole subtree.
void Walk(const SceneObject& o, Gathered& g) {
    if (o.IsDestroyed() || !o.activeInHierarchy()) return;
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        const Component& component = *c;
        // Taken through a reference, typeid gives the component's dynamic type. It matches that
        // exact class only, which is what makes the static_casts below valid; a class derived from
        // one of these would be passed over.
        const std::type_info& type = typeid(component);
        if (type == typeid(MeshRenderer)) {
            auto* r = static_cast<MeshRenderer*>(c.get());
            if (r->enabled()) g.list.scratchRenderers.push_back(r);
        } else if (type == typeid(ParticleSystem)) {
            auto* p = static_cast<ParticleSystem*>(c.get());
            if (p->isActiveAndEnabled()) g.list.scratchParticles.push_back(p);
        } else if (type == typeid(TrailRenderer)) {
            auto* t = static_cast<TrailRenderer*>(c.get());
            if (t->isActiveAndEnabled()) g.list.scratchTrails.push_back(t);
        } else if (type == typeid(Camera)) {
            auto* cam = static_cast<Camera*>(c.get());
            if (cam->enabled()) g.list.scratchCameras.push_back(cam);
        } else if (type == typeid(Light)) {
            auto* l = static_cast<const Light*>(c.get());
            if (l->enabled() && !g.light) g.light = l;
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), g);
}

// Length of the longest axis column of the matrix, so a bounding radius scaled by it still covers
// a mesh stretched unevenly. Squared lengths are compared and one root is taken: scales 1, 2 and 3
// give 1, 4 and 9, hence 3.
float MaxScale(const Mat4& m) {
    const float sx = glm::dot(Vec3(m[0]), Vec3(m[0]));
    const float sy = glm::dot(Vec3(m[1]), Vec3(m[1]));
    const float sz = glm::dot(Vec3(m[2]), Vec3(m[2]));
    return std::sqrt(std::max({sx, sy, sz}));
}

// Draw order: queue; opaque by mesh, look, then near to far (early depth
// rejection); sorted queues far to near, nothing else. Sorted as small keys,
// then the items are moved into that order once.
RenderList::SortKey KeyOf(const RenderItem& item, uint32_t index) {
    RenderList::SortKey k;
    // Clamped to 16 bits so that the shift by 48 loses nothing; a negative queue sorts as 0.
    const uint64_t queue = uint64_t(std::clamp(item.queue, 0, 0xFFFF));
    if (item.transparent) {
        // Bit 47 puts sorted items after the opaque ones of the same queue. With the mesh left out
        // here and batchKey at 0, all sorted items of a queue tie until distance decides.
        k.order = (queue << 48) | (uint64_t(1) << 47);
        k.batchKey = 0;
        // Negated so that the ascending sort puts the farthest first: distances 10 and 4 become
        // -10 and -4.
        k.distance = -item.distance;
    } else {
        // The mask keeps the mesh id to 47 bits, clear of the flag bit and the queue above it.
        k.order = (queue << 48) | (item.mesh->id() & ((uint64_t(1) << 47) - 1));
        k.batchKey = item.batchKey;
        k.distance = item.distance;
    }
    k.index = index;
    return k;
}

// The index settles the remaining ties. std::sort is not stable, so without it equal items could
// change places from frame to frame.
inline bool DrawsBefore(const RenderList::SortKey& a, const RenderList::SortKey& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.batchKey != b.batchKey) return a.batchKey < b.batchKey;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

// Appends to scratchKeys without emptying it, so it relies on RenderList::Clear having run and may
// be called only once per collect.
void SortItems(RenderList& out) {
    auto& keys = out.scratchKeys;
    for (uint32_t i = 0; i < out.items.size(); ++i) keys.push_back(KeyOf(out.items[i], i));
    std::sort(keys.begin(), keys.end(),
              [](const auto& a, const auto& b) { return DrawsBefore(a, b); });
    // After the swap the unsorted items sit in the scratch vector and are copied back in key
    // order; both vectors keep their capacity for the next frame.
    out.scratchItems.swap(out.items);
    out.items.clear();
    for (const auto& k : keys) out.items.push_back(out.scratchItems[k.index]);
}

// Two different material objects can still share a group when their looks match apart from the
// colour. An equal batchKey is not enough by itself: unless the material is the same object, the
// full comparison decides.
bool SameGroup(const RenderGroup& g, const RenderItem& item, const RenderItem& first) {
    return g.queue == item.queue && g.transparent == item.transparent && g.mesh == item.mesh &&
           first.batchKey == item.batchKey &&
           (g.material == item.material || g.material->SameLookApartFromColor(*item.material));
}

RenderItem ItemOf(const Mat4& world, const Mesh& mesh, const Material& m, const MeshRenderer& r,
                  float distance, int lod, int slot) {
    RenderItem item;
    item.world = world;
    item.color = m.color();
    item.renderer = &r;
    item.mesh = &mesh;
    item.material = &m;
    item.distance = distance;
    item.lod = lod;
    item.materialSlot = slot;
    item.queue = m.renderQueue();
    // The queue alone can make an item sorted: an opaque material in queue 2500 is drawn back to
    // front, in 2499 it is batched by mesh.
    item.transparent = m.transparent() || item.queue >= kFirstSortedQueue;
    item.batchKey = m.BatchKey();
    return item;
}

// Without a view (no camera) nothing is culled, every distance is 0 and the finest level, 0, is
// used.
void AddRenderer(MeshRenderer& r, const CullView* view, const RenderOptions& options,
                 const RenderSettings& settings, RenderList& out) {
    RenderStats& s = out.stats;
    const int slots = r.materialCount();
    bool complete = r.mesh != nullptr && slots > 0;
    // One empty material slot is enough to drop the whole renderer; the loop stops at the first
    // one found.
    for (int i = 0; complete && i < slots; ++i) complete = r.drawnMaterial(i) != nullptr;
    if (!complete) {
        ++s.incomplete;
        if (r.WarnIncompleteOnce())
            Log::Warning("MeshRenderer on '" + r.gameObject().name + "' has no " +
                             std::string(r.mesh ? "material" : "mesh") +
                             " and draws nothing; give it one (Mesh::Sphere(0), SetSharedMaterial) "
                             "or disable it",
                         &r);
        return;
    }
    // Counted only once complete, so renderers equals visible plus culled.
    ++s.renderers;

    const Mat4& world = r.transform().localToWorldMatrix();
    const Vec3 center = Vec3(world * Vec4(r.mesh->boundsCenter(), 1.f));
    const float radius = r.mesh->boundingRadius() * MaxScale(world);
    float distance = 0.f;
    int lod = 0;
    if (view) {
        const CullResult cull = view->Test(center, radius);
        if (cull != CullResult::Visible) {
            ++s.culled;
            // The conditional picks which counter to increment, so the three reasons add up to
            // culled.
            ++(cull == CullResult::Behind ? s.culledBehind
               : cull == CullResult::Far  ? s.culledFar
                                          : s.culledOutside);
            return;
        }
        distance = Distance(center, view->position);
        lod = PickLod(distance, radius, options.lodDistances, r.lodBias, r.mesh->lodCount());
    }
    ++s.visible;
    const Mesh& mesh = r.mesh->Lod(lod);
    for (int i = 0; i < slots; ++i)
        out.items.push_back(ItemOf(world, mesh, *r.drawnMaterial(i), r, distance, lod, i));
    // The mark is culled with its renderer: it lies on or just off its surface.
    const std::string_view key =
        !r.markKey.empty()
            ? std::string_view(r.markKey)
            : (r.markByTag ? std::string_view(r.gameObject().tag) : std::string_view());
    // The mark takes the slot number after the last real one: a renderer with two materials gives
    // slots 0 and 1, and its mark slot 2. An explicit markKey wins over the tag.
    if (const RenderSettings::Mark* mark = settings.FindMark(key))
        out.items.push_back(
            ItemOf(world * r.markPlacement, *mark->mesh, *mark->material, r, distance, 0, slots));
}

// Sorting has to come first, since a group is a run of neighbours and each item is compared with
// the latest group only. Meshes A, A, B with one look give the groups (first 0, count 2) and
// (first 2, count 1).
void CutGroups(RenderList& out) {
    SortItems(out);
    for (uint32_t i = 0; i < out.items.size(); ++i) {
        const RenderItem& item = out.items[i];
        if (out.groups.empty() ||
            !SameGroup(out.groups.back(), item, out.items[out.groups.back().first])) {
            out.groups.push_back({item.mesh, item.material, item.queue, item.transparent, i, 0});
        }
        // A new group starts at count 0, so this one increment serves both a fresh group and a
        // continued one.
        ++out.groups.back().count;
        out.stats.triangles += item.mesh->triangleCount();
    }
}

}  // namespace

// Camera, light and skybox are assigned only when found, so they must be reset here or last
// frame's pointers would survive. Ambient and fog are left alone because CollectRenderables
// overwrites them every time.
void RenderList::Clear() {
    camera = nullptr;
    view = projection = viewProjection = Mat4(1.f);
    cameraPosition = Vec3(0.f);
    skybox = nullptr;
    clearColor = Color::Black();
    light = nullptr;
    lightDirection = Vec3(0.f, -1.f, 0.f);
    lightColor = Color::Black();
    items.clear();
    groups.clear();
    particleBatches.clear();
    trailBatches.clear();
    trailVertices.clear();
    stats = {};
    scratchRenderers.clear();
    scratchParticles.clear();
    scratchTrails.clear();
    scratchCameras.clear();
    scratchKeys.clear();
    scratchItems.clear();
}

// The persistent scene is walked first, so its light, or its camera among equally tagged ones,
// wins over the active scene's.
void CollectRenderables(World& world, RenderList& out, const RenderOptions& options) {
    out.Clear();
    Gathered g{out};
    for (Scene* scene : {&world.persistentScene(), &world.activeScene()})
        for (size_t i = 0; i < scene->rootCount(); ++i) Walk(scene->root(i), g);

    // The main camera: the first tagged "MainCamera", else the first.
    for (Camera* c : out.scratchCameras)
        if (c->gameObject().CompareTag(Camera::kMainCameraTag)) {
            out.camera = c;
            break;
        }
    if (!out.camera && !out.scratchCameras.empty()) out.camera = out.scratchCameras.front();

    const RenderSettings& settings = world.Service<RenderSettings>();
    out.ambient = settings.ambientLight();
    out.fog = settings.fog;
    out.fogColor = settings.fogColor();
    out.fogStart = settings.fogStartDistance;
    out.fogEnd = settings.fogEndDistance;
    // With no light the values from Clear stand: black, pointing straight down.
    if (g.light) {
        out.light = g.light;
        out.lightDirection = g.light->direction();
        out.lightColor = WithAlpha(g.light->color * g.light->intensity, 1.f);
    }

    CullView view;
    if (out.camera) {
        const Camera& cam = *out.camera;
        // A camera that keeps a portrait column sees (and culls) by the column's shape.
        const float aspect = cam.ColumnAspect(options.aspect > 0.f ? options.aspect : 1.f);
        out.view = cam.ViewMatrix();
        out.projection = cam.ProjectionMatrix(aspect);
        out.viewProjection = out.projection * out.view;
        out.cameraPosition = cam.transform().position();
        out.clearColor = cam.backgroundColor;
        if (cam.clearFlags == CameraClear::Skybox) out.skybox = settings.skybox.get();
        // The projection needs some aspect and falls back to 1, but culling is passed the 0 so
        // that it leaves out the side planes. A fog end of 0 is passed when fog is off.
        view = CullView::FromCamera(cam, options.aspect > 0.f ? aspect : 0.f,
                                    settings.fog ? settings.fogEndDistance : 0.f);
    }

    for (MeshRenderer* r : out.scratchRenderers)
        AddRenderer(*r, out.camera ? &view : nullptr, options, settings, out);
    CutGroups(out);

    for (ParticleSystem* p : out.scratchParticles) {
        if (p->particleCount() == 0) continue;
        // particles() first brings colours and sizes up to date, then returns a span into the
        // system's own array; the batch holds no copy, so stepping or resizing the system changes
        // what it shows.
        out.particleBatches.push_back(
            {p, p->material.get(), p->blend, p->SimulationToWorld(), p->particles()});
        out.stats.particles += p->particleCount();
        out.stats.triangles += 2 * p->particleCount();
    }
    for (TrailRenderer* t : out.scratchTrails) {
        // Batches store an offset rather than a pointer, because appending later trails may move
        // the vertex storage.
        const auto first = uint32_t(out.trailVertices.size());
        const int n = t->AppendVertices(out.trailVertices);
        if (n == 0) continue;
        out.trailBatches.push_back({t, t->material.get(), first, uint32_t(n)});
        // Counted as n - 1 segments of two triangles each: n = 5 gives 8, and n = 1 gives none.
        out.stats.triangles += 2 * (n - 1);
    }

    // Read last, when every batch is in place. Four groups, two particle systems, one trail and a
    // sky make 8 draw calls.
    RenderStats& s = out.stats;
    s.items = int(out.items.size());
    s.groups = int(out.groups.size());
    s.particleSystems = int(out.particleBatches.size());
    s.trails = int(out.trailBatches.size());
    s.drawCalls = s.groups + s.particleSystems + s.trails + (out.skybox ? 1 : 0);
}

// Builds a new list, and so allocates, on every call; a per-frame caller should keep a list and
// use the other overload.
RenderList CollectRenderables(World& world, const RenderOptions& options) {
    RenderList list;
    CollectRenderables(world, list, options);
    return list;
}

}  // namespace engine
