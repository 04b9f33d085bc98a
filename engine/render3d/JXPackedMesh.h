#pragma once
// Reader of packed meshes: MessagePack files of raw vertex and index buffers, the description of
// their vertex attributes and optional skin bones, as the game-creation tool exports a mesh model
// whose "Extension" is "pack_mesh". The result is the framework's 3D model data, from which the
// 3D model node builds its meshes.
//
// Packed meshes are game files: every count, index and length is checked against the bytes
// present, and anything the format does not allow makes the whole file invalid.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/Vec3.h"

class JXModelMesh;

// The three records one packed mesh becomes: one node named after the mesh model (identity
// transform, one model of sub-mesh "1" with the bones), one mesh with its single index array,
// and no materials.
struct JXPackedMeshRecords {
    std::unique_ptr<fw::NodeDatas> nodeDatas;
    std::unique_ptr<fw::MeshDatas> meshDatas;
    std::unique_ptr<fw::MaterialDatas> materialDatas;
};

// The packed mesh file at the mesh model's path, read whole through FileUtils. On true the three
// out records are replaced by new ones the caller owns; on false they are left as they were and
// one log line names the file and what is wrong with it.
bool readPackedMesh(const std::shared_ptr<JXModelMesh>& mesh, std::unique_ptr<fw::NodeDatas>& nodeDatas,
                    std::unique_ptr<fw::MeshDatas>& meshDatas, std::unique_ptr<fw::MaterialDatas>& materialDatas);

// The same from bytes already in memory (the first MessagePack object; later bytes are ignored),
// the node named `nodeName`. Logs nothing: on false `error` (when given) says what is wrong.
bool readPackedMeshBytes(const unsigned char* bytes, std::size_t size, const std::string& nodeName,
                         JXPackedMeshRecords& records, std::string* error = nullptr);

// Triangle corners of any mesh model, three entries per triangle in index order: for a packed
// mesh the first three floats of each indexed vertex (its file is read again at every call),
// otherwise the framework's triangle list of the model's file. Empty when the file is unreadable.
std::vector<fw::Vec3> readMeshTriangles(const std::shared_ptr<JXModelMesh>& mesh);
