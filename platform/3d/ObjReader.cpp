/*
 * Turns OBJ text into indexed triangle meshes in two stages. parse() walks the text line by line,
 * collecting positions, texture coordinates and normals, and resolves each face against the lists
 * read so far into a flat run of corners, three per triangle. buildMeshes() then picks one vertex
 * layout for all corners and cuts the run into meshes, merging equal corners into one vertex. The
 * building stage only reads what parse() has stored, so parse() has to succeed first.
 */
#include "3d/ObjReader.h"

#include <charconv>
#include <cstdint>
#include <unordered_map>

#include "3d/Bundle3D.h"
#include "gl/GLProgram.h"

namespace fw {

namespace {

// Indices 0 to 65535 are exactly what an unsigned short can hold.
constexpr size_t kMaxCornersPerMesh = 65536;

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// Next whitespace-separated token of s (removed from s); empty at the end.
std::string_view nextToken(std::string_view& s) {
    // s is a view of the caller's line and shrinks with each call: "v 1 2" yields "v" and leaves "
    // 1 2". An empty token therefore ends the callers' loops.
    s = trimLeft(s);
    size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    const std::string_view token = s.substr(0, end);
    s.remove_prefix(end);
    return token;
}

bool parseFloat(std::string_view token, float* value) {
    // from_chars does not accept a leading plus sign, so it is dropped here.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), *value);
    // The whole token must be consumed; otherwise "1.5x" would pass as 1.5.
    return ec == std::errc() && end == token.data() + token.size();
}

bool parseInt(std::string_view token, int* value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    if (token.empty()) return false;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), *value);
    return ec == std::errc() && end == token.data() + token.size();
}

// Reads `count` required and up to `optional` further floats; false on anything else.
bool parseFloats(std::string_view rest, float* out, int count, int optional) {
    int read = 0;
    for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest)) {
        if (read >= count + optional) return false;
        float value = 0.0f;
        if (!parseFloat(token, &value)) return false;
        if (read < count) out[read] = value;
        ++read;
    }
    return read >= count;
}

// 1-based or negative (counted back from the end) OBJ index into a list of `size` entries.
int resolveIndex(int index, size_t size) {
    // With 5 entries, 1 gives 0, -1 gives 4 and -5 gives 0, while 0, 6 and -6 give -1. The sum is
    // done in long long so that extreme indices cannot overflow an int.
    const long long resolved = index > 0 ? index - 1LL : static_cast<long long>(size) + index;
    return index != 0 && resolved >= 0 && resolved < static_cast<long long>(size) ? static_cast<int>(resolved) : -1;
}

MeshVertexAttrib floatAttrib(int location, int size) {
    MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.vertexAttrib = location;
    attrib.attribSizeBytes = size * static_cast<int>(sizeof(float));
    return attrib;
}

}  // namespace

size_t ObjReader::CornerHash::operator()(const Corner& c) const {
    // The cast through uint32_t keeps a -1 from spreading its sign over the upper half. The
    // shifted fields may overlap and different corners may collide; operator== settles those
    // cases, so only the speed depends on this mix.
    const auto bits = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v)); };
    return std::hash<uint64_t>()((bits(c.position) << 32) ^ (bits(c.texCoord) << 16) ^ bits(c.normal));
}

bool ObjReader::fail(const std::string& reason) {
    // Returns false so that a parser can report and leave in one statement; _line is the 1-based
    // line parse() is on.
    _error = "line " + std::to_string(_line) + ": " + reason;
    return false;
}

bool ObjReader::parse(std::string_view text) {
    _line = 0;
    while (!text.empty()) {
        ++_line;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline consumes the rest. Adding 1 to npos would wrap to 0,
        // remove nothing and loop for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Files with CRLF line ends leave a carriage return, which the tokenizer would otherwise
        // keep as part of the last token.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!parseLine(line)) return false;
    }
    // This concerns the text as a whole, so the message carries no line number.
    if (_corners.empty()) {
        _error = "no faces";
        return false;
    }
    return true;
}

