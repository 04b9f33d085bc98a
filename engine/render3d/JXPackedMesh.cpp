/*
 * Reads a packed mesh, a MessagePack map of buffers, attributes and optional bones, into the
 * framework's node, mesh and material records. readPackedMesh loads the file and passes its bytes
 * to readPackedMeshBytes, which unpacks them into a zone and runs the parser over the resulting
 * tree; readMeshTriangles takes the same path to get a flat list of corners. Bad content is thrown
 * as InvalidMesh where it is found and caught in one place, so the caller's records are replaced
 * only by a complete mesh.
 */
#include "JXPackedMesh.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string_view>

#include <msgpack.hpp>

#include "3d/Bundle3D.h"
#include "JXDebugLog.h"
#include "JXModelMesh.h"
#include "fs/FileUtils.h"
#include "gl/GLProgram.h"

namespace {

constexpr std::size_t kPackedMeshZoneChunkSize = 8192;
// The format nests root map > array > map > array; anything much deeper is not a mesh.
constexpr std::size_t kPackedMeshMaxDepth = 16;
constexpr int kFloatBytes = 4;
constexpr int kIndexBytes = 2;

// What makes a file invalid, thrown inside the reader and turned into its false result.
class InvalidMesh : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using TextMap = std::map<std::string, const msgpack::object*, std::less<>>;

// Keys, names and ids may arrive as either str or bin, and both are accepted.
bool isText(const msgpack::object& object)
{
    return object.type == msgpack::type::STR || object.type == msgpack::type::BIN;
}

// Check with isText first: an object of another type would be read through the wrong member of the
// union. The length comes from the object, so the bytes need no terminator.
std::string packedMeshTextOf(const msgpack::object& object)
{
    if (object.type == msgpack::type::STR) return std::string(object.via.str.ptr, object.via.str.size);
    return std::string(object.via.bin.ptr, object.via.bin.size);
}

// A map whose keys are all text (str or bin); a later duplicate replaces an earlier one.
TextMap textMap(const msgpack::object& object, const char* what)
{
    if (object.type != msgpack::type::MAP) throw InvalidMesh(std::string(what) + " is not a map");
    TextMap map;
    const msgpack::object_map& pairs = object.via.map;
    for (std::uint32_t i = 0; i < pairs.size; ++i) {
        if (!isText(pairs.ptr[i].key)) throw InvalidMesh(std::string(what) + " has a key that is not text");
        // The map copies the keys but only points at the values, so it must not outlive the zone
        // that holds the unpacked tree.
        map.insert_or_assign(packedMeshTextOf(pairs.ptr[i].key), &pairs.ptr[i].val);
    }
    return map;
}

const msgpack::object& packedMeshRequired(const TextMap& map, std::string_view key, const char* what)
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto found = map.find(key);
    if (found == map.end()) throw InvalidMesh(std::string(what) + " has no \"" + std::string(key) + "\"");
    return *found->second;
}

const msgpack::object_array& arrayOf(const msgpack::object& object, const char* what)
{
    if (object.type != msgpack::type::ARRAY) throw InvalidMesh(std::string(what) + " is not an array");
    return object.via.array;
}

// A MessagePack integer that fits a signed 32-bit value.
int int32Of(const TextMap& map, std::string_view key, const char* what)
{
    const msgpack::object& object = packedMeshRequired(map, key, what);
    // The two signs have their own object types and union members, so each branch checks just the
    // bound it can cross: 2147483647 passes and 2147483648 is refused.
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::uint64_t highest = std::numeric_limits<std::int32_t>::max();
    if (object.type == msgpack::type::POSITIVE_INTEGER && object.via.u64 <= highest) {
        return static_cast<int>(object.via.u64);
    }
    if (object.type == msgpack::type::NEGATIVE_INTEGER && object.via.i64 >= lowest) {
        return static_cast<int>(object.via.i64);
    }
    throw InvalidMesh(std::string(what) + " \"" + std::string(key) + "\" is not a 32-bit integer");
}

