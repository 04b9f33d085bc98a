#pragma once
// Plain records of 3D asset data, as the asset readers fill them and Sprite3D::initFrom,
// Animation3D and the skeletons read them. The node trees are in scene/NodeData.h.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/AABB.h"
#include "base/Quaternion.h"
#include "base/Vec3.h"
#include "scene/NodeData.h"

namespace fw {

// One vertex attribute of an interleaved vertex: `size` components of `type` (GL_FLOAT) at the
// program's fixed attribute location `vertexAttrib`, `attribSizeBytes` bytes in the vertex.
struct MeshVertexAttrib {
    int size = 0;
    unsigned int type = 0x1406;  // GL_FLOAT
    int vertexAttrib = 0;
    int attribSizeBytes = 0;
};

// One vertex buffer and the index lists (sub-meshes) drawn from it. Indices are 16-bit triangle
// lists; subMeshIds and subMeshAABB run parallel to subMeshIndices.
struct MeshData {
    std::vector<float> vertex;
    int vertexSizeInFloat = 0;
    std::vector<std::vector<unsigned short>> subMeshIndices;
    std::vector<std::string> subMeshIds;
    std::vector<AABB> subMeshAABB;
    int numIndex = 0;
    std::vector<MeshVertexAttrib> attribs;
    int attribCount = 0;

    // Bytes of one vertex: the sum of the attributes' sizes.
    int getPerVertexSize() const
    {
        int bytes = 0;
        for (const MeshVertexAttrib& attrib : attribs) bytes += attrib.attribSizeBytes;
        return bytes;
    }

    void resetData()
    {
        vertex.clear();
        vertexSizeInFloat = 0;
        subMeshIndices.clear();
        subMeshIds.clear();
        subMeshAABB.clear();
        numIndex = 0;
        attribs.clear();
        attribCount = 0;
    }
};

struct MeshDatas {
    std::vector<std::unique_ptr<MeshData>> meshDatas;

    void resetData() { meshDatas.clear(); }
};

// Materials of an asset. The readers of this player give none (meshes get their programs from the
// game), so only the list exists.
struct MaterialDatas {
    struct NMaterialData {
        std::string id;
    };
    std::vector<NMaterialData> materials;

    void resetData() { materials.clear(); }
};

// Keyframes of a 3D animation per bone name. Key times are seconds from 0 to _totalTime.
struct Animation3DData {
    struct Vec3Key {
        float _time = 0.0f;
        Vec3 _key;
        Vec3Key() = default;
        Vec3Key(float time, const Vec3& key) : _time(time), _key(key) {}
    };
    struct QuatKey {
        float _time = 0.0f;
        Quaternion _key;
        QuatKey() = default;
        QuatKey(float time, const Quaternion& key) : _time(time), _key(key) {}
    };

    std::map<std::string, std::vector<Vec3Key>> _translationKeys;
    std::map<std::string, std::vector<QuatKey>> _rotationKeys;
    std::map<std::string, std::vector<Vec3Key>> _scaleKeys;
    float _totalTime = 0.0f;

    void resetData()
    {
        _totalTime = 0.0f;
        _translationKeys.clear();
        _rotationKeys.clear();
        _scaleKeys.clear();
    }
};

}  // namespace fw
