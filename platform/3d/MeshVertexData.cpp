/*
 * Validates mesh data, uploads its vertices into one buffer and creates a MeshIndexData for each
 * index list. Every check in init runs before the first GL call, so rejected data leaves no
 * buffers behind and create can simply delete the object. The sub-meshes are owned here and point
 * back without retaining, which avoids a reference cycle.
 */
#include "3d/MeshVertexData.h"

#include <string>

#include "3d/Bundle3D.h"
#include "3d/MeshIndexData.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLStateCache.h"
#include "os/DebugOutput.h"

namespace fw {

namespace {

void meshLogLine(const std::string& text) { outputDebugLine(("[MeshVertexData] " + text).c_str()); }

// Floats per vertex of the attributes, or 0 (logged) when one of them is unusable.
int floatsPerVertex(const std::vector<MeshVertexAttrib>& attribs) {
    if (attribs.empty()) {
        meshLogLine("mesh without vertex attributes");
        return 0;
    }
    int floats = 0;
    for (const MeshVertexAttrib& attrib : attribs) {
        const bool known = attrib.vertexAttrib >= 0 && attrib.vertexAttrib < GLProgram::VERTEX_ATTRIB_MAX;
        // One to four components is the range glVertexAttribPointer accepts. The byte size must
        // match the component count because the stride comes from the float total while attribute
        // offsets are summed from the byte sizes.
        if (!known || attrib.type != GL_FLOAT || attrib.size < 1 || attrib.size > 4 ||
            attrib.attribSizeBytes != attrib.size * static_cast<int>(sizeof(float))) {
            meshLogLine("unusable vertex attribute at location " + std::to_string(attrib.vertexAttrib));
            return 0;
        }
        floats += attrib.size;
    }
    return floats;
}

}  // namespace

MeshVertexData* MeshVertexData::create(const MeshData& meshData) {
    auto* data = new MeshVertexData();
    if (!data->init(meshData)) {
        delete data;
        return nullptr;
    }
    data->autorelease();
    return data;
}

bool MeshVertexData::init(const MeshData& meshData) {
    const int floats = floatsPerVertex(meshData.attribs);
    if (floats == 0) return false;
    // With 8 floats per vertex, 24 floats make 3 vertices, while 20 leave a remainder of 4 and are
    // rejected.
    if (meshData.vertex.empty() || meshData.vertex.size() % static_cast<size_t>(floats) != 0) {
        meshLogLine(std::to_string(meshData.vertex.size()) + " floats are not a whole number of vertices of " +
                std::to_string(floats) + " floats");
        return false;
    }
    const size_t vertexCount = meshData.vertex.size() / static_cast<size_t>(floats);
    for (const std::vector<unsigned short>& indices : meshData.subMeshIndices) {
        for (unsigned short index : indices) {
            // For 3 vertices the highest valid index is 2. One bad index rejects the whole mesh,
            // since drawing with it would read past the vertex buffer.
            if (index >= vertexCount) {
                meshLogLine("index " + std::to_string(index) + " at or beyond the vertex count " +
                        std::to_string(vertexCount));
                return false;
            }
        }
    }

    _attribs = meshData.attribs;
    _sizePerVertex = floats * static_cast<int>(sizeof(float));
    _vertexCount = static_cast<int>(vertexCount);
    GL::bindVAO(0);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(meshData.vertex.size() * sizeof(float)),
                 meshData.vertex.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    for (size_t i = 0; i < meshData.subMeshIndices.size(); ++i) {
        const std::vector<unsigned short>& indices = meshData.subMeshIndices[i];
        // Ids and boxes may be shorter lists than the index lists: a missing id becomes the
        // position, such as "1" for the second sub-mesh, and a missing box is computed from the
        // indexed vertices. A box that is given is used unchecked.
        const std::string id = i < meshData.subMeshIds.size() ? meshData.subMeshIds[i] : std::to_string(i);
        const AABB aabb = i < meshData.subMeshAABB.size()
                              ? meshData.subMeshAABB[i]
                              : Bundle3D::calculateAABB(meshData.vertex, _sizePerVertex, indices);
        // The reference from new belongs to _indices and is given up in the destructor.
        _indices.push_back(new MeshIndexData(id, this, indices, aabb));
    }
    return true;
}

MeshVertexData::~MeshVertexData() {
    // Released rather than deleted, because a Mesh may still hold its own reference to a sub-mesh.
    for (MeshIndexData* indices : _indices) indices->release();
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
}

bool MeshVertexData::hasVertexAttrib(int location) const {
    for (const MeshVertexAttrib& attrib : _attribs) {
        if (attrib.vertexAttrib == location) return true;
    }
    return false;
}

MeshIndexData* MeshVertexData::getMeshIndexDataByIndex(int index) const {
    return index >= 0 && index < static_cast<int>(_indices.size()) ? _indices[static_cast<size_t>(index)] : nullptr;
}

// Ids are not required to be unique; the first sub-mesh with a matching id is returned.
MeshIndexData* MeshVertexData::getMeshIndexDataById(const std::string& id) const {
    for (MeshIndexData* indices : _indices) {
        if (indices->getId() == id) return indices;
    }
    return nullptr;
}

}  // namespace fw
