// Arbitrary bytes read as a packed mesh file. The reader must refuse what is not a valid mesh
// without crashing, and whatever it accepts must keep every index inside its vertices.
// Started on an empty corpus folder, it first writes the tests' quad files there as seeds:
//   mkdir corpus && build-fuzz/fuzz/fuzz_packed_mesh corpus -runs=100000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "JXPackedMesh.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"

namespace {

void writeSeeds(const std::filesystem::path& folder)
{
    using namespace meshfile;
    Value skinned = quad();
    skinned["bones"] = Array{Map{{"id", "hip"}, {"transform", Array(16, Value(0.5))}}};
    Value noIndexElement = quad();
    noIndexElement["attributes"].array().pop_back();
    int number = 0;
    for (const Value& seed : {quad(), skinned, noIndexElement}) {
        std::ofstream(folder / ("seed" + std::to_string(number++) + ".pack_mesh"), std::ios::binary) << packed(seed);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        const std::filesystem::path folder((*argv)[i]);
        std::error_code error;
        if ((*argv)[i][0] != '-' && std::filesystem::is_directory(folder, error) &&
            std::filesystem::is_empty(folder, error)) {
            writeSeeds(folder);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JXPackedMeshRecords records;
    if (!readPackedMeshBytes(data, size, "fuzz", records)) return 0;
    const fw::MeshData& mesh = *records.meshDatas->meshDatas.at(0);
    const size_t vertexCount = mesh.vertex.size() * 4 / static_cast<size_t>(mesh.getPerVertexSize());
    for (unsigned short index : mesh.subMeshIndices.at(0)) {
        if (index >= vertexCount) std::abort();
    }
    return 0;
}
