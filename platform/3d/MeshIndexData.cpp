/*
 * Uploads one index list at construction and builds the matching vertex array lazily, on the first
 * request. The vertex array ties this index buffer to the vertex buffer owned by MeshVertexData,
 * so that object must still be alive at the first request.
 */
#include "3d/MeshIndexData.h"

#include <cstdint>

#include "3d/MeshVertexData.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"

namespace fw {

MeshIndexData::MeshIndexData(const std::string& id, MeshVertexData* vertexData,
                             const std::vector<unsigned short>& indices, const AABB& aabb)
    : _id(id), _vertexData(vertexData), _indexCount(static_cast<unsigned int>(indices.size())), _aabb(aabb) {
    // An empty list gets no buffer, and getVertexArray then keeps returning 0.
    if (indices.empty()) return;
    // Keep the upload out of whatever vertex array object is bound.
    GL::bindVAO(0);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned short)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

MeshIndexData::~MeshIndexData() {
    if (_vertexArray) GL::deleteVAO(_vertexArray);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
}

unsigned int MeshIndexData::getVertexArray() {
    if (_vertexArray || !_indexBuffer) return _vertexArray;
    glGenVertexArrays(1, &_vertexArray);
    GL::bindVAO(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexData->getVertexBuffer());
    const auto stride = static_cast<GLsizei>(_vertexData->getSizePerVertex());
    uintptr_t offset = 0;
    for (const MeshVertexAttrib& attrib : _vertexData->getAttribs()) {
        const auto location = static_cast<GLuint>(attrib.vertexAttrib);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, attrib.size, attrib.type, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset));
        // Attributes are packed in list order: after a 3-float attribute at offset 0, the next one
        // starts at byte 12.
        offset += static_cast<uintptr_t>(attrib.attribSizeBytes);
    }
    // The index buffer binding is part of the vertex array's state, so it is set while the array
    // is bound and not undone until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    GL::bindVAO(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return _vertexArray;
}

}  // namespace fw
