// The packed mesh reader: what a valid file becomes, the forms the format allows, every damaged
// file refused with nothing handed out, mutated files never crashing, and triangle lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "3d/Bundle3D.h"
#include "JXAttributeString.h"
#include "JXModelMesh.h"
#include "JXPackedMesh.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"

using namespace meshfile;

namespace {

// A test runs against a temporary folder of its own: SetUp makes it the search path and sends
// debug lines into `log`, the helpers write a mesh file into it, and read or readBytes pass that
// file through readPackedMesh. A test can therefore demand silence, or exactly one line, as well
// as a result.
class PackedMeshTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.file("data/meshes"));
        fw::FileUtils::getInstance()->setSearchPaths({dir.file("")});
        // The sink holds `this`, so TearDown has to take it out before the fixture object is
        // destroyed.
        fw::setDebugOutputSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override
    {
        fw::setDebugOutputSink(nullptr);
        fw::FileUtils::destroyInstance();
    }

    // A mesh model named "Crate" with id 7 whose file holds `bytes`.
    std::shared_ptr<JXModelMesh> meshWithFile(const std::string& bytes, const char* extension = "pack_mesh")
    {
        auto mesh = meshModel(extension);
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the reader opens the file. A second call replaces the earlier content, which the
        // table tests rely on; binary mode keeps line feeds as they are.
        std::ofstream(dir.file("data/meshes/JXModelMesh_ID7." + std::string(extension)), std::ios::binary) << bytes;
        return mesh;
    }
    // Writes no file. Used alone it stands for a mesh whose file is missing, or for one whose file
    // an earlier step of the test left in the folder.
    static std::shared_ptr<JXModelMesh> meshModel(const char* extension = "pack_mesh")
    {
        auto mesh = JXModelMesh::create();
        mesh->setId(7);
        mesh->setName("Crate");
        mesh->getAttribute<JXAttributeString>("Extension")->setValue(extension);
        return mesh;
    }

    // What one call of readPackedMesh gave. The pointers start out null and are filled by a
    // successful read, so mesh() and model(), which follow them without a check, may be called
    // once `ok` is true.
    struct Read {
        bool ok = false;
        std::unique_ptr<fw::NodeDatas> nodes;
        std::unique_ptr<fw::MeshDatas> meshes;
        std::unique_ptr<fw::MaterialDatas> materials;
        const fw::MeshData& mesh() const { return *meshes->meshDatas.at(0); }
        const fw::ModelData& model() const { return *nodes->nodes.at(0)->modelNodeDatas.at(0); }
    };
    Read read(const Value& file) { return readBytes(packed(file)); }
    Read readBytes(const std::string& bytes)
    {
        Read result;
        result.ok = readPackedMesh(meshWithFile(bytes), result.nodes, result.meshes, result.materials);
        return result;
    }

    fwtest::TempDir dir;
    std::vector<std::string> log;
};

std::vector<unsigned short> quadIndices() { return {0, 1, 2, 0, 2, 3}; }

