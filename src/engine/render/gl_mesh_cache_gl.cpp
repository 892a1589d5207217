// Needs: a current context. Entries are keyed by mesh id with the frame they
// were last drawn in; Evict frees those no frame has drawn for a while. The
// batched form is kept for one copy count and made again if that changes.
#include "engine/render/gl_mesh_cache.h"

#include <algorithm>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {
namespace {

// Uploads a mesh's buffers on first use and hands out references into one map. GetBatched goes
// through Get, so either call stamps the frame that Evict later compares. Evict and the destructor
// both delete through Free, which skips names of 0 and zeroes the entry. A returned reference
// survives later insertions but not the eviction of its mesh.
void Free(GlMeshBuffers& b) {
    const GLuint buffers[] = {b.vertices, b.indices, b.batchVertices, b.batchIndices};
    for (GLuint id : buffers)
        if (id) glDeleteBuffers(1, &id);
    b = {};
}

// The new buffer is left bound to the target, replacing whatever was bound there.
GLuint Upload(GLenum target, const void* data, size_t bytes) {
    GLuint id = 0;
    glGenBuffers(1, &id);
    glBindBuffer(target, id);
    glBufferData(target, GLsizeiptr(bytes), data, GL_STATIC_DRAW);
    return id;
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [id, entry] : entries_) Free(entry);
}

const GlMeshBuffers& GlMeshCache::Get(const Mesh& mesh, int64_t frame) {
    // A new id gets a zeroed entry here, and a vertex buffer of 0 is what marks it as not yet
    // uploaded.
    GlMeshBuffers& b = entries_[mesh.id()];
    b.lastUsedFrame = frame;
    if (b.vertices) return b;
    b.vertices = Upload(GL_ARRAY_BUFFER, mesh.vertices().data(),
                        mesh.vertices().size() * sizeof(MeshVertex));
    b.indices = Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.indices().data(),
                       mesh.indices().size() * sizeof(uint16_t));
    b.indexCount = GLsizei(mesh.indices().size());
    b.vertexCount = int(mesh.vertices().size());
    return b;
}

const GlMeshBuffers& GlMeshCache::GetBatched(const Mesh& mesh, int copies, int64_t frame) {
    Get(mesh, frame);
    GlMeshBuffers& b = entries_[mesh.id()];
    const int perCopy = std::max(1, int(mesh.vertices().size()));
    // Indices are 16-bit, so all copies together must stay within the vertex limit: at 65535, a
    // 24-vertex mesh allows 2730 copies.
    copies = std::clamp(copies, 1, int(Mesh::kMaxVertices) / perCopy);
    // Compared after clamping, so asking repeatedly for more copies than fit does not rebuild the
    // buffers each time.
    if (b.batchCopies == copies) return b;
    if (b.batchVertices) glDeleteBuffers(1, &b.batchVertices);
    if (b.batchIndices) glDeleteBuffers(1, &b.batchIndices);

    std::vector<GlBatchVertex> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(mesh.vertices().size() * size_t(copies));
    indices.reserve(mesh.indices().size() * size_t(copies));
    for (int c = 0; c < copies; ++c) {
        const auto base = uint16_t(vertices.size());
        for (const MeshVertex& v : mesh.vertices())
            vertices.push_back({{v.position.x, v.position.y, v.position.z},
                                {v.normal.x, v.normal.y, v.normal.z},
                                float(c)});
        // Each copy's indices are shifted to its own vertices: with 24 vertices per copy, index 5
        // of copy 2 becomes 53.
        for (uint16_t i : mesh.indices()) indices.push_back(uint16_t(base + i));
    }
    b.batchVertices =
        Upload(GL_ARRAY_BUFFER, vertices.data(), vertices.size() * sizeof(GlBatchVertex));
    b.batchIndices =
        Upload(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(uint16_t));
    b.batchCopies = copies;
    return b;
}

void GlMeshCache::Evict(int64_t frame, int64_t unusedFrames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The limit itself is still kept: with 600, an entry last used in frame 100 survives frame
        // 700 and goes in 701.
        if (frame - it->second.lastUsedFrame > unusedFrames) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