bool ObjReader::parseLine(std::string_view line) {
    const std::string_view keyword = nextToken(line);
    if (keyword == "v") {
        Vec3 p;
        // The numbers are written through &p.x, which needs x, y and z to lie next to each other
        // in Vec3. A fourth number must be valid but is not kept.
        if (!parseFloats(line, &p.x, 3, 1)) return fail("bad vertex");
        _positions.push_back(p);
    } else if (keyword == "vt") {
        float uv[2] = {0.0f, 0.0f};
        if (!parseFloats(line, uv, 1, 2)) return fail("bad texture coordinate");
        _texCoords.emplace_back(uv[0], 1.0f - uv[1]);
    } else if (keyword == "vn") {
        Vec3 n;
        if (!parseFloats(line, &n.x, 3, 0)) return fail("bad normal");
        _normals.push_back(n);
    } else if (keyword == "f") {
        // Corners are resolved at once, so a face can only name entries that stand above it in the
        // text.
        return parseFace(line);
    }
    return true;
}

bool ObjReader::parseFace(std::string_view rest) {
    // Gathered apart from _corners, so that a face failing halfway adds no triangles.
    std::vector<Corner> polygon;
    for (std::string_view token = nextToken(rest); !token.empty(); token = nextToken(rest)) {
        Corner corner;
        if (!parseCorner(token, &corner)) return fail("face corner \"" + std::string(token) + "\" names no vertex");
        polygon.push_back(corner);
    }
    if (polygon.size() < 3) return fail("face with fewer than 3 corners");
    // Every triangle starts at the first corner: a face a b c d gives a b c and a c d, and n
    // corners give n - 2 triangles.
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        _corners.insert(_corners.end(), {polygon[0], polygon[i], polygon[i + 1]});
    }
    return true;
}

bool ObjReader::parseCorner(std::string_view token, Corner* corner) const {
    std::string_view parts[3];
    size_t count = 0;
    for (;;) {
        const size_t slash = token.find('/');
        // Two slashes already found, so another one would make a fourth part.
        if (count == 2 && slash != std::string_view::npos) return false;
        parts[count++] = token.substr(0, slash);
        if (slash == std::string_view::npos) break;
        token.remove_prefix(slash + 1);
    }
    int index = 0;
    if (!parseInt(parts[0], &index) || (corner->position = resolveIndex(index, _positions.size())) < 0) return false;
    // An empty middle part is allowed: "1//3" splits into "1", "" and "3" and leaves texCoord at
    // -1. An empty third part, as in "1/2/", fails in parseInt.
    if (count > 1 && !parts[1].empty() &&
        (!parseInt(parts[1], &index) || (corner->texCoord = resolveIndex(index, _texCoords.size())) < 0)) {
        return false;
    }
    if (count > 2 && (!parseInt(parts[2], &index) || (corner->normal = resolveIndex(index, _normals.size())) < 0)) {
        return false;
    }
    return true;
}

std::vector<Vec3> ObjReader::triangles() const {
    std::vector<Vec3> points;
    points.reserve(_corners.size());
    for (const Corner& corner : _corners) points.push_back(_positions[static_cast<size_t>(corner.position)]);
    return points;
}

ObjReader::VertexLayout ObjReader::vertexLayout() const {
    VertexLayout layout;
    for (const Corner& corner : _corners) {
        layout.hasNormals = layout.hasNormals || corner.normal >= 0;
        layout.hasTexCoords = layout.hasTexCoords || corner.texCoord >= 0;
    }
    // This order must match the order in which appendVertex writes the floats. With all three
    // attributes a vertex has 3 + 3 + 2 = 8 floats, or 32 bytes.
    layout.attribs.push_back(floatAttrib(GLProgram::VERTEX_ATTRIB_POSITION, 3));
    if (layout.hasNormals) layout.attribs.push_back(floatAttrib(GLProgram::VERTEX_ATTRIB_NORMAL, 3));
    if (layout.hasTexCoords) layout.attribs.push_back(floatAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2));
    return layout;
}