// One element per known attribute name and an index element, buffers 0 and 1. The fifth vertex
// is far out but no index names it: the box covers the indexed vertices only.
TEST_F(PackedMeshTest, EveryKnownAttributeBecomesARecordInFileOrder)
{
    // The three arrays run in parallel: entry i is a name in the file, its number of floats and
    // the expected vertexAttrib. The sizes add up to 18 floats, the length of one vertex.
    const char* names[] = {"vertexTexCoord1", "vertexPosition", "vertexNormal",
                           "vertexJointWeights", "vertexTexCoord", "vertexJointIndices"};
    const int sizes[] = {2, 3, 3, 4, 2, 4};
    const int attribs[] = {3, 0, 6, 7, 2, 8};
    std::vector<float> vertices;
    const float positions[5][3] = {{-1, -2, 0}, {3, -2, 0}, {3, 4, 5}, {-1, 4, 0}, {100, 100, 100}};
    for (const auto& p : positions) {
        // One interleaved vertex of 18 floats in the order of `names`: vertexTexCoord1 0.5 0.5,
        // the position, normal 0 0 1, weights 1 0 0 0, vertexTexCoord 0 1, joint indices 0 1 2 3.
        // A change here must keep step with `sizes`.
        vertices.insert(vertices.end(), {0.5f, 0.5f, p[0], p[1], p[2], 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3});
    }
    Array attributes;
    for (int i = 0; i < 6; ++i) attributes.push_back(vertexAttribute(names[i], sizes[i]));
    attributes.push_back(indexAttribute());
    Value file = Map{{"buffers", Array{buffer(floats(vertices)), buffer(indices(quadIndices()))}},
                     {"attributes", attributes}};

    const Read result = read(file);
    ASSERT_TRUE(result.ok);
    const fw::MeshData& mesh = result.mesh();
    ASSERT_EQ(mesh.attribs.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh.attribs[i].size, sizes[i]) << i;
        EXPECT_EQ(mesh.attribs[i].type, 0x1406u) << i;
        EXPECT_EQ(mesh.attribs[i].vertexAttrib, attribs[i]) << i;
        EXPECT_EQ(mesh.attribs[i].attribSizeBytes, sizes[i] * 4) << i;
    }
    EXPECT_EQ(mesh.getPerVertexSize(), 18 * 4);
    EXPECT_EQ(mesh.vertex, vertices);
    EXPECT_EQ(mesh.subMeshIndices, std::vector<std::vector<unsigned short>>{quadIndices()});
    EXPECT_EQ(mesh.subMeshIds, std::vector<std::string>{"1"});
    ASSERT_EQ(mesh.subMeshAABB.size(), 1u);
    // The position is the second attribute, but the box takes the first three floats of a vertex.
    EXPECT_FLOAT_EQ(mesh.subMeshAABB[0]._min.x, 0.5f);
    // Those three floats are 0.5, 0.5 and the position's x, so the box's z runs over the x values
    // of vertices 0 to 3: -1, 3, 3, -1. That gives -1 to 3; had the fifth vertex counted, the
    // maximum would be 100.
    EXPECT_FLOAT_EQ(mesh.subMeshAABB[0]._max.z, 3.0f);
    EXPECT_FLOAT_EQ(mesh.subMeshAABB[0]._min.z, -1.0f);

    ASSERT_EQ(result.nodes->nodes.size(), 1u);
    EXPECT_TRUE(result.nodes->skeleton.empty());
    const fw::NodeData& node = *result.nodes->nodes[0];
    EXPECT_EQ(node.id, "Crate");
    EXPECT_EQ(node.transform, fw::Mat4::IDENTITY);
    EXPECT_TRUE(node.children.empty());
    ASSERT_EQ(node.modelNodeDatas.size(), 1u);
    EXPECT_EQ(result.model().subMeshId, "1");
    EXPECT_EQ(result.model().materialId, "");
    EXPECT_TRUE(result.model().bones.empty());
    EXPECT_TRUE(result.materials->materials.empty());
    EXPECT_TRUE(log.empty());
}

// Forms the format allows, each a change of the quad and what the reader makes of it.
struct ValidCase {
    const char* name;
    std::function<std::string()> file;
    std::function<void(const fw::MeshData&, const fw::ModelData&)> check;
};

// The result shared by the cases that end up as the plain quad: 4 vertices of 3 floats make 12,
// with one position record and two triangles. The model is not looked at; the parameter is there
// to fit ValidCase::check.
void expectQuad(const fw::MeshData& mesh, const fw::ModelData&)
{
    EXPECT_EQ(mesh.vertex.size(), 12u);
    EXPECT_EQ(mesh.subMeshIndices, std::vector<std::vector<unsigned short>>{quadIndices()});
    EXPECT_EQ(mesh.attribs.size(), 1u);
}

