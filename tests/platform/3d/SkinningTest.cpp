// Skinned meshes drawn offscreen: a strip of two bones bends when its second bone turns, the palette
// the program receives is world x inverse bind pose, and bad skins draw the mesh unskinned.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "3d/Bone3D.h"
#include "3d/MeshSkin.h"
#include "3d/Skeleton3D.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgramCache.h"
#include "os/DebugOutput.h"
#include "platform/3d/Scene3DSupport.h"
#include "renderer/Material.h"

using namespace fw;
using fwtest::colorNear;
using fwtest::floatAttrib;

namespace {

const Color4B kGreen(0, 255, 0, 255);
const Color4B kSkinBlack(0, 0, 0, 255);
constexpr float kSkinHalfPi = 1.5707964f;

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    Mat4::createTranslation(x, y, z, &m);
    return m;
}

// "root" at x = -1 with its child "tip" one unit further along x (at x = 0 in the model).
std::vector<std::unique_ptr<NodeData>> twoBones() {
    auto root = std::make_unique<NodeData>();
    root->id = "root";
    root->transform = translation(-1, 0, 0);
    auto tip = std::make_unique<NodeData>();
    tip->id = "tip";
    tip->transform = translation(1, 0, 0);
    root->children.push_back(std::move(tip));
    std::vector<std::unique_ptr<NodeData>> roots;
    roots.push_back(std::move(root));
    return roots;
}

