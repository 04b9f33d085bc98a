#pragma once
// What the packed-mesh benchmarks share: a packed cube as mesh 1 and the generic shader pair,
// in a temporary folder that the file utilities search while it lives.
#include "fs/FileUtils.h"

#include <msgpack.hpp>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

template <class T>
std::string bytesOf(const std::vector<T>& values)
{
    std::string bytes(values.size() * sizeof(T), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}

// A packed cube of 8 corners: buffer 0 the positions, buffer 1 the indices (little-endian host).
inline std::string packedCube()
{
    const std::vector<float> corners = {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1};
    const std::vector<unsigned short> indices = {0, 1, 2, 0, 2, 3, 1, 5, 6, 1, 6, 2, 5, 4, 7, 5, 7, 6,
                                                 4, 0, 3, 4, 3, 7, 3, 2, 6, 3, 6, 7, 4, 5, 1, 4, 1, 0};
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> out(buffer);
    const auto str = [&](const std::string& text) {
        out.pack_str(static_cast<uint32_t>(text.size()));
        out.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
    };
    out.pack_map(2);
    str("buffers");
    out.pack_array(2);
    for (const std::string& data : {bytesOf(corners), bytesOf(indices)}) {
        out.pack_map(1);
        str("data");
        out.pack_bin(static_cast<uint32_t>(data.size()));
        out.pack_bin_body(data.data(), static_cast<uint32_t>(data.size()));
    }
    str("attributes");
    out.pack_array(2);
    out.pack_map(4);
    str("type"), out.pack(0), str("buffer"), out.pack(0), str("name"), str("vertexPosition"), str("vertexSize"), out.pack(3);
    out.pack_map(2);
    str("type"), out.pack(1), str("buffer"), out.pack(1);
    return std::string(buffer.data(), buffer.size());
}

class MeshFolder {
public:
    // name: a word for the folder, unique per benchmark program; fragmentShader: the generic
    // fragment shader (the vertex shader only places a_position).
    MeshFolder(const std::string& name, const char* fragmentShader)
        : m_root(std::filesystem::temp_directory_path() / ("jxbench_" + name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_root / "data/meshes");
        std::filesystem::create_directories(m_root / "data/shaders");
        std::ofstream(m_root / "data/meshes/JXModelMesh_ID1.pack_mesh", std::ios::binary) << packedCube();
        std::ofstream(m_root / "data/shaders/JXGeneric.vsh", std::ios::binary)
            << "attribute vec4 a_position;\nvoid main() { gl_Position = CC_MVPMatrix * a_position; }\n";
        std::ofstream(m_root / "data/shaders/JXGeneric.fsh", std::ios::binary) << fragmentShader;
        fw::FileUtils::getInstance()->setSearchPaths({m_root.string() + "/", (m_root / "data").string() + "/"});
    }
    ~MeshFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }

    MeshFolder(const MeshFolder&) = delete;
    MeshFolder& operator=(const MeshFolder&) = delete;

    // The folder the files are written below.
    const std::filesystem::path& root() const { return m_root; }

private:
    std::filesystem::path m_root;
};

}  // namespace bench
