/*
 * Reads OBJ files through one shared step, readObj, and turns the parsed result into either a flat
 * triangle list or mesh and node records. The bounding box helper stands apart and works on any
 * interleaved float data; MeshVertexData uses it for sub-meshes that come without a box.
 */
#include "3d/Bundle3D.h"

#include <filesystem>
#include <string_view>

#include "3d/ObjReader.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"

namespace fw {

namespace {

// The file read and parsed; false with a log line when it is missing or not OBJ.
bool readObj(const std::string& path, ObjReader* reader) {
    const Data data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.isNull()) {
        outputDebugLine(("[Bundle3D] cannot read " + path).c_str());
        return false;
    }
    // The view borrows the bytes of data, so parsing has to finish while data is in scope.
    const std::string_view text(reinterpret_cast<const char*>(data.getBytes()), static_cast<size_t>(data.getSize()));
    if (!reader->parse(text)) {
        outputDebugLine(("[Bundle3D] " + path + ": " + reader->error()).c_str());
        return false;
    }
    return true;
}

}  // namespace

AABB Bundle3D::calculateAABB(const std::vector<float>& vertex, int stride, const std::vector<unsigned short>& index) {
    AABB aabb;
    const size_t floatsPerVertex = stride > 0 ? static_cast<size_t>(stride) / sizeof(float) : 0;
    if (floatsPerVertex == 0) return aabb;
    for (unsigned short i : index) {
        // With a stride of 32 bytes a vertex has 8 floats, so index 2 reads floats 16, 17 and 18.
        const size_t first = i * floatsPerVertex;
        if (first + 3 > vertex.size()) continue;
        const Vec3 point(vertex[first], vertex[first + 1], vertex[first + 2]);
        aabb.updateMinMax(&point, 1);
    }
    return aabb;
}

std::vector<Vec3> Bundle3D::getTrianglesList(const std::string& path) {
    ObjReader reader;
    return readObj(path, &reader) ? reader.triangles() : std::vector<Vec3>();
}

bool Bundle3D::loadObj(const std::string& path, MeshDatas& meshDatas, MaterialDatas& materialDatas,
                       NodeDatas& nodeDatas) {
    ObjReader reader;
    if (!readObj(path, &reader)) return false;
    // Cleared only after a successful parse, so a failed load leaves the caller's records as they
    // were.
    meshDatas.resetData();
    materialDatas.resetData();
    nodeDatas.resetData();
    reader.buildMeshes(std::filesystem::path(path).stem().string(), meshDatas, nodeDatas);
    return true;
}

}  // namespace fw
