// GlMeshCache: the GPU copies of meshes, keyed by Mesh::id().
//
// A mesh is uploaded the first time a frame draws it. Meshes are immutable
// and their ids are never reused, so an entry never goes stale; it is freed
// once no frame has drawn it for a while (a mesh made in code and dropped
// would otherwise keep its buffers for the life of the renderer).
//
// Two forms per mesh:
//   plain    the mesh's own vertices (MeshVertex, 32 bytes) and indices, for
//            instanced draws and single draws;
//   batched  `copies` copies of the mesh in one buffer, each vertex carrying
//            the copy's number, for contexts without instancing: one draw
//            then covers up to `copies` objects whose matrices and colours
//            sit in uniform arrays. Made only when asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/gl_api.h"

namespace engine {

class Mesh;

struct GlMeshBuffers {
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    int vertexCount = 0;
    // Batched form (0 until asked for). indexCount above is per copy.
    GLuint batchVertices = 0;
    GLuint batchIndices = 0;
    int batchCopies = 0;
    int64_t lastUsedFrame = 0;
};

// The batched vertex: position, normal, copy number.
struct GlBatchVertex {
    float position[3];
    float normal[3];
    float copy;
};

class GlMeshCache {
  public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const GlMeshBuffers& Get(const Mesh& mesh, int64_t frame);
    // The batched form with at most `copies` copies (fewer when the copies
    // would pass 65535 vertices; at least 1).
    const GlMeshBuffers& GetBatched(const Mesh& mesh, int copies, int64_t frame);

    // Frees meshes no frame has drawn for `unusedFrames` frames.
    void Evict(int64_t frame, int64_t unusedFrames = 600);
    size_t size() const { return entries_.size(); }

  private:
    std::unordered_map<uint64_t, GlMeshBuffers> entries_;
};

}  // namespace engine
