// SkyboxChange: the sky blend.
//
// The sky material is the scene's own (RenderSettings::skybox), written in
// place, so that the player's tint writes and this blend act on one material.
// When the scene set one of the candidates itself as the sky, the sky is given
// its own copy first: blending into a candidate would change the candidate,
// and every later blend would drift from the two materials the designer chose.
#include "game/run/skybox_change.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"

void SkyboxChange::OnCreate() {
    auto& sky = world().Service<engine::RenderSettings>().skybox;
    if (!sky) return;
    for (size_t i = 0; i < materials.size() && i < 2; ++i)
        if (materials[i] == sky) {
            sky = sky->Clone();
            return;
        }
}

void SkyboxChange::OnFirstFrame() {
    timestamp = float(world().time().time) + timeDelay;
}

void SkyboxChange::OnFrame() {
    // One change a frame at most: after a long frame the missed changes follow
    // one a frame until the timestamp is ahead again.
    if (timestamp < float(world().time().time)) {
        ChangeSky();
        timestamp += timeDelay;
    }
}

void SkyboxChange::ChangeSky() {
    if (materials.size() < 2 || !materials[0] || !materials[1]) {
        if (!reportedFewMaterials_)
            engine::Log::Error(
                "SkyboxChange: 'materials' needs two sky materials; the sky stays as it is",
                &gameObject());
        reportedFewMaterials_ = true;
        return;
    }
    auto& random = world().random();
    const int a = random.Range(0, 2);
    int b = random.Range(0, 2);
    while (b == a) b = random.Range(0, 2);
    mat1 = materials[size_t(a)];
    mat2 = materials[size_t(b)];
    lerp += lerpSpeed * world().time().deltaTime;

    auto& settings = world().Service<engine::RenderSettings>();
    if (!settings.skybox) {
        if (!reportedNoSky_)
            engine::Log::Error("SkyboxChange: the scene has no sky material to blend",
                               &gameObject());
        reportedNoSky_ = true;
        return;
    }
    settings.skybox->LerpProperties(*mat1, *mat2, lerp);
    settings.DynamicGIUpdate();
}
