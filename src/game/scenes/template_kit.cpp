// The building blocks of the run templates: children, renderers wearing a
// material resource, colliders on their layers, the despawner's handle and
// the particle presets; the UI pieces forward to UiKit. Sheets are made once
// per size and shared, like the built-in meshes.
#include "game/scenes/template_kit.h"

#include <utility>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/scenes/run_layers.h"
#include "game/ui/ui_kit.h"

// Only stores the function; nothing is built yet. The template may run it long after the caller
// has returned, so a build function must capture by value what it needs, as MakeRoadPiece does
// with its length.
engine::TemplatePtr TemplateKit::Make(std::string name,
                                      std::function<void(engine::SceneObject&)> build) {
    auto t = std::make_shared<engine::Template>();
    t->name = std::move(name);
    t->build = std::move(build);
    return t;
}

// Position and scale are relative to the parent, so the parent's own scale multiplies both: under
// a parent scaled by 2, a child at x = 1 sits 2 units away.
engine::SceneObject& TemplateKit::Child(engine::SceneObject& parent, std::string name,
                                        engine::Vec3 localPosition, engine::Vec3 localScale) {
    engine::SceneObject& o = parent.CreateChild(std::move(name));
    o.transform().SetLocalPosition(localPosition);
    o.transform().SetLocalScale(localScale);
    return o;
}

// Looks the size up in a list that lasts as long as the process, comparing both floats exactly: 5
// by 3 asked for twice gives one mesh, while 5.001 by 3 gives another. Changing a returned mesh
// would change every sheet of that size.
engine::MeshPtr TemplateKit::Sheet(float width, float height) {
    static std::vector<std::pair<engine::Vec2, engine::MeshPtr>> made;
    for (auto& [size, mesh] : made)
        if (size == engine::Vec2(width, height)) return mesh;
    const float w = width * 0.5f;
    std::vector<engine::MeshVertex> v;
    // Each side has its own four corners, because a vertex carries a single normal: corners 0 to 3
    // point to -z, 4 to 7 to +z. For a 4 by 3 sheet they run from x = -2 to 2 and from y = 0 to 3.
    for (float nz : {-1.f, 1.f}) {
        v.push_back({{-w, 0.f, 0.f}, {0.f, 0.f, nz}, {0.f, 0.f}});
        v.push_back({{w, 0.f, 0.f}, {0.f, 0.f, nz}, {1.f, 0.f}});
        v.push_back({{w, height, 0.f}, {0.f, 0.f, nz}, {1.f, 1.f}});
        v.push_back({{-w, height, 0.f}, {0.f, 0.f, nz}, {0.f, 1.f}});
    }
    // Front faces toward -z (the way the ball comes), then the same faces
    // wound the other way for the back.
    std::vector<uint16_t> i = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7};
    engine::MeshPtr mesh = engine::Mesh::Create("Sheet", std::move(v), std::move(i));
    made.emplace_back(engine::Vec2(width, height), mesh);
    return mesh;
}

engine::MeshRenderer& TemplateKit::Renderer(engine::SceneObject& o, engine::MeshPtr mesh,
                                            const char* material) {
    engine::MeshRenderer& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = std::move(mesh);
    // When the material does not load, the renderer is still returned, with whatever material it
    // started with.
    if (engine::MaterialPtr m = engine::Resources::Load<engine::Material>(material))
        r.SetSharedMaterial(m);
    return r;
}

engine::SphereCollider& TemplateKit::Sphere(engine::SceneObject& o, float radius, int layer) {
    // The layer belongs to the whole object, not to the collider, so a second Sphere or Box call
    // on the same object moves the first collider to the new layer too.
    o.layer = layer;
    engine::SphereCollider& c = o.AddComponent<engine::SphereCollider>();
    c.SetRadius(radius);
    return c;
}

engine::BoxCollider& TemplateKit::Box(engine::SceneObject& o, engine::Vec3 size, int layer,
                                      engine::Vec3 center) {
    o.layer = layer;
    engine::BoxCollider& c = o.AddComponent<engine::BoxCollider>();
    c.SetSize(size);
    c.SetCenter(center);
    return c;
}

