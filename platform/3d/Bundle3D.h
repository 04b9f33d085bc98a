#pragma once
// Readers of 3D model files. Only Wavefront OBJ is read here; the game's own packed meshes have
// their reader in the engine.
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/AABB.h"
#include "base/Vec3.h"

namespace fw {

class Bundle3D {
public:
    // Box of the first three floats of every indexed vertex, vertices being `stride` bytes apart.
    // Indices whose vertex would lie beyond the data are skipped.
    static AABB calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index);
    // Corner positions of every triangle of an OBJ file, three per triangle; empty when the file
    // is missing or unreadable.
    static std::vector<Vec3> getTrianglesList(const std::string& path);
    // Meshes and nodes of an OBJ file (ObjReader::buildMeshes, named after the file); false with a
    // log line when it is missing or unreadable.
    static bool loadObj(const std::string& path, MeshDatas& meshDatas, MaterialDatas& materialDatas,
                        NodeDatas& nodeDatas);
};

}  // namespace fw