const ValidCase kValidCases[] = {
    {"no index element: buffer 1 holds the indices",
     [] {
         Value file = quad();
         file["attributes"].array().pop_back();
         return packed(file);
     },
     expectQuad},
    {"an unknown name is skipped, yet its buffer becomes the vertex buffer",
     [] {
         Value file = quad();
         // Buffer 0, which the position element names, holds 4 bytes of junk, and the real
         // vertices sit in buffer 2. The inserted element comes after the position and names
         // buffer 2, so the expected 12 floats appear only if the later vertex element decides the
         // buffer.
         file["buffers"] = Array{buffer(Bin{"junk"}), buffer(indices(quadIndices())),
                                 buffer(floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}))};
         file["attributes"].array().insert(file["attributes"].array().begin() + 1,
                                           vertexAttribute("vertexColor", 4, 2));
         return packed(file);
     },
     expectQuad},
    {"a type-2 element with no other keys is ignored",
     [] {
         Value file = quad();
         file["attributes"].array().push_back(Map{{"type", 2}});
         return packed(file);
     },
     expectQuad},
    {"a third buffer nobody names is ignored",
     [] {
         Value file = quad();
         // Three bytes are neither whole floats nor whole indices, so acceptance shows that the
         // content of an unnamed buffer is not measured. Its "data" key is still required, as a
         // case in kBrokenCases shows.
         file["buffers"].array().push_back(buffer(Bin{"abc"}));
         return packed(file);
     },
     expectQuad},
    {"bytes after the root map are ignored", [] { return packed(quad()) + "\xc1 junk \xff"; }, expectQuad},
    {"bin keys read like str keys",
     [] {
         Value file = Map{{Bin{"buffers"}, quad()["buffers"]}, {Bin{"attributes"}, quad()["attributes"]}};
         file[""] = 1;  // an unknown key is ignored
         return packed(file);
     },
     expectQuad},
    {"a later duplicate key replaces an earlier one",
     [] {
         Value file = Map{{"attributes", Array{}}};
         const Value valid = quad();
         // Pushing pairs straight onto the list keeps both "attributes" keys in the file. An empty
         // attribute list is refused when it stands alone, so the file reads well only because the
         // second one counts.
         for (const auto& pair : valid.map_) file.map().push_back(pair);
         return packed(file);
     },
     expectQuad},
    {"bones give names and inverse bind poses in order, column by column",
     [] {
         Value file = quad();
         Array transform;
         // Element k holds k, but for element 3, which holds 2.5: integers and floats stand in one
         // transform, and both have to be taken as numbers.
         for (int k = 0; k < 16; ++k) transform.push_back(k == 3 ? Value(2.5) : Value(k));
         file["bones"] = Array{Map{{"id", "hip"}, {"transform", transform}},
                               Map{{"id", Bin{"knee"}}, {"transform", transform}}};
         return packed(file);
     },
     [](const fw::MeshData& mesh, const fw::ModelData& model) {
         expectQuad(mesh, model);
         EXPECT_EQ(model.bones, (std::vector<std::string>{"hip", "knee"}));
         ASSERT_EQ(model.invBindPose.size(), 2u);
         // The sixteen numbers are copied straight into m. If rows and columns were swapped, m[3]
         // would hold element 12 and m[1] element 4, so those two checks tell the layouts apart.
         EXPECT_FLOAT_EQ(model.invBindPose[1].m[3], 2.5f);
         EXPECT_FLOAT_EQ(model.invBindPose[1].m[15], 15.0f);
         EXPECT_FLOAT_EQ(model.invBindPose[0].m[1], 1.0f);
     }},
    {"an empty bone list",
     [] {
         Value file = quad();
         file["bones"] = Array{};
         return packed(file);
     },
     [](const fw::MeshData& mesh, const fw::ModelData& model) {
         expectQuad(mesh, model);
         EXPECT_TRUE(model.bones.empty());
     }},
};

TEST_F(PackedMeshTest, FormsTheFormatAllows)
{
    for (const ValidCase& c : kValidCases) {
        SCOPED_TRACE(c.name);
        const Read result = readBytes(c.file());
        ASSERT_TRUE(result.ok);
        c.check(result.mesh(), result.model());
        EXPECT_EQ(result.nodes->nodes[0]->id, "Crate");
    }
    EXPECT_TRUE(log.empty());
}

// Damaged files: each is the quad with one thing broken, or raw bytes.
struct BrokenCase {
    const char* name;
    std::function<std::string()> file;
};

// Breaks the quad as a value tree and packs it afterwards, so the bytes stay well formed and the
// refusal has to come from the mesh rules, not from the decoding.
std::string quadWith(const std::function<void(Value&)>& breakIt)
{
    Value file = quad();
    breakIt(file);
    return packed(file);
}

