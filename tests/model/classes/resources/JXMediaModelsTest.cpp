/*
 * Tests the models that stand for media files: how sound, font, mesh and animation models derive a
 * path from their id and extension, how a mesh keeps its enumeration values, and how a skeleton
 * stores its joint tree. The skeleton tests share one five-joint tree and compare it as text
 * through describe(), so a lost, moved or altered joint shows up as a different string. Packing is
 * checked both after a trip through bytes and directly on the written map, since number types can
 * change on the way.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXModelFont.h"
#include "JXModelKeyframeAnimation.h"
#include "JXModelMesh.h"
#include "JXModelSkeleton.h"
#include "JXModelSound.h"
#include "model/fixtures/JXResourceModelTest.h"

namespace {

class MediaModels : public JXResourceModelTest {
protected:
    // Only element 12 of the matrix is set. It serves as a number by which describe() recognises
    // the joint.
    static std::unique_ptr<fw::NodeData> joint(const std::string& id, float x)
    {
        auto node = std::make_unique<fw::NodeData>();
        node->id = id;
        node->transform.m[12] = x;
        return node;
    }

    // root "hip" (two children, the second with a child of its own) and a second root "tail".
    static std::shared_ptr<JXModelSkeleton> skeleton()
    {
        auto model = JXModelSkeleton::create();
        auto hip = joint("hip", 1);
        hip->children.push_back(joint("leftLeg", 2));
        auto right = joint("rightLeg", 3);
        right->children.push_back(joint("rightFoot", 4));
        // rightFoot is attached before this line because the move leaves right empty; the tree
        // owns its joints through unique pointers.
        hip->children.push_back(std::move(right));
        model->getNodes().push_back(std::move(hip));
        model->getNodes().push_back(joint("tail", 5));
        return model;
    }

    // "id:x(children)" of a tree, depth first.
    static std::string describe(const std::vector<std::unique_ptr<fw::NodeData>>& nodes)
    {
        std::string text;
        for (const auto& node : nodes) {
            // The cast drops the fraction, so the text reads "hip:1" and not "hip:1.000000".
            text += node->id + ":" + std::to_string(static_cast<int>(node->transform.m[12]));
            if (!node->children.empty()) {
                text += "(" + describe(node->children) + ")";
            }
            // The blank follows the last node of a level too, which is why the expected strings
            // contain "rightFoot:4 ) ) tail:5 ".
            text += " ";
        }
        return text;
    }
};

}  // namespace

TEST_F(MediaModels, ResourceFileNames)
{
    auto sound = JXModelSound::create();
    sound->setId(7);
    EXPECT_EQ(sound->getPath(), store()->getDataFolder() + "/sounds/JXModelSound_ID7.mp3");
    auto font = JXModelFont::create();
    font->setId(31);
    EXPECT_EQ(font->getPath(), "data/fonts/JXModelFont_ID31.fnt");
    EXPECT_EQ(font->getName(), "Default Font");

    auto mesh = JXModelMesh::create();
    mesh->setId(7);
    EXPECT_EQ(mesh->getPath(), "data/meshes/JXModelMesh_ID7.obj");
    // The path is put together from the current attribute value, so a new extension shows in the
    // next getPath() without any further call.
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("fbx");
    EXPECT_EQ(mesh->getPath(), "data/meshes/JXModelMesh_ID7.fbx");
    EXPECT_EQ(mesh->getExtension(), "fbx");
    mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
    EXPECT_EQ(mesh->getPath(), "data/meshes/JXModelMesh_ID7.pack_mesh");

    auto animation = JXModelKeyframeAnimation::create();
    animation->setId(9);
    EXPECT_EQ(animation->getPath(), "data/animations/JXModelKeyframeAnimation_ID9.pack_animation");
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.0f);
    EXPECT_EQ(animation->getHash(), "");
    // An empty log means that no extension used above fell back to the default, "pack_mesh" with
    // its underscore included.
    EXPECT_TRUE(logLines.empty());
}

// The extension goes into a file path: only a plain extension is used.
TEST_F(MediaModels, UnsafeMeshExtensionFallsBackToObj)
{
    auto mesh = JXModelMesh::create();
    mesh->setId(3);
    // A path that climbs folders, an empty text and a text with a blank all count as not plain.
    for (const char* extension : {"../../x", "", "o bj"}) {
        logLines.clear();
        mesh->getAttribute<JXAttributeString>("Extension")->setValue(extension);
        EXPECT_EQ(mesh->getPath(), "data/meshes/JXModelMesh_ID3.obj") << extension;
        EXPECT_EQ(logLines.size(), 1u) << extension;
        // Only the path falls back to obj. The attribute keeps its text, so getExtension() can
        // differ from the ending of getPath().
        EXPECT_EQ(mesh->getExtension(), extension);
    }
}

TEST_F(MediaModels, MeshDefaultsAndItsEnumeration)
{
    auto mesh = JXModelMesh::create();
    EXPECT_FALSE(mesh->hasSkin());
    EXPECT_EQ(mesh->getUVsCount(), 0u);
    EXPECT_EQ(mesh->getUV1ActionType(), 0);
    auto* action = mesh->getAttribute<JXBaseModelMesh::JXAttributeUVActionType>("UV1 Action Type");
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->className(), "JXAttributeUVActionType");
    action->setValue(JXBaseModelMesh::kScale);
    // The copy has to carry the changed value: kScale reads back as 1, while a new mesh starts at
    // 0.
    auto copy = std::static_pointer_cast<JXModelMesh>(mesh->clone(false, false));
    EXPECT_EQ(copy->getUV1ActionType(), 1);

    // Stored values are kept as they are.
    auto loaded = JXModelMesh::create();
    JXMessagePackMap enumMap = packing();
    // The enumeration is stored under "enum", not under "value" as the string attributes are.
    enumMap.putInt("enum", 2);
    JXMessagePackMap map = packing();
    map.putMap("UV1 Action Type", enumMap);
    loaded->unpack(roundTrip(map));
    EXPECT_EQ(loaded->getUV1ActionType(), 2);
}

TEST_F(MediaModels, SkeletonRoundTrip)
{
    auto source = skeleton();
    const JXMessagePackMap map = packed(*source);
    auto loaded = JXModelSkeleton::create();
    loaded->unpack(map);
    EXPECT_EQ(describe(loaded->getNodes()), "hip:1(leftLeg:2 rightLeg:3(rightFoot:4 ) ) tail:5 ");
    // joint() never set these two elements, so the 1 on the diagonal and the 0 beside element 12
    // show that the rest of the matrix survived too.
    EXPECT_EQ(loaded->getNodes()[0]->transform.m[0], 1.0f);
    EXPECT_EQ(loaded->getNodes()[0]->transform.m[13], 0.0f);

    // Without roots there is no "nodes" key; a joint without children writes no "children".
    EXPECT_EQ(packed(*JXModelSkeleton::create()).findObject("nodes"), nullptr);
    // As written, before the bytes (the packer writes whole floats as integers).
    JXMessagePackMap written = packing();
    source->pack(written);
    const msgpack::object* nodes = written.findObject("nodes");
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->via.array.size, 2u);
    // Index 1 is the second root, "tail", the one root without children.
    const JXMessagePackMap tail = JXMessagePackMap::fromObject(nodes->via.array.ptr[1]);
    EXPECT_EQ(tail.findObject("children"), nullptr);
    const msgpack::object* transform = tail.findObject("transform");
    ASSERT_NE(transform, nullptr);
    ASSERT_EQ(transform->via.array.size, 16u);
    EXPECT_EQ(transform->via.array.ptr[0].type, msgpack::type::FLOAT32);
}

TEST_F(MediaModels, SkeletonNodeMapsOfTheWrongShape)
{
    // Node maps are keyed by key ids: build them through the map writer.
    auto nodeMap = [this](const std::vector<float>* transform) {
        // A null transform leaves the key out altogether, which is a different case from a
        // transform of the wrong length.
        JXMessagePackMap node = packing();
        node.putString("id", "joint");
        if (transform) {
            node.putFloatArray("transform", transform->data(), transform->size());
        }
        JXMessagePackMap map = packing();
        map.putMapArray("nodes", {node});
        return roundTrip(map);
    };
    auto model = JXModelSkeleton::create();
    // Nine floats make a 3 by 3 matrix where sixteen are needed, and a wrong count is an error
    // rather than being padded.
    const std::vector<float> nine(9, 1.0f);
    EXPECT_THROW(model->unpack(nodeMap(&nine)), msgpack::type_error);

    auto identity = JXModelSkeleton::create();
    // A missing transform is accepted and means the identity matrix.
    identity->unpack(nodeMap(nullptr));
    ASSERT_EQ(identity->getNodes().size(), 1u);
    EXPECT_EQ(identity->getNodes()[0]->id, "joint");
    EXPECT_TRUE(identity->getNodes()[0]->transform.isIdentity());

    // Here "nodes" is a plain number instead of an array of maps, which must throw as well.
    EXPECT_THROW(model->unpack(readMapWith("nodes", 5)), msgpack::type_error);
}

TEST_F(MediaModels, SkeletonCopyIsDeep)
{
    auto source = skeleton();
    // The joints are cloned although the first argument is false, since uniquely owned nodes
    // cannot be shared between two skeletons.
    auto copy = std::static_pointer_cast<JXModelSkeleton>(source->clone(false, false));
    ASSERT_EQ(copy->getNodes().size(), 2u);
    EXPECT_NE(copy->getNodes()[0].get(), source->getNodes()[0].get());
    // This reaches rightFoot, two levels below the root, and turns its 4 into 40. A copy that was
    // deep only at the top would change the source too.
    copy->getNodes()[0]->children[1]->children[0]->transform.m[12] = 40.0f;
    copy->getNodes()[0]->id = "pelvis";
    EXPECT_EQ(describe(source->getNodes()), "hip:1(leftLeg:2 rightLeg:3(rightFoot:4 ) ) tail:5 ");
    EXPECT_EQ(describe(copy->getNodes()), "pelvis:1(leftLeg:2 rightLeg:3(rightFoot:40 ) ) tail:5 ");
}
