#pragma once
// Reads Wavefront OBJ text: positions ("v"), texture coordinates ("vt"), normals ("vn") and faces
// ("f" with v, v/vt, v//vn or v/vt/vn corners, 1-based or negative indices). Polygons are split
// into fans of triangles. Other statements (objects, groups, materials, smoothing) are skipped.
// Texture coordinates are flipped to v = 1 - v, because textures keep their top row at v = 0.
#include <string>
#include <string_view>
#include <vector>

#include "3d/Bundle3DData.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

namespace fw {

class ObjReader {
public:
    // False, with the reason in error(), on a malformed statement, a face naming a missing
    // vertex, or text without any face.
    bool parse(std::string_view text);
    const std::string& error() const { return _error; }

    // Corner positions, three per triangle.
    std::vector<Vec3> triangles() const;
    // Whether any face corner names a normal ("f 1//1 ..."): without one the meshes carry none,
    // and a lit material has nothing to shade them by.
    bool hasNormals() const { return vertexLayout().hasNormals; }
    // One mesh per block of at most 65,536 distinct corners (16-bit indices), interleaved
    // position, normal (when any corner has one) and texture coordinate (when any corner has
    // one), and one node per mesh: id and sub-mesh id name, then name_1, name_2, ...
    void buildMeshes(const std::string& name, MeshDatas& meshDatas, NodeDatas& nodeDatas) const;

private:
    // Indices into the lists below; -1 when the corner has none.
    struct Corner {
        int position = -1;
        int texCoord = -1;
        int normal = -1;
        bool operator==(const Corner& other) const {
            return position == other.position && texCoord == other.texCoord && normal == other.normal;
        }
    };
    struct CornerHash {
        size_t operator()(const Corner& c) const;
    };

    // The interleaved vertex layout: position, then normal and texture coordinate when any corner has one.
    struct VertexLayout {
        bool hasNormals = false;
        bool hasTexCoords = false;
        std::vector<MeshVertexAttrib> attribs;
    };

    bool parseLine(std::string_view line);
    bool parseFace(std::string_view rest);
    bool parseCorner(std::string_view token, Corner* corner) const;
    bool fail(const std::string& reason);
    VertexLayout vertexLayout() const;
    void appendVertex(const Corner& corner, const VertexLayout& layout, std::vector<float>& vertex) const;
    // Adds whole triangles from `triangle` on while their corners fit 16-bit indices; returns the
    // first triangle left over.
    size_t fillMesh(size_t triangle, const VertexLayout& layout, MeshData& mesh,
                    std::vector<unsigned short>& indices) const;

    std::vector<Vec3> _positions;
    std::vector<Vec2> _texCoords;
    std::vector<Vec3> _normals;
    std::vector<Corner> _corners;  // three per triangle
    size_t _line = 0;
    std::string _error;
};

}  // namespace fw
