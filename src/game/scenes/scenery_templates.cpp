// The scenery's templates: the road itself and what goes on around it. None of
// them can touch the ball (no collider on a layer the ball meets); pooled
// ones carry the despawner's handle where the despawner should let them go.
#include <cmath>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/run/dis_spawn_object.h"
#include "game/run/road_script.h"
#include "game/run/rotate_portal.h"
#include "game/run/space_ship_side.h"
#include "game/run/spawn_trail.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

using engine::SceneObject;
using engine::Vec3;

namespace {
constexpr float kRoadWidth = RunTemplates::kRoadRight - RunTemplates::kRoadLeft;
constexpr float kRoadMiddle = (RunTemplates::kRoadRight + RunTemplates::kRoadLeft) * 0.5f;
constexpr float kPlaneMeshSize = 10.f;
// How far a road piece's borders reach past the road's edges.
constexpr float kBorderReach = 0.2f;
// The portal's hoop: a round tube this thick, this far clear of the road;
// 24 segments keep it round even when it fills the screen, at a few hundred
// triangles.
constexpr float kPortalTube = 1.4f;
constexpr float kPortalClearance = 0.5f;
constexpr int kPortalSegments = 24;
constexpr int kPortalSides = 8;
}  // namespace

engine::TemplatePtr RunTemplates::MakeRoadPiece(float length) {
    const std::string name = std::string("Run/RoadPiece~") + std::to_string(int(length));
    return TemplateKit::Make(name, [length](SceneObject& root) {
        // Let go only once the piece's far end has passed the despawner, so
        // the ball never rolls off a piece that is still under it.
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag,
                                   Vec3(kRoadMiddle, 0.f, length));
        // The surface first: the road spawner puts the chosen skin on child 0.
        SceneObject& surface =
            TemplateKit::Child(root, "Surface", Vec3(kRoadMiddle, 0.f, length * 0.5f),
                               Vec3(kRoadWidth / kPlaneMeshSize, 1.f, length / kPlaneMeshSize));
        TemplateKit::Renderer(surface, engine::Mesh::Plane(), "RoadMat/Road0");
        RoadScript& script = root.AddComponent<RoadScript>();
        for (float x : {RunTemplates::kRoadLeft - 0.1f, RunTemplates::kRoadRight + 0.1f}) {
            SceneObject& border =
                TemplateKit::Child(root, x < 0.f ? "BorderL" : "BorderR",
                                   Vec3(x, 0.1f, length * 0.5f), Vec3(0.2f, 0.2f, length));
            engine::MeshRenderer& r =
                TemplateKit::Renderer(border, engine::Mesh::Box(), "RoadBorder");
            (x < 0.f ? script.border1 : script.border2) = &r;
        }
    });
}

engine::TemplatePtr RunTemplates::MakeSnow() {
    return TemplateKit::Make("Run/Snow", [](SceneObject& root) {
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        TemplateKit::Particles(root, TemplateKit::Effect::Snow);
    });
}

engine::TemplatePtr RunTemplates::MakeShip() {
    return TemplateKit::Make("Run/Ship", [](SceneObject& root) {
        SceneObject& hull = TemplateKit::Child(root, "Hull", Vec3(0.f), Vec3(1.4f, 0.7f, 3.5f));
        TemplateKit::Renderer(hull, engine::Mesh::Sphere(1), "Ship");
        SpaceShipSide& sides = root.AddComponent<SpaceShipSide>();
        for (float x : {-1.6f, 1.6f}) {
            SceneObject& wing = TemplateKit::Child(root, x < 0.f ? "WingL" : "WingR",
                                                   Vec3(x, 0.f, -0.3f), Vec3(2.2f, 0.12f, 1.4f));
            engine::MeshRenderer& r = TemplateKit::Renderer(wing, engine::Mesh::Box(), "ShipSide");
            (x < 0.f ? sides.Rend1 : sides.Rend2) = &r;
        }
    });
}

engine::TemplatePtr RunTemplates::MakeSwoop() {
    return TemplateKit::Make("Run/Swoop", [](SceneObject& root) {
        // An arch that lands over the road, its feet outside it.
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDisSpawnableTag);
        for (float x : {RunTemplates::kRoadLeft - 1.5f, RunTemplates::kRoadRight + 1.5f}) {
            SceneObject& foot = TemplateKit::Child(root, x < 0.f ? "FootL" : "FootR",
                                                   Vec3(x, 4.f, 0.f), Vec3(0.8f, 8.f, 0.8f));
            TemplateKit::Renderer(foot, engine::Mesh::Box(), "Swoop");
        }
        SceneObject& top = TemplateKit::Child(root, "Top", Vec3(kRoadMiddle, 8.f, 0.f),
                                              Vec3(kRoadWidth + 4.f, 0.8f, 0.8f));
        TemplateKit::Renderer(top, engine::Mesh::Box(), "Swoop");
    });
}

engine::TemplatePtr RunTemplates::MakePortal() {
    return TemplateKit::Make("Run/Portal", [](SceneObject& root) {
        // The despawner fades the portal's own renderer, so it sits on the root.
        TemplateKit::DespawnHandle(root, DisSpawnObject::kDispawnPortalTag);
        // A hoop the road runs through: it hangs kPortalAt.y over the road's
        // middle, so its hole must clear the road's far corners (borders
        // included); its foot dips under the road, which hides it there. The
        // despawner's handle grows with the scale: its wall still dwarfs it.
        const float halfRoad = kRoadWidth * 0.5f + kBorderReach;
        const float height = SpawnTrail::kPortalAt.y;
        const float hole = std::sqrt(height * height + halfRoad * halfRoad) + kPortalClearance;
        const float across = 2.f * (hole + kPortalTube);
        root.transform().SetLocalScale(Vec3(across));
        engine::MeshRenderer& r = TemplateKit::Renderer(
            root, engine::Mesh::Ring(kPortalSegments, kPortalSides, kPortalTube / across),
            "Portal");
        r.SetSharedMaterials(
            {r.sharedMaterial(), engine::Resources::Load<engine::Material>("PortalRim")});
        root.AddComponent<RotatePortal>();
    });
}

engine::TemplatePtr RunTemplates::MakeFirework() {
    return TemplateKit::Make("Run/Firework", [](SceneObject& root) {
        TemplateKit::Particles(root, TemplateKit::Effect::Firework,
                               engine::Color{1.f, 0.9f, 0.6f, 1.f});
    });
}