float numberOf(const msgpack::object& object)
{
    switch (object.type) {
    case msgpack::type::POSITIVE_INTEGER: return static_cast<float>(object.via.u64);
    case msgpack::type::NEGATIVE_INTEGER: return static_cast<float>(object.via.i64);
    // msgpack keeps both float widths in the double member, so one conversion serves both.
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return static_cast<float>(object.via.f64);
    default: throw InvalidMesh("a bone transform holds something other than a number");
    }
}

// Framework vertex attribute of a packed attribute name; -1 for a name the format does not know.
int vertexAttribOf(std::string_view name)
{
    // The keys are views of string literals, which live as long as the program.
    static const std::map<std::string_view, int> attribs = {
        {"vertexPosition", fw::GLProgram::VERTEX_ATTRIB_POSITION},
        {"vertexNormal", fw::GLProgram::VERTEX_ATTRIB_NORMAL},
        {"vertexTexCoord", fw::GLProgram::VERTEX_ATTRIB_TEX_COORD},
        {"vertexTexCoord1", fw::GLProgram::VERTEX_ATTRIB_TEX_COORD1},
        {"vertexJointWeights", fw::GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT},
        {"vertexJointIndices", fw::GLProgram::VERTEX_ATTRIB_BLEND_INDEX},
    };
    auto found = attribs.find(name);
    return found == attribs.end() ? -1 : found->second;
}

// Little-endian 32-bit floats.
std::vector<float> floatsOf(const msgpack::object_bin& bin)
{
    // The division drops a tail shorter than a float; readBuffers refuses such lengths before it
    // calls this.
    std::vector<float> floats(bin.size / kFloatBytes);
    if (floats.empty()) return floats;  // an empty bin may hold no pointer at all
    // Where the machine's own order matches the file's, the bytes are copied whole; elsewhere each
    // value is put together byte by byte.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(floats.data(), bin.ptr, floats.size() * kFloatBytes);
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(bin.ptr);
        for (std::size_t i = 0; i < floats.size(); ++i) {
            const unsigned char* b = bytes + i * kFloatBytes;
            // The bytes 00 00 80 3F make 0x3F800000, which is 1.0.
            floats[i] = std::bit_cast<float>(std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 |
                                             std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24);
        }
    }
    return floats;
}

// Little-endian unsigned 16-bit indices.
std::vector<unsigned short> indicesOf(const msgpack::object_bin& bin)
{
    std::vector<unsigned short> indices(bin.size / kIndexBytes);
    // Read as unsigned bytes, or a value of 0x80 and above could be sign-extended and spoil the
    // other half of the index. An empty bin needs no check here, because the loop then never
    // touches the pointer.
    const auto* bytes = reinterpret_cast<const unsigned char*>(bin.ptr);
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // The bytes 34 12 make 0x1234, which is index 4660.
        indices[i] = static_cast<unsigned short>(bytes[i * 2] | bytes[i * 2 + 1] << 8);
    }
    return indices;
}

// The first object of the bytes. A truncated or damaged object, and a length the bytes cannot
// hold (each array element and string byte takes at least one byte of input, each map pair two),
// is refused before any memory is reserved for it.
msgpack::object packedMeshUnpackRoot(msgpack::zone& zone, const unsigned char* bytes, std::size_t size)
{
    const std::size_t most = std::min<std::size_t>(size, UINT32_MAX);
    // The limits stand for array elements, map pairs, str, bin and ext bytes, and depth. An input
    // of 100 bytes may thus declare up to 100 array elements but only 50 map pairs.
    const msgpack::unpack_limit limit(most, most / 2, most, most, most, kPackedMeshMaxDepth);
    // Receives the end of the first object. It is not looked at afterwards, so bytes that follow
    // the object are ignored.
    std::size_t offset = 0;
    bool referenced = false;
    try {
        return msgpack::unpack(zone, reinterpret_cast<const char*>(bytes), size, offset, referenced, nullptr,
                               nullptr, limit);
    } catch (const msgpack::unpack_error& error) {
        throw InvalidMesh(std::string("the data is not one whole MessagePack object (") + error.what() + ")");
    }
}

