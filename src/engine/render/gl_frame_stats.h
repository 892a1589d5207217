// GlFrameStats: what the GL renderer did in its last frame, counted at the
// GL calls themselves (so the figures are draw calls actually issued, not
// estimates).
#pragma once

#include "engine/render/render_list.h"

namespace engine {

struct GlFrameStats {
    int drawCalls = 0;
    int triangles = 0;
    // Mesh draws by path: instanced, uniform-array batches, one object each.
    int instancedDraws = 0;
    int batchedDraws = 0;
    int meshObjects = 0;
    int particles = 0;
    int trails = 0;
    int uiQuads = 0;
    int uiDraws = 0;
    // The render list's own count (culling, levels of detail).
    RenderStats scene;

    void CountDraw(int trianglesDrawn) {
        ++drawCalls;
        triangles += trianglesDrawn;
    }
};

}  // namespace engine
