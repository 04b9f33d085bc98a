#pragma once
// The vertex buffer of one mesh data record in GL, with its interleaved attributes and its
// sub-meshes (MeshIndexData, retained).
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/Ref.h"

namespace fw {

class MeshIndexData;

class MeshVertexData : public Ref {
public:
    // Autoreleased, or null with a log line when the record is inconsistent: no attributes, an
    // attribute that is not a positive number of floats at a known location, a vertex array that
    // is not a whole number of vertices, or an index at or beyond the vertex count. A sub-mesh
    // without a box gets the box of the vertices it indexes.
    static MeshVertexData* create(const MeshData& meshData);
    ~MeshVertexData() override;

    unsigned int getVertexBuffer() const { return _vertexBuffer; }
    // Bytes of one vertex.
    int getSizePerVertex() const { return _sizePerVertex; }
    int getVertexCount() const { return _vertexCount; }
    const std::vector<MeshVertexAttrib>& getAttribs() const { return _attribs; }
    int getMeshVertexAttribCount() const { return static_cast<int>(_attribs.size()); }
    const MeshVertexAttrib& getMeshVertexAttrib(int index) const { return _attribs[static_cast<size_t>(index)]; }
    bool hasVertexAttrib(int location) const;

    int getMeshIndexDataCount() const { return static_cast<int>(_indices.size()); }
    // Null when out of range / when no sub-mesh has that id.
    MeshIndexData* getMeshIndexDataByIndex(int index) const;
    MeshIndexData* getMeshIndexDataById(const std::string& id) const;

private:
    MeshVertexData() = default;
    bool init(const MeshData& meshData);

    unsigned int _vertexBuffer = 0;
    int _sizePerVertex = 0;
    int _vertexCount = 0;
    std::vector<MeshVertexAttrib> _attribs;
    std::vector<MeshIndexData*> _indices;  // retained
};

}  // namespace fw