// The raw strings test the decoding, with lengths that claim far more than follows, or 100000
// arrays one inside the other, where unbounded recursion would exhaust the stack. The size cases
// follow from the quad's 48 vertex bytes and 12 index bytes: "xy" makes 50, no multiple of 4; "x"
// makes 13, which is odd; a vertexSize of 5 leaves 2 of the 12 floats over; and with 4 vertices,
// index 4 is the first one too high.
const BrokenCase kBrokenCases[] = {
    {"empty file", [] { return std::string(); }},
    {"root not a map", [] { return packed(Array{quad()}); }},
    {"root a nil", [] { return std::string("\xc0", 1); }},
    {"a non-text key", [] { return quadWith([](Value& f) { f.map().emplace_back(Value(5), Value(1)); }); }},
    {"an empty root map", [] { return packed(Map{}); }},
    {"no buffers", [] { return quadWith([](Value& f) { f.erase("buffers"); }); }},
    {"no attributes", [] { return quadWith([](Value& f) { f.erase("attributes"); }); }},
    {"buffers not an array", [] { return quadWith([](Value& f) { f["buffers"] = Map{{"data", Bin{}}}; }); }},
    {"attributes not an array", [] { return quadWith([](Value& f) { f["attributes"] = "position"; }); }},
    {"empty buffers", [] { return quadWith([](Value& f) { f["buffers"] = Array{}; }); }},
    {"an empty vertex buffer", [] { return quadWith([](Value& f) { f["buffers"][0]["data"] = Bin{}; }); }},
    {"empty attributes", [] { return quadWith([](Value& f) { f["attributes"] = Array{}; }); }},
    {"an attribute not a map", [] { return quadWith([](Value& f) { f["attributes"].array().push_back(1); }); }},
    {"an attribute without type", [] { return quadWith([](Value& f) { f["attributes"][0].erase("type"); }); }},
    {"a text type", [] { return quadWith([](Value& f) { f["attributes"][0]["type"] = "0"; }); }},
    {"a vertex attribute without buffer", [] { return quadWith([](Value& f) { f["attributes"][0].erase("buffer"); }); }},
    {"a vertex attribute without name", [] { return quadWith([](Value& f) { f["attributes"][0].erase("name"); }); }},
    {"a vertex attribute with a number as name", [] { return quadWith([](Value& f) { f["attributes"][0]["name"] = 3; }); }},
    {"a vertex attribute without vertexSize",
     [] { return quadWith([](Value& f) { f["attributes"][0].erase("vertexSize"); }); }},
    {"an unknown attribute without vertexSize",
     [] {
         return quadWith([](Value& f) {
             Value unknown = vertexAttribute("vertexColor", 4);
             unknown.erase("vertexSize");
             f["attributes"].array().insert(f["attributes"].array().begin(), unknown);
         });
     }},
    {"an index attribute without buffer", [] { return quadWith([](Value& f) { f["attributes"][1].erase("buffer"); }); }},
    {"a buffer without data", [] { return quadWith([](Value& f) { f["buffers"][1].erase("data"); }); }},
    {"a buffer with str data", [] { return quadWith([](Value& f) { f["buffers"][1]["data"] = "\x01\x00"; }); }},
    {"an unnamed third buffer without data",
     [] { return quadWith([](Value& f) { f["buffers"].array().push_back(Map{{"size", 4}}); }); }},
    {"bones not an array", [] { return quadWith([](Value& f) { f["bones"] = Map{}; }); }},
    {"a bone without id",
     [] { return quadWith([](Value& f) { f["bones"] = Array{Map{{"transform", Array(16, Value(1))}}}; }); }},
    {"a bone id that is a number",
     [] { return quadWith([](Value& f) { f["bones"] = Array{Map{{"id", 4}, {"transform", Array(16, Value(1))}}}; }); }},
    {"a bone without transform", [] { return quadWith([](Value& f) { f["bones"] = Array{Map{{"id", "hip"}}}; }); }},
    {"a bone transform of 15 numbers",
     [] { return quadWith([](Value& f) { f["bones"] = Array{Map{{"id", "a"}, {"transform", Array(15, Value(1))}}}; }); }},
    {"a bone transform holding text",
     [] {
         return quadWith([](Value& f) {
             Array transform(16, Value(1.5));
             transform[9] = "x";
             f["bones"] = Array{Map{{"id", "a"}, {"transform", transform}}};
         });
     }},
    {"a type beyond 32 bits", [] { return quadWith([](Value& f) { f["attributes"][1]["type"] = std::int64_t(1) << 32; }); }},
    {"a buffer index below 32 bits",
     [] { return quadWith([](Value& f) { f["attributes"][1]["buffer"] = -(std::int64_t(1) << 31) - 1; }); }},
    {"a vertexSize that is a float", [] { return quadWith([](Value& f) { f["attributes"][0]["vertexSize"] = 3.5; }); }},
    {"a vertexSize of 0", [] { return quadWith([](Value& f) { f["attributes"][0]["vertexSize"] = 0; }); }},
    {"a negative vertexSize", [] { return quadWith([](Value& f) { f["attributes"][0]["vertexSize"] = -3; }); }},
    {"a huge vertexSize",
     [] { return quadWith([](Value& f) { f["attributes"][0]["vertexSize"] = std::int64_t(INT32_MAX); }); }},
    {"vertices not whole vertices", [] { return quadWith([](Value& f) { f["attributes"][0]["vertexSize"] = 5; }); }},
    {"no known attribute",
     [] { return quadWith([](Value& f) { f["attributes"][0]["name"] = "vertexColor"; }); }},
    {"a vertex buffer not whole floats",
     [] { return quadWith([](Value& f) { f["buffers"][0]["data"].text += "xy"; }); }},
    {"an odd index buffer",
     [] { return quadWith([](Value& f) { f["buffers"][1]["data"].text += "x"; }); }},
    {"no index buffer: the only buffer named is the vertex buffer",
     [] { return quadWith([](Value& f) { f["attributes"][1]["buffer"] = 0; }); }},
    {"no index buffer: one buffer only",
     [] {
         return quadWith([](Value& f) {
             // Both go: without an index element the reader falls back on buffer 1, and here there
             // is no buffer 1 to fall back on.
             f["buffers"].array().pop_back();
             f["attributes"].array().pop_back();
         });
     }},
    {"an index at the vertex count",
     [] { return quadWith([](Value& f) { f["buffers"][1] = buffer(indices({0, 1, 4})); }); }},
    {"the vertex buffer index names no buffer",
     [] { return quadWith([](Value& f) { f["attributes"][0]["buffer"] = 9; }); }},
    {"a truncated file",
     [] {
         const std::string bytes = packed(quad());
         return bytes.substr(0, bytes.size() - 5);
     }},
    {"an array claiming four billion elements", [] { return std::string("\x81\xa7" "buffers\xdd\xff\xff\xff\xff", 14); }},
    {"a bin claiming four gigabytes", [] { return std::string("\x81\xa4" "data\xc6\xff\xff\xff\xff\x00", 12); }},
    {"arrays nested far deeper than a mesh", [] { return std::string(100000, '\x91'); }},
};