void ObjReader::appendVertex(const Corner& corner, const VertexLayout& layout, std::vector<float>& vertex) const {
    const Vec3& p = _positions[static_cast<size_t>(corner.position)];
    vertex.insert(vertex.end(), {p.x, p.y, p.z});
    if (layout.hasNormals) {
        // A corner without a normal still writes three floats, since every vertex of the mesh must
        // have the same size.
        const Vec3 n = corner.normal >= 0 ? _normals[static_cast<size_t>(corner.normal)] : Vec3();
        vertex.insert(vertex.end(), {n.x, n.y, n.z});
    }
    if (layout.hasTexCoords) {
        const Vec2 t = corner.texCoord >= 0 ? _texCoords[static_cast<size_t>(corner.texCoord)] : Vec2();
        vertex.insert(vertex.end(), {t.x, t.y});
    }
}

size_t ObjReader::fillMesh(size_t triangle, const VertexLayout& layout, MeshData& mesh,
                           std::vector<unsigned short>& indices) const {
    std::unordered_map<Corner, unsigned short, CornerHash> known;
    // Whole triangles until one would need a corner beyond the 16-bit range.
    for (; triangle * 3 < _corners.size(); ++triangle) {
        size_t fresh = 0;
        // A new corner used twice in one triangle counts twice, which can only end the block
        // early, never overfill it. An empty map has room for any triangle, so each call with
        // triangles left takes at least one and the loop in buildMeshes ends.
        for (size_t k = 0; k < 3; ++k) fresh += known.count(_corners[triangle * 3 + k]) ? 0 : 1;
        if (known.size() + fresh > kMaxCornersPerMesh) break;
        for (size_t k = 0; k < 3; ++k) {
            const Corner& corner = _corners[triangle * 3 + k];
            // The size before insertion is the new vertex's index. It stays in step with
            // mesh.vertex because a vertex is appended exactly when a corner is added.
            auto [it, added] = known.emplace(corner, static_cast<unsigned short>(known.size()));
            if (added) appendVertex(corner, layout, mesh.vertex);
            indices.push_back(it->second);
        }
    }
    return triangle;
}

namespace {

// Files the mesh under its id (the file's name, then name_1, name_2, ...) with a node showing it.
void addMeshAndNode(std::unique_ptr<MeshData> mesh, std::vector<unsigned short> indices, const std::string& name,
                    MeshDatas& meshDatas, NodeDatas& nodeDatas) {
    // Counts the meshes already in the list, so the bare name goes to the first mesh of an empty
    // list; "ship" is followed by "ship_1".
    const size_t number = meshDatas.meshDatas.size();
    const std::string id = number == 0 ? name : name + "_" + std::to_string(number);
    // The length of the whole vertex array in floats, not the size of one vertex.
    mesh->vertexSizeInFloat = static_cast<int>(mesh->vertex.size());
    // The box is computed from the indices, so this must come before they are moved away.
    mesh->subMeshAABB.push_back(Bundle3D::calculateAABB(mesh->vertex, mesh->getPerVertexSize(), indices));
    mesh->subMeshIndices.push_back(std::move(indices));
    mesh->subMeshIds.push_back(id);
    mesh->numIndex = 1;
    meshDatas.meshDatas.push_back(std::move(mesh));

    auto node = std::make_unique<NodeData>();
    node->id = id;
    auto model = std::make_unique<ModelData>();
    // The shared id is what ties the node's model to the sub-mesh filed above.
    model->subMeshId = id;
    node->modelNodeDatas.push_back(std::move(model));
    nodeDatas.nodes.push_back(std::move(node));
}

}  // namespace

void ObjReader::buildMeshes(const std::string& name, MeshDatas& meshDatas, NodeDatas& nodeDatas) const {
    const VertexLayout layout = vertexLayout();
    size_t triangle = 0;
    while (triangle * 3 < _corners.size()) {
        auto mesh = std::make_unique<MeshData>();
        mesh->attribs = layout.attribs;
        mesh->attribCount = static_cast<int>(layout.attribs.size());
        std::vector<unsigned short> indices;
        triangle = fillMesh(triangle, layout, *mesh, indices);
        addMeshAndNode(std::move(mesh), std::move(indices), name, meshDatas, nodeDatas);
    }
}

}  // namespace fw
