// A world with a main camera at the origin looking down the road (+z), and
// helpers to put balls in front of it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine::test {

// Exact in binary, so ages and cycle times add up without rounding.
inline constexpr float kRenderFrame = 1.f / 64.f;

class RenderWorld : public ::testing::Test {
  protected:
    RenderWorld() {
        cameraObject.tag = Camera::kMainCameraTag;
        camera = &cameraObject.AddComponent<Camera>();
    }

    MeshRenderer& Ball(Vec3 position, MaterialPtr material) {
        auto& o = world.CreateObject("ball");
        o.transform().SetPosition(position);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = Mesh::Sphere(0);
        r.SetSharedMaterial(std::move(material));
        return r;
    }

    void Run(float seconds) {
        const int frames = int(std::lround(seconds / kRenderFrame));
        for (int i = 0; i < frames; ++i) world.Step(kRenderFrame);
    }

    World world;
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    Camera* camera = nullptr;
};

}  // namespace engine::test