TEST_F(PackedMeshTest, DamagedFilesAreRefusedWithNothingHandedOut)
{
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Records the caller already holds stay as they are.
        Read result;
        // Nodes are set and the other two left null, so a round checks both that an existing
        // record is not replaced and that no new one is made. The reader may therefore assign its
        // outputs only once the whole file has been accepted.
        result.nodes = std::make_unique<fw::NodeDatas>();
        fw::NodeDatas* before = result.nodes.get();
        result.ok = readPackedMesh(meshWithFile(c.file()), result.nodes, result.meshes, result.materials);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.nodes.get(), before);
        EXPECT_EQ(result.meshes, nullptr);
        EXPECT_EQ(result.materials, nullptr);
        ASSERT_EQ(log.size(), 1u) << ::testing::PrintToString(log);
        EXPECT_NE(log[0].find("data/meshes/JXModelMesh_ID7.pack_mesh"), std::string::npos) << log[0];
    }
}

TEST_F(PackedMeshTest, MissingFileIsRefused)
{
    Read result;
    EXPECT_FALSE(readPackedMesh(meshModel(), result.nodes, result.meshes, result.materials));
    EXPECT_EQ(result.meshes, nullptr);
    // Counted before the next call, which looks for the missing file again and may log a line of
    // its own.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(readMeshTriangles(meshModel()).empty());
}