// Box puts the root itself on the despawn layer, so a collider the ball should meet has to sit on
// a child. On an unscaled root the box reaches 0.25 either way along z: for a road piece of length
// 20 it spans 19.75 to 20.25.
void TemplateKit::DespawnHandle(engine::SceneObject& root, const char* tag, engine::Vec3 center) {
    root.tag = tag;
    Box(root, engine::Vec3(1.f, 1.f, 0.5f), RunLayers::kDespawnable, center);
}

engine::ParticleSystem& TemplateKit::Particles(engine::SceneObject& o, Effect effect,
                                               engine::Color color) {
    engine::ParticleSystem& ps = o.AddComponent<engine::ParticleSystem>();
    // These defaults must come before the switch, because some presets replace them: Sparkle the
    // colour, Streaks and Hit the space, Snow and Firework the material. World space leaves
    // particles where they were emitted while the emitter moves on.
    ps.main.startColor = color;
    ps.main.simulationSpace = engine::ParticleSpace::World;
    ps.material = engine::Resources::Load<engine::Material>("Spark");
    // Makes a one-shot effect: with the steady rate at zero, only the burst at time 0 emits, and
    // nothing appears until some code plays the system.
    auto once = [&ps](float duration, int count) {
        ps.main.duration = duration;
        ps.main.looping = false;
        ps.main.playOnAwake = false;
        ps.emission.rateOverTime = 0.f;
        ps.emission.bursts = {{0.f, count}};
    };
    switch (effect) {
        case Effect::Burst:
            once(0.4f, 12);
            ps.main.startLifetime = {0.25f, 0.45f};
            ps.main.startSpeed = {4.f, 8.f};
            ps.main.startSize = {0.12f, 0.25f};
            // The cap leaves room for hits in quick succession: five overlapping bursts of 12 make
            // 60, and a sixth would go past 64.
            ps.main.maxParticles = 64;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.4f, 0.f};
            ps.sizeOverLifetime = {true, 0.f};
            break;
        case Effect::Sparkle:
            once(0.5f, 14);
            ps.main.startLifetime = {0.3f, 0.5f};
            ps.main.startSpeed = {2.f, 4.f};
            ps.main.startSize = {0.1f, 0.2f};
            // Replaces the colour passed in, so the caller's choice has no effect on this preset.
            ps.main.startColor = engine::Color{1.f, 0.85f, 0.3f, 1.f};
            ps.main.maxParticles = 32;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.3f, 0.f};
            break;
        case Effect::Respawn:
            once(0.8f, 24);
            ps.main.startLifetime = {0.5f, 0.8f};
            ps.main.startSpeed = {1.5f, 3.f};
            ps.main.startSize = {0.2f, 0.35f};
            // Holds two full puffs of 24, so a replay can overlap the one before it.
            ps.main.maxParticles = 48;
            ps.shape = {engine::ParticleShapeType::Cone, 0.6f, 20.f};
            ps.sizeOverLifetime = {true, 0.2f};
            break;
        case Effect::Die:
            once(1.f, 36);
            ps.main.startLifetime = {0.6f, 1.f};
            ps.main.startSpeed = {5.f, 10.f};
            ps.main.startSize = {0.15f, 0.4f};
            ps.main.gravityModifier = 1.2f;
            ps.main.maxParticles = 64;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.5f, 0.f};
            break;
        case Effect::Streaks:
            ps.main.duration = 1.f;
            ps.main.playOnAwake = false;
            ps.main.startLifetime = 0.3f;
            // Negative speeds send the streaks against the cone's direction. Local space, set
            // below, carries them along with the emitter.
            ps.main.startSpeed = {-14.f, -10.f};
            ps.main.startSize = {0.05f, 0.1f};
            ps.main.simulationSpace = engine::ParticleSpace::Local;
            ps.main.maxParticles = 40;
            // At 60 a second, each living 0.3 seconds, about 18 streaks are alive at once, well
            // under the cap of 40.
            ps.emission.rateOverTime = 60.f;
            ps.shape = {engine::ParticleShapeType::Cone, 1.2f, 5.f};
            break;
        case Effect::Plasma:
            ps.main.duration = 2.f;
            ps.main.startLifetime = {0.4f, 0.7f};
            ps.main.startSpeed = {0.2f, 0.6f};
            ps.main.startSize = {0.3f, 0.6f};
            ps.main.maxParticles = 16;
            // At most about 13 are alive together (18 a second for up to 0.7 seconds), so the cap
            // of 16 does not interrupt the glow.
            ps.emission.rateOverTime = 18.f;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.45f, 0.f};
            ps.colorOverLifetime.enabled = true;
            ps.sizeOverLifetime = {true, 0.f};
            break;
        case Effect::Plane:
            ps.main.duration = 2.f;
            ps.main.startLifetime = {0.8f, 1.2f};
            ps.main.startSpeed = {0.5f, 1.5f};
            ps.main.startSize = {0.2f, 0.4f};
            ps.main.maxParticles = 24;
            ps.emission.rateOverTime = 8.f;
            ps.shape = {engine::ParticleShapeType::Cone, 4.f, 10.f};
            ps.colorOverLifetime.enabled = true;
            break;
        case Effect::Arrow:
            ps.main.duration = 2.f;
            // Fixed values keep the arrows in an even row: one every 0.25 seconds at speed 2 puts
            // them 0.5 apart, which is also their size.
            ps.main.startLifetime = 1.f;
            ps.main.startSpeed = 2.f;
            ps.main.startSize = 0.5f;
            ps.main.maxParticles = 8;
            ps.emission.rateOverTime = 4.f;
            ps.shape = {engine::ParticleShapeType::Point, 0.f, 0.f};
            break;
        case Effect::Snow:
            ps.main.duration = 5.f;
            ps.main.startLifetime = {3.f, 4.f};
            ps.main.startSpeed = {0.5f, 1.f};
            ps.main.startSize = {0.1f, 0.25f};
            ps.main.gravityModifier = 0.05f;
            // Exactly the steady maximum, 30 a second for up to 4 seconds. Raising the rate or
            // lifetime without raising this would make the cap hold back new flakes.
            ps.main.maxParticles = 120;
            ps.emission.rateOverTime = 30.f;
            ps.shape = {engine::ParticleShapeType::Sphere, 12.f, 0.f};
            ps.material = engine::Resources::Load<engine::Material>("Snow");
            ps.blend = engine::ParticleBlend::Alpha;
            break;
        case Effect::Firework:
            ps.main.duration = 2.f;
            ps.main.startLifetime = {0.4f, 0.8f};
            ps.main.startSpeed = {0.5f, 2.f};
            ps.main.startSize = {0.3f, 0.6f};
            ps.main.maxParticles = 64;
            ps.emission.rateOverTime = 40.f;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.3f, 0.f};
            ps.material = engine::Resources::Load<engine::Material>("Firework");
            ps.sizeOverLifetime = {true, 0.f};
            break;
        case Effect::Hit:
            ps.main.duration = 1.f;
            ps.emission.rateOverTime = 8.f;
            ps.main.startLifetime = {0.3f, 0.6f};
            ps.main.startSpeed = {0.5f, 1.5f};
            ps.main.startSize = {0.3f, 0.5f};
            // Local space keeps the glow on the moving object; in the default world space it would
            // trail behind.
            ps.main.simulationSpace = engine::ParticleSpace::Local;
            ps.main.maxParticles = 16;
            ps.shape = {engine::ParticleShapeType::Sphere, 0.5f, 0.f};
            ps.sizeOverLifetime = {true, 0.f};
            break;
    }
    // Callers may still adjust the returned system; what they set afterwards wins over the preset.
    return ps;
}

// The UI pieces are the UI kit's; the run templates reach them through here
// as they reach every other building block.
engine::RectTransform& TemplateKit::Rect(engine::SceneObject& parent, std::string name,
                                         engine::Vec2 anchor, engine::Vec2 position,
                                         engine::Vec2 size) {
    return UiKit::Rect(parent, std::move(name), anchor, position, size);
}

engine::RectTransform& TemplateKit::Stretch(engine::SceneObject& parent, std::string name) {
    return UiKit::Stretch(parent, std::move(name));
}

engine::RectTransform& TemplateKit::Backdrop(engine::SceneObject& parent, std::string name) {
    return UiKit::Backdrop(parent, std::move(name));
}

void TemplateKit::FitWholeScreen(engine::Canvas& canvas) {
    UiKit::FitWholeScreen(canvas);
}

// Adds nothing to UiKit's version, so a change to the column's fit made there reaches the
// templates as well.
void TemplateKit::FitPortraitColumn(engine::Canvas& canvas) {
    UiKit::FitPortraitColumn(canvas);
}