// A strip 0.3 high from x = -1 to 1 in the bind pose: the near half (x < 0) follows palette bone 0,
// the far half bone 1. Position, four blend weights, four blend indices per vertex.
Mesh* stripMesh() {
    std::vector<float> vertices;
    std::vector<unsigned short> indices;
    for (int half = 0; half < 2; ++half) {
        const auto base = static_cast<unsigned short>(vertices.size() / 11);
        const float x0 = static_cast<float>(half) - 1.0f;
        const float bone = static_cast<float>(half);
        for (const auto& c : {std::pair{x0, -0.15f}, std::pair{x0 + 1, -0.15f}, std::pair{x0 + 1, 0.15f},
                              std::pair{x0, 0.15f}}) {
            vertices.insert(vertices.end(), {c.first, c.second, 0, 1, 0, 0, 0, bone, 0, 0, 0});
        }
        indices.insert(indices.end(), {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                                       base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
    }
    return Mesh::create(vertices, 11, indices,
                        {floatAttrib(GLProgram::VERTEX_ATTRIB_POSITION, 3),
                         floatAttrib(GLProgram::VERTEX_ATTRIB_BLEND_WEIGHT, 4),
                         floatAttrib(GLProgram::VERTEX_ATTRIB_BLEND_INDEX, 4)});
}

class SkinningTest : public fwtest::Scene3DTest {
protected:
    // A green strip sprite with the two-bone skeleton and, unless told otherwise, a skin over it.
    Sprite3D* skinnedStrip(bool withSkin = true) {
        Sprite3D* sprite = fwtest::spriteWith(stripMesh());
        sprite->setColor(Color3B::GREEN);
        skeleton = Skeleton3D::create(twoBones());
        sprite->setSkeleton(skeleton);
        if (withSkin) {
            skin = MeshSkin::create(skeleton, {"root", "tip"}, {translation(1, 0, 0), Mat4::IDENTITY});
            sprite->getMesh()->setSkin(skin);
        }
        return add(sprite);
    }
    Color4B at(const Vec3& world) const {
        const Vec2 p = camera->projectGL(world);
        return fwtest::pixelAt(view, static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The tip turned a quarter about z for the next draw.
    void bendTip() {
        const Vec3 t(1, 0, 0);
        const Quaternion r(Vec3::UNIT_Z, kSkinHalfPi);
        const Vec3 s(1, 1, 1);
        skeleton->getBoneByName("tip")->setAnimationValue(&t.x, &r.x, &s.x);
    }

    Skeleton3D* skeleton = nullptr;
    MeshSkin* skin = nullptr;
};

TEST_F(SkinningTest, TurningTheSecondBoneBendsTheFarHalfOnly) {
    GLProgram* testProgram = fwtest::programFromFiles("skin.vsh", "ucolor.fsh");
    ASSERT_NE(testProgram, nullptr);
    // Our own skinning program, then the platform's default for meshes with blend attributes.
    for (bool ownProgram : {true, false}) {
        Sprite3D* strip = skinnedStrip();
        if (ownProgram) {
            strip->setGLProgramState(GLProgramState::create(testProgram));
        } else {
            EXPECT_EQ(strip->getMesh()->getGLProgramState()->getGLProgram(),
                      GLProgramCache::getInstance()->getGLProgram(GLProgram::SHADER_3D_SKINPOSITION));
        }
        frame();
        EXPECT_TRUE(colorNear(at(Vec3(-0.5f, 0, 0)), kGreen)) << ownProgram;
        EXPECT_TRUE(colorNear(at(Vec3(0.5f, 0, 0)), kGreen)) << ownProgram;
        EXPECT_TRUE(colorNear(at(Vec3(0, 0.6f, 0)), kSkinBlack)) << ownProgram;

        bendTip();
        frame();
        EXPECT_TRUE(colorNear(at(Vec3(-0.5f, 0, 0)), kGreen)) << ownProgram;
        EXPECT_TRUE(colorNear(at(Vec3(0.5f, 0, 0)), kSkinBlack)) << ownProgram;
        EXPECT_TRUE(colorNear(at(Vec3(0, 0.6f, 0)), kGreen)) << ownProgram;
        strip->removeFromParent();
    }
}

TEST_F(SkinningTest, ProgramReceivesWorldTimesInverseBindPose) {
    Sprite3D* strip = skinnedStrip();
    GLProgram* program = fwtest::programFromFiles("skin.vsh", "ucolor.fsh");
    ASSERT_NE(program, nullptr);
    strip->setGLProgramState(GLProgramState::create(program));
    bendTip();
    frame();

    const std::vector<Vec4>& palette = skin->getMatrixPalette();
    ASSERT_EQ(palette.size(), 6u);
    for (size_t bone = 0; bone < 2; ++bone) {
        const Mat4 expected = skeleton->getBoneByIndex(static_cast<unsigned int>(bone))->getWorldMat() *
                              (bone == 0 ? translation(1, 0, 0) : Mat4::IDENTITY);
        for (int r = 0; r < 3; ++r) {
            const std::string name = "u_matrixPalette[" + std::to_string(bone * 3 + static_cast<size_t>(r)) + "]";
            float uploaded[4] = {};
            glGetUniformfv(program->getProgram(), program->getUniformLocation(name), uploaded);
            const Vec4& row = palette[bone * 3 + static_cast<size_t>(r)];
            const float expectedRow[4] = {expected.m[r], expected.m[4 + r], expected.m[8 + r], expected.m[12 + r]};
            const float rowValues[4] = {row.x, row.y, row.z, row.w};
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(rowValues[c], expectedRow[c], 1e-5f) << name << " column " << c;
                EXPECT_NEAR(uploaded[c], expectedRow[c], 1e-5f) << name << " column " << c;
            }
        }
    }
    // The tip's world matrix turns the far half: its palette maps (1, 0, 0) to (0, 1, 0).
    EXPECT_NEAR(palette[3].x * 1 + palette[3].w, 0.0f, 1e-5f);
    EXPECT_NEAR(palette[4].x * 1 + palette[4].w, 1.0f, 1e-5f);
}

TEST_F(SkinningTest, BadSkinsLeaveIdentityEntriesOrDrawTheMeshUnskinned) {
    Skeleton3D* bones = Skeleton3D::create(twoBones());
    // A bone the skeleton lacks keeps the identity; missing inverse bind poses are the identity.
    MeshSkin* partial = MeshSkin::create(bones, {"tip", "elbow"}, {});
    ASSERT_NE(partial, nullptr);
    const std::vector<Vec4>& rows = partial->getMatrixPalette();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(partial->getBoneByIndex(1), nullptr);
    const Vec4 identity[3] = {Vec4(1, 0, 0, 0), Vec4(0, 1, 0, 0), Vec4(0, 0, 1, 0)};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[3 + static_cast<size_t>(r)].x, identity[r].x);
        EXPECT_EQ(rows[3 + static_cast<size_t>(r)].y, identity[r].y);
        EXPECT_EQ(rows[3 + static_cast<size_t>(r)].z, identity[r].z);
        EXPECT_EQ(rows[3 + static_cast<size_t>(r)].w, identity[r].w);
    }
    EXPECT_EQ(rows[0].w, 0.0f);  // the tip sits at x = 0 in the model: no translation

    std::vector<std::string> lines;
    setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(MeshSkin::create(bones, std::vector<std::string>(MeshSkin::MAX_BONES + 1, "tip"), {}), nullptr);
    EXPECT_EQ(MeshSkin::create(nullptr, {"tip"}, {}), nullptr);
    setDebugOutputSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[MeshSkin]"), std::string::npos);

    // A mesh left without skin draws in its bind pose, even right after a bent mesh of the same
    // program sent its palette.
    GLProgram* program = fwtest::programFromFiles("skin.vsh", "ucolor.fsh");
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    Sprite3D* bent = skinnedStrip();
    bent->setGLProgramState(state);
    bent->setPosition3D(Vec3(0, 0, -20));  // far behind, drawn first by submission order
    Sprite3D* straight = skinnedStrip(false);
    straight->setGLProgramState(state);
    const Vec3 t(1, 0, 0);
    const Quaternion r(Vec3::UNIT_Z, kSkinHalfPi);
    bent->getSkeleton()->getBoneByName("tip")->setAnimationValue(&t.x, &r.x, nullptr);
    frame();
    EXPECT_TRUE(colorNear(at(Vec3(0.5f, 0, 0)), kGreen));
    EXPECT_TRUE(colorNear(at(Vec3(0, 0.6f, 0)), kSkinBlack));
}

}  // namespace