// Walks the unpacked tree and fills a mesh and a model that it holds by reference, so both must
// outlive it. A throw part way leaves them half filled, and the caller has to discard them. One
// parser serves one parse, since the lists are appended to and never cleared.
class PackedMeshParser {
public:
    PackedMeshParser(fw::MeshData& mesh, fw::ModelData& model) : _mesh(mesh), _model(model) {}

    void parse(const msgpack::object& rootObject)
    {
        const TextMap root = textMap(rootObject, "the root");
        if (root.empty()) throw InvalidMesh("the root map is empty");
        const msgpack::object_array& buffers = arrayOf(packedMeshRequired(root, "buffers", "the root"), "\"buffers\"");
        const msgpack::object_array& attributes = arrayOf(packedMeshRequired(root, "attributes", "the root"), "\"attributes\"");
        auto bones = root.find("bones");
        // Called only for its check, so that bones of a wrong type are refused before any geometry
        // is read. A mesh without bones is valid.
        if (bones != root.end()) arrayOf(*bones->second, "\"bones\"");
        if (buffers.size == 0) throw InvalidMesh("\"buffers\" is empty");
        if (attributes.size == 0) throw InvalidMesh("\"attributes\" is empty");

        // Attributes come first because they say which buffer holds the vertices and which the
        // indices. The geometry check comes last because it compares the results of both steps.
        readAttributes(attributes);
        readBuffers(buffers);
        if (bones != root.end()) readBones(bones->second->via.array);
        checkGeometry();
    }

private:
    void readAttributes(const msgpack::object_array& attributes)
    {
        for (std::uint32_t i = 0; i < attributes.size; ++i) {
            const TextMap element = textMap(attributes.ptr[i], "an attribute");
            const int type = int32Of(element, "type", "an attribute");
            // Type 0 describes one part of a vertex and type 1 names the index buffer; other types
            // are passed over.
            if (type == 0) {
                // There is one vertex buffer for the whole mesh: if attributes name different
                // ones, the last in the list decides, even when its name is unknown.
                _vertexBuffer = int32Of(element, "buffer", "a vertex attribute");
                const msgpack::object& name = packedMeshRequired(element, "name", "a vertex attribute");
                if (!isText(name)) throw InvalidMesh("a vertex attribute \"name\" is not text");
                const int vertexSize = int32Of(element, "vertexSize", "a vertex attribute");
                const int vertexAttrib = vertexAttribOf(packedMeshTextOf(name));
                // An unknown attribute gets no entry in the mesh, and its size is not
                // range-checked.
                if (vertexAttrib < 0) continue;
                // A vertex of 0 or fewer floats, or one so wide its byte size overflows, is no vertex.
                if (vertexSize <= 0 || vertexSize > std::numeric_limits<int>::max() / (kFloatBytes * 8)) {
                    throw InvalidMesh("a vertex attribute has \"vertexSize\" " + std::to_string(vertexSize));
                }
                _mesh.attribs.push_back({vertexSize, 0x1406, vertexAttrib, vertexSize * kFloatBytes});
            } else if (type == 1) {
                _indexBuffer = int32Of(element, "buffer", "an index attribute");
            }
        }
        _mesh.attribCount = static_cast<int>(_mesh.attribs.size());
    }

    void readBuffers(const msgpack::object_array& buffers)
    {
        for (std::uint32_t i = 0; i < buffers.size; ++i) {
            const TextMap buffer = textMap(buffers.ptr[i], "a buffer");
            // Each buffer must carry bin data, including one that no attribute refers to.
            const msgpack::object& data = packedMeshRequired(buffer, "data", "a buffer");
            if (data.type != msgpack::type::BIN) throw InvalidMesh("a buffer's \"data\" is not bin");
            // Compared as signed 64-bit values, so a negative buffer number from the file matches
            // no buffer instead of wrapping to a large index.
            const auto index = static_cast<std::int64_t>(i);
            // If both numbers name the same buffer, it is read as vertices, and checkGeometry then
            // refuses the mesh for having no indices.
            if (index == _vertexBuffer) {
                if (data.via.bin.size % kFloatBytes != 0) throw InvalidMesh("the vertex buffer is not whole floats");
                _mesh.vertex = floatsOf(data.via.bin);
            } else if (index == _indexBuffer) {
                if (data.via.bin.size % kIndexBytes != 0) throw InvalidMesh("the index buffer has an odd length");
                _mesh.subMeshIndices.push_back(indicesOf(data.via.bin));
            }
        }
        // This counts floats, not vertices or bytes.
        _mesh.vertexSizeInFloat = static_cast<int>(_mesh.vertex.size());
        // This counts index lists, not indices: it is 1 for a mesh that passes checkGeometry.
        _mesh.numIndex = static_cast<int>(_mesh.subMeshIndices.size());
    }

