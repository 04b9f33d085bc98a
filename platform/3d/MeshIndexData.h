#pragma once
// One sub-mesh: an index buffer of 16-bit triangle indices into the vertex buffer of its
// MeshVertexData, with its id and its bounding box in the mesh's own space.
#include <string>
#include <vector>

#include "base/AABB.h"
#include "base/Ref.h"

namespace fw {

class MeshVertexData;

class MeshIndexData : public Ref {
public:
    // The indices must lie below the vertex data's vertex count (MeshVertexData checks).
    MeshIndexData(const std::string& id, MeshVertexData* vertexData, const std::vector<unsigned short>& indices,
                  const AABB& aabb);
    ~MeshIndexData() override;

    const std::string& getId() const { return _id; }
    // The vertex data that owns this sub-mesh; it lives as long as anyone holding it retains it
    // (a Mesh retains both).
    MeshVertexData* getMeshVertexData() const { return _vertexData; }
    unsigned int getIndexBuffer() const { return _indexBuffer; }
    unsigned int getIndexCount() const { return _indexCount; }
    const AABB& getAABB() const { return _aabb; }
    // The vertex array object that draws this sub-mesh: the vertex buffer with every attribute at
    // its fixed location, and this index buffer. Made on first use (needs the GL context).
    unsigned int getVertexArray();

private:
    std::string _id;
    MeshVertexData* _vertexData;
    unsigned int _indexBuffer = 0;
    unsigned int _indexCount = 0;
    unsigned int _vertexArray = 0;
    AABB _aabb;
};

}  // namespace fw