// Every single-byte change and every truncation of two valid files: the reader never crashes,
// and whatever it accepts keeps its indices inside the vertices.
TEST_F(PackedMeshTest, MutatedFilesNeverBreakTheReader)
{
    Value skinned = quad();
    skinned["bones"] = Array{Map{{"id", "hip"}, {"transform", Array(16, Value(0.5))}}};
    for (const std::string& seed : {packed(quad()), packed(skinned)}) {
        std::vector<std::string> mutants;
        // For every byte: one file cut off before it, five with the byte replaced and one with its
        // lowest bit flipped, seven in all. At i = 0 the cut gives an empty file; a seed of 100
        // bytes would give 700 mutants.
        for (size_t i = 0; i < seed.size(); ++i) {
            mutants.push_back(seed.substr(0, i));
            // Among them is 0xdd, the byte that opens the array of four billion elements in
            // kBrokenCases. Where a byte has the value already, the mutant equals the seed and is
            // simply accepted.
            for (unsigned char value : {0x00, 0xff, 0x7f, 0xc1, 0xdd}) {
                std::string mutant = seed;
                mutant[i] = static_cast<char>(value);
                mutants.push_back(mutant);
            }
            std::string flipped = seed;
            // Turns a number into its neighbour, 2 into 3 and 3 into 2: counts and indices off by
            // one, which the coarse values above do not give.
            flipped[i] = static_cast<char>(flipped[i] ^ 0x01);
            mutants.push_back(flipped);
        }
        for (const std::string& mutant : mutants) {
            JXPackedMeshRecords records;
            std::string error;
            const auto* bytes = reinterpret_cast<const unsigned char*>(mutant.data());
            // Works on memory, so no file is written per mutant. Acceptance is allowed, as a
            // changed byte inside a float still makes a valid mesh; a refusal has to come with a
            // text.
            if (!readPackedMeshBytes(bytes, mutant.size(), "m", records, &error)) {
                EXPECT_FALSE(error.empty());
                continue;
            }
            const fw::MeshData& mesh = *records.meshDatas->meshDatas.at(0);
            // Floats times 4 over bytes per vertex: 12 * 4 / 12 = 4 for the quad. The division
            // needs a stride above 0, which the reader must ensure by refusing a vertexSize of 0.
            const size_t vertexCount = mesh.vertex.size() * 4 / static_cast<size_t>(mesh.getPerVertexSize());
            for (unsigned short index : mesh.subMeshIndices.at(0)) ASSERT_LT(index, vertexCount);
        }
    }
}

TEST_F(PackedMeshTest, TrianglesOfAPackedQuadInIndexOrder)
{
    const std::vector<fw::Vec3> corners = readMeshTriangles(meshWithFile(packed(quad())));
    // The corners in index order 0 1 2 0 2 3: three per triangle, with corners 0 and 2 given twice
    // since nothing is shared between triangles.
    const std::vector<fw::Vec3> expected = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_EQ(corners, expected);
    // The file is read again at every call.
    std::ofstream(dir.file("data/meshes/JXModelMesh_ID7.pack_mesh"), std::ios::binary) << "";
    EXPECT_TRUE(readMeshTriangles(meshModel()).empty());
}

TEST_F(PackedMeshTest, TrianglesOfAnObjMeshComeFromThePlatform)
{
    // Face indices in an OBJ file count from 1, so `f 1 2 3` names the three vertices in the order
    // they are written.
    auto mesh = meshWithFile("v 0 0 0\nv 2 0 0\nv 0 3 0\nf 1 2 3\n", "obj");
    const std::vector<fw::Vec3> expected = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};
    EXPECT_EQ(readMeshTriangles(mesh), expected);
    // The result must equal what the platform gives for the same path, so the "obj" extension has
    // to lead past the packed reader.
    EXPECT_EQ(readMeshTriangles(mesh), fw::Bundle3D::getTrianglesList(mesh->getPath()));
}

}  // namespace