    void readBones(const msgpack::object_array& bones)
    {
        for (std::uint32_t i = 0; i < bones.size; ++i) {
            const TextMap bone = textMap(bones.ptr[i], "a bone");
            const msgpack::object& id = packedMeshRequired(bone, "id", "a bone");
            if (!isText(id)) throw InvalidMesh("a bone \"id\" is not text");
            const msgpack::object_array& transform = arrayOf(packedMeshRequired(bone, "transform", "a bone"), "a bone transform");
            if (transform.size != 16) throw InvalidMesh("a bone transform does not hold 16 numbers");
            fw::Mat4 inverseBindPose;
            // The numbers are taken in file order, without transposing. A value that is not a
            // number throws before either list below has grown.
            for (std::uint32_t k = 0; k < 16; ++k) inverseBindPose.m[k] = numberOf(transform.ptr[k]);
            // The two lists are pushed together, so a bone's name and its inverse bind pose share
            // one position.
            _model.bones.push_back(packedMeshTextOf(id));
            _model.invBindPose.push_back(inverseBindPose);
        }
    }

    // The vertices must be whole vertices of the attributes, and every index must name one of
    // them: the bounding box and the draw read the vertices the indices name.
    void checkGeometry() const
    {
        // Tested first because the loop below and readPackedMeshBytes take the first index list
        // without asking whether there is one.
        if (_mesh.subMeshIndices.empty()) throw InvalidMesh("the mesh has no index buffer");
        const int vertexBytes = _mesh.getPerVertexSize();
        // Also keeps the remainder and the division below from dividing by zero.
        if (vertexBytes == 0) throw InvalidMesh("the mesh has no known vertex attribute");
        const std::size_t floatsPerVertex = static_cast<std::size_t>(vertexBytes / kFloatBytes);
        if (_mesh.vertex.size() % floatsPerVertex != 0) {
            throw InvalidMesh("the vertex buffer is not a whole number of vertices");
        }
        // With 32 bytes, or 8 floats, per vertex, a buffer of 24 floats holds 3 vertices: index 2
        // passes and index 3 is refused.
        const std::size_t vertexCount = _mesh.vertex.size() / floatsPerVertex;
        for (unsigned short index : _mesh.subMeshIndices.front()) {
            if (index >= vertexCount) {
                throw InvalidMesh("index " + std::to_string(index) + " is beyond the " + std::to_string(vertexCount) +
                                  " vertices");
            }
        }
    }

    fw::MeshData& _mesh;
    fw::ModelData& _model;
    // The buffer numbers that apply when no attribute names one: vertices in the first buffer,
    // indices in the second.
    std::int64_t _vertexBuffer = 0;
    std::int64_t _indexBuffer = 1;
};

}  // namespace

// Works on local objects throughout and moves them into the caller's records as the last step, so
// on failure those records keep what they held. Exceptions derived from std::exception end here as
// a false result.
bool readPackedMeshBytes(const unsigned char* bytes, std::size_t size, const std::string& nodeName,
                         JXPackedMeshRecords& records, std::string* error)
{
    try {
        if (bytes == nullptr || size == 0) throw InvalidMesh("the file is empty");
        auto mesh = std::make_unique<fw::MeshData>();
        auto model = std::make_unique<fw::ModelData>();
        model->subMeshId = "1";
        {
            // The zone owns the unpacked tree and is freed at the end of this block. By then the
            // parser has copied the floats, indices and names it needs into the mesh and the
            // model.
            msgpack::zone zone(kPackedMeshZoneChunkSize);
            PackedMeshParser(*mesh, *model).parse(packedMeshUnpackRoot(zone, bytes, size));
        }
        const std::vector<unsigned short>& indices = mesh->subMeshIndices.front();
        // Must follow the parse: the box is worked out from the vertices the indices name, and
        // checkGeometry has made sure that they exist.
        mesh->subMeshAABB.push_back(fw::Bundle3D::calculateAABB(mesh->vertex, mesh->getPerVertexSize(), indices));
        // The same id as the model's subMeshId above, which ties the model to this index list.
        mesh->subMeshIds.push_back("1");

        auto node = std::make_unique<fw::NodeData>();
        node->id = nodeName;
        node->modelNodeDatas.push_back(std::move(model));
        // The material records are made but stay empty, as the reader takes no materials from the
        // file.
        JXPackedMeshRecords result{std::make_unique<fw::NodeDatas>(), std::make_unique<fw::MeshDatas>(),
                                   std::make_unique<fw::MaterialDatas>()};
        result.nodeDatas->nodes.push_back(std::move(node));
        result.meshDatas->meshDatas.push_back(std::move(mesh));
        records = std::move(result);
        return true;
    } catch (const std::exception& failure) {
        // InvalidMesh, msgpack's own errors and allocation failures alike.
        if (error) *error = failure.what();
        return false;
    }
}

bool readPackedMesh(const std::shared_ptr<JXModelMesh>& mesh, std::unique_ptr<fw::NodeDatas>& nodeDatas,
                    std::unique_ptr<fw::MeshDatas>& meshDatas, std::unique_ptr<fw::MaterialDatas>& materialDatas)
{
    // A null mesh fails without a log line, as there is no path to report.
    if (!mesh) return false;
    const std::string path = mesh->getPath();
    const fw::Data data = fw::FileUtils::getInstance()->getDataFromFile(path);
    JXPackedMeshRecords records;
    std::string error;
    if (data.isNull()) {
        error = "the file is missing or empty";
    } else if (readPackedMeshBytes(data.getBytes(), static_cast<std::size_t>(data.getSize()), mesh->getName(), records,
                                   &error)) {
        // The three outputs are replaced together and only on success; after a failure they still
        // hold what the caller passed in.
        nodeDatas = std::move(records.nodeDatas);
        meshDatas = std::move(records.meshDatas);
        materialDatas = std::move(records.materialDatas);
        return true;
    }
    debugLog("JXPackedMesh - cannot read mesh \"%s\": %s", path.c_str(), error.c_str());
    return false;
}

std::vector<fw::Vec3> readMeshTriangles(const std::shared_ptr<JXModelMesh>& mesh)
{
    if (!mesh) return {};
    // Files with another extension go to the framework's own reader.
    if (mesh->getExtension() != "pack_mesh") return fw::Bundle3D::getTrianglesList(mesh->getPath());

    std::unique_ptr<fw::NodeDatas> nodeDatas;
    std::unique_ptr<fw::MeshDatas> meshDatas;
    std::unique_ptr<fw::MaterialDatas> materialDatas;
    // A file that cannot be read gives an empty list; readPackedMesh has already logged why.
    if (!readPackedMesh(mesh, nodeDatas, meshDatas, materialDatas)) return {};
    std::vector<fw::Vec3> corners;
    for (const auto& meshData : meshDatas->meshDatas) {
        const std::size_t floatsPerVertex = static_cast<std::size_t>(meshData->getPerVertexSize() / kFloatBytes);
        for (const auto& indices : meshData->subMeshIndices) {
            // Corners are written out in index order and shared vertices are repeated: indices 0 1
            // 2 2 1 3 give six corners from four vertices.
            for (unsigned short index : indices) {
                // The reader guarantees whole vertices of at least one float; a vertex of fewer
                // than three floats reads its missing coordinates as 0.
                const float* v = meshData->vertex.data() + index * floatsPerVertex;
                // The first three floats of a vertex are taken as its position whatever the
                // attributes say, so the position has to come first in the vertex.
                corners.emplace_back(v[0], floatsPerVertex > 1 ? v[1] : 0.0f, floatsPerVertex > 2 ? v[2] : 0.0f);
            }
        }
    }
    return corners;
}
