// The 3D model node: creation from mesh models, boxes and meshes of the subtree, light uniforms,
// face culling by commands, force-2D depth rules and skinning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "3d/Mesh.h"
#include "3d/MeshSkin.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3DCache.h"
#include "JXAlwaysVisibleSprite3D.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXEntityPointLightCc.h"
#include "JXModelEntityPointLight.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXModelSkeleton.h"
#include "JXScreenScene3D.h"
#include "JXShadowmapPass.h"
#include "JXSprite3D.h"
#include "gl/GLHeaders.h"
#include "gl/GLStateCache.h"
#include "platform/3d/Scene3DSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"
#include "render3d/fixtures/JXRender3DSupport.h"
#include "renderer/Material.h"
#include "renderer/RenderState.h"
#include "scene/Sprite.h"

namespace {

const fw::Color4B kBlack(0, 0, 0, 255);
const fw::Color4B kWhite(255, 255, 255, 255);

class ModelNodeTest : public fwtest::Scene3DTest {
protected:
    void SetUp() override
    {
        fwtest::Scene3DTest::SetUp();
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
    }
    void TearDown() override
    {
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        fwtest::Scene3DTest::TearDown();
    }

    JXSprite3D* packedCube(int id = 7, const std::vector<std::string>& bones = {})
    {
        auto* node = dynamic_cast<JXSprite3D*>(
            JXSprite3D::createFromMesh(files.mesh(id, "pack_mesh", meshfile::packed(meshfile::cube(1.0f, bones)))));
        EXPECT_NE(node, nullptr);
        return node;
    }
    // A quad of half size 1 facing +z (its back seen from the camera once turned by 180 degrees).
    JXSprite3D* quadNode()
    {
        JXSprite3D* node = JXSprite3D::create();
        node->addMesh(fwtest::quadMesh());
        return node;
    }
    fw::GLProgramState* stateOf(const char* fragment, const char* vertex = "position.vsh")
    {
        return fw::GLProgramState::create(fwtest::programFromFiles(vertex, fragment));
    }

    render3dtest::GameFiles files;
};

}  // namespace

// Creation ------------------------------------------------------------------------------------

TEST_F(ModelNodeTest, PackedCubeFromItsMeshModelDraws)
{
    JXSprite3D* cube = add(packedCube());
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->getName(), "Crate");
    EXPECT_EQ(cube->getContentSize().width, 2.0f);
    EXPECT_EQ(cube->getContentSize().height, 2.0f);
    frame();
    EXPECT_TRUE(fwtest::colorNear(centre(), kWhite));
    EXPECT_TRUE(fwtest::colorNear(fwtest::pixelAt(view, 2, 2), kBlack));
}

TEST_F(ModelNodeTest, SecondNodeOfAMeshComesFromTheCacheWithItsSkinData)
{
    JXSprite3D* first = packedCube(7, {"hip", "knee"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->getSkinModelData(), nullptr);
    // The file is gone: only the cache can give the second node its mesh.
    files.remove("data/meshes/JXModelMesh_ID7.pack_mesh");
    auto* second = dynamic_cast<JXSprite3D*>(JXSprite3D::createFromMesh(files.mesh(7, "pack_mesh", "")));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getMeshCount(), 1);
    ASSERT_NE(second->getSkinModelData(), nullptr);
    EXPECT_EQ(second->getSkinModelData()->bones, (std::vector<std::string>{"hip", "knee"}));
    add(second);
    frame();
    EXPECT_TRUE(fwtest::colorNear(centre(), kWhite));
}

TEST_F(ModelNodeTest, ExtensionChoosesTheLoader)
{
    const std::string obj = "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nf 1 2 3 4\n";
    struct Case {
        const char* extension;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"obj", obj, true},
        {"c3b", obj, false},
        {"pack_mesh", "not a mesh", false},
        {"pack_mesh", meshfile::packed(meshfile::quad()), true},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        fw::Sprite3D* node = JXSprite3D::createFromMesh(files.mesh(id++, c.extension, c.bytes));
        EXPECT_EQ(node != nullptr, c.loads);
        if (node) {
            EXPECT_EQ(node->getMeshCount(), 1);
        }
    }
    // A failed packed mesh leaves nothing in the cache.
    EXPECT_EQ(fw::Sprite3DCache::getInstance()->getSpriteData("data/meshes/JXModelMesh_ID22.pack_mesh"), nullptr);
}

// Boxes and meshes of the subtree -------------------------------------------------------------

TEST_F(ModelNodeTest, BoxAndMeshesCoverDirectSprite3DChildrenOnly)
{
    JXSprite3D* node = JXSprite3D::create();
    EXPECT_TRUE(node->getLocalAABB().isEmpty());
    EXPECT_TRUE(node->collectMeshes().empty());

    node->addMesh(fwtest::cubeMesh(1.0f));
    node->setPosition3D(fw::Vec3(100, 100, 100));  // the box stays in the node's own space
    fw::Sprite3D* child = fwtest::spriteWith(fwtest::cubeMesh(0.5f), fw::Vec3(3, 0, 0));
    child->addChild(fwtest::spriteWith(fwtest::cubeMesh(0.5f), fw::Vec3(0, 4, 0)));  // below the child
    node->addChild(child);
    fw::Node* plain = fw::Node::create();
    plain->addChild(fwtest::spriteWith(fwtest::cubeMesh(0.5f), fw::Vec3(-9, 0, 0)));
    node->addChild(plain);

    const fw::AABB box = node->getLocalAABB();
    EXPECT_EQ(box._min, fw::Vec3(-1, -1, -1));
    EXPECT_EQ(box._max, fw::Vec3(3.5f, 4.5f, 1));
    EXPECT_EQ(node->collectMeshes(), (std::vector<fw::Mesh*>{node->getMesh(), child->getMesh()}));
}

TEST_F(ModelNodeTest, DeepestTransformDescendsIntoPlainNodes)
{
    JXSprite3D* node = add(quadNode());
    fw::Node* plain = fw::Node::create();
    fw::Node* deep = fw::Node::create();
    deep->setPosition3D(fw::Vec3(0, 0, -20));
    plain->addChild(deep);
    node->addChild(plain);
    fw::Camera::setVisitingCamera(camera);
    const auto [transform, depth] = JXSprite3D::findDeepestTransform(node);
    fw::Camera::setVisitingCamera(nullptr);
    EXPECT_FLOAT_EQ(depth, 25.0f);
    EXPECT_FLOAT_EQ(transform.m[14], -20.0f);
}

// Light uniforms ------------------------------------------------------------------------------

class ModelNodeLightTest : public ModelNodeTest {
protected:
    void SetUp() override
    {
        ModelNodeTest::SetUp();
        if (!view) return;
        // In the node's scene, so the nearest-light selection chooses both: the directional one
        // first.
        for (int i = 0; i < 2; ++i) {
            lights[i] = JXEntityLightCc::create(i == 0 ? 1 : 2);
            lights[i]->setPosition3D(fw::Vec3(10.0f * (i + 1), 0, 0));
            lights[i]->range = 2.0f;
            scene->addChild(lights[i]);
        }
        lights[0]->color = fw::Vec3(1, 0, 0);
        lights[1]->color = fw::Vec3(0, 0, 1);
        node = add(quadNode());
        state = stateOf("model_lights.fsh");
    }
    // The values the program holds after the frame.
    int heldInt(const char* name) const
    {
        int value = -1;
        glGetUniformiv(state->getGLProgram()->getProgram(), state->getGLProgram()->getUniformLocation(name), &value);
        return value;
    }
    // The first component of a float or vector uniform.
    float heldFloat(const char* name) const
    {
        float value[4] = {-1, -1, -1, -1};
        glGetUniformfv(state->getGLProgram()->getProgram(), state->getGLProgram()->getUniformLocation(name), value);
        return value[0];
    }

    JXEntityLightCc* lights[2] = {};
    JXSprite3D* node = nullptr;
    fw::GLProgramState* state = nullptr;
};

TEST_F(ModelNodeLightTest, ChosenLightsReachTheProgramState)
{
    node->setGLProgramStateRecursively(state);
    frame();
    EXPECT_EQ(node->getLightCount(), 2u);  // no 3D screen runs: still selected
    EXPECT_TRUE(fwtest::colorNear(centre(), fw::Color4B(255, 0, 255, 255)));
    EXPECT_EQ(heldInt("lightCount"), 2);
    EXPECT_FLOAT_EQ(heldFloat("lightType[1]"), 2.0f);
    EXPECT_FLOAT_EQ(heldFloat("lightPosition[1]"), 20.0f);
    EXPECT_FLOAT_EQ(heldFloat("lightInvertedRange[0]"), 0.01f);
    EXPECT_FLOAT_EQ(heldFloat("lightCutOffAngle[0]"), 45.0f);

    // The next draw starts from empty lists: with both lights hidden the count is 0.
    for (JXEntityLightCc* light : lights) light->setVisible(false);
    frame();
    EXPECT_EQ(node->getLightCount(), 0u);
    EXPECT_EQ(heldInt("lightCount"), 0);
    EXPECT_TRUE(fwtest::colorNear(centre(), kBlack));
}

// A node keeps its lights while nothing they are chosen from changes: whatever moves or changes
// between frames must still reach the next draw.
TEST_F(ModelNodeLightTest, KeptLightsFollowWhatChangesBetweenFrames)
{
    JXEntityLightCc* point = JXEntityLightCc::create(JXEntityLightCc::kPoint);
    point->setPosition3D(fw::Vec3(-15, 0, 0));
    scene->addChild(point);
    node->setGLProgramStateRecursively(state);
    frame();
    ASSERT_EQ(heldInt("lightCount"), 3);
    EXPECT_FLOAT_EQ(heldFloat("lightPosition[1]"), -15.0f);  // the point, nearer than the spot

    node->setPosition3D(fw::Vec3(3, 0, 0));  // now nearer the spot, still in view
    frame();
    EXPECT_FLOAT_EQ(heldFloat("lightPosition[1]"), 20.0f);

    lights[1]->setPosition3D(fw::Vec3(50, 0, 0));  // the spot moves away
    frame();
    EXPECT_FLOAT_EQ(heldFloat("lightPosition[1]"), -15.0f);
    EXPECT_FLOAT_EQ(heldFloat("lightPosition[2]"), 50.0f);

    lights[0]->color = fw::Vec3(0.5f, 0, 0);
    point->lightFlag = 0;  // shares no bit with the node's mask
    frame();
    EXPECT_EQ(heldInt("lightCount"), 2);
    EXPECT_FLOAT_EQ(heldFloat("lightColor[0]"), 0.5f);

    state->setUniformInt("lightCount", 5);  // written by someone else in between
    frame();
    EXPECT_EQ(heldInt("lightCount"), 2);
}

TEST_F(ModelNodeLightTest, ShadowPassRunsNoSelection)
{
    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    render3dtest::RunningScreen running(screen);
    JXShadowmapPass shadowPass(nullptr, 16, 16, screen);
    screen->setCurrentPass(&shadowPass);
    node->setGLProgramStateRecursively(state);
    frame();
    EXPECT_EQ(node->getLightCount(), 0u);
    EXPECT_EQ(heldInt("lightCount"), 0);

    screen->setCurrentPass(nullptr);  // the screen runs, no pass is current: lights are chosen
    frame();
    EXPECT_EQ(node->getLightCount(), 2u);
    EXPECT_EQ(heldInt("lightCount"), 2);

    // The shadow map's draws keep the lights of the last colour draw for the next one.
    screen->setCurrentPass(&shadowPass);
    frame();
    EXPECT_EQ(node->getLightCount(), 2u);
    EXPECT_EQ(heldInt("lightCount"), 2);
    screen->release();
}

TEST_F(ModelNodeLightTest, LightsStayOutOfDrawsIntoAFrameBufferWithoutColour)
{
    node->setGLProgramStateRecursively(state);
    frame();
    ASSERT_EQ(heldInt("lightCount"), 2);
    // With both lights hidden the node's count is 0, which a draw into a shadow map leaves out.
    for (JXEntityLightCc* light : lights) light->setVisible(false);
    fw::GL::setColourKept(false);
    frame();
    fw::GL::setColourKept(true);
    EXPECT_EQ(heldInt("lightCount"), 2);
    frame();
    EXPECT_EQ(heldInt("lightCount"), 0);
}

TEST_F(ModelNodeLightTest, WithoutAProgramStateNoUniformIsSet)
{
    state->setUniformInt("lightCount", 5);
    node->setGLProgramState(state);  // the override does not make it the lights' state
    frame();
    EXPECT_EQ(node->getLightCount(), 2u);
    EXPECT_EQ(heldInt("lightCount"), 5);
}

// Face culling --------------------------------------------------------------------------------

TEST_F(ModelNodeTest, CullingOffThroughTheMeshesOwnState)
{
    struct Case {
        const char* name;
        bool cullFaceEnabled;
        bool byCommands;
    } cases[] = {{"culling on", true, true}, {"culling off", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXSprite3D* node = add(quadNode());
        node->setRotation3D(fw::Vec3(0, 180, 0));  // its back faces the camera
        node->cullFaceEnabled = c.cullFaceEnabled;
        node->cullFaceByCommands = c.byCommands;
        frame();
        EXPECT_EQ(centre().r > 128, !c.cullFaceEnabled);
        EXPECT_EQ(node->getMesh()->getMaterial()->getStateBlock()->isCullFaceEnabled(), c.cullFaceEnabled);
        node->removeFromParent();
    }
}

// A mesh seen from behind with culling off shows on the command paths too (force 2D, as every mesh
// outside a 3D screen; the commands on request), whether the mesh is the node's own or a direct
// Sprite3D child's (a part of a multi-node model); a later material does not bring culling back.
TEST_F(ModelNodeTest, BackFacesShowThroughTheCullCommandsToo)
{
    struct Case {
        const char* name;
        bool byCommands;
        bool force2D;
        bool meshOnChild;
    } cases[] = {
        {"by commands", true, false, false},
        {"force 2D", false, true, false},
        {"force 2D, by commands", true, true, false},
        {"by commands, child's mesh", true, false, true},
        {"force 2D, child's mesh", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXSprite3D* node = JXSprite3D::create();
        fw::Sprite3D* holder = node;
        if (c.meshOnChild) {
            holder = fwtest::spriteWith(fwtest::quadMesh());
            node->addChild(holder);
        } else {
            node->addMesh(fwtest::quadMesh());
        }
        add(node);
        node->setRotation3D(fw::Vec3(0, 180, 0));  // its back faces the camera
        node->cullFaceEnabled = false;
        node->cullFaceByCommands = c.byCommands;
        if (c.force2D) node->setForce2DQueueNoDepth();
        frame();
        EXPECT_TRUE(fwtest::colorNear(centre(), kWhite));
        EXPECT_FALSE(holder->getMesh()->getMaterial()->getStateBlock()->isCullFaceEnabled());

        node->setGLProgramStateRecursively(stateOf("ucolor.fsh"));  // new materials, culling by default
        frame();
        EXPECT_FALSE(holder->getMesh()->getMaterial()->getStateBlock()->isCullFaceEnabled());
        EXPECT_GT(centre().r, 128);
        node->removeFromParent();
    }
}

namespace {

// A transparent 3D command at the node's position that records the culling state when it runs.
class CullProbe : public fw::Node {
public:
    static CullProbe* create()
    {
        auto* node = new CullProbe();
        node->init();
        node->autorelease();
        return node;
    }
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t) override
    {
        command.init(0.0f, transform, FLAGS_RENDER_AS_3D);
        command.func = [this] {
            glOn = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
            assumedOn = fw::RenderState::StateBlock::_defaultState->isCullFaceEnabled();
        };
        renderer->addCommand(&command);
    }
    fw::CustomCommand command;
    bool glOn = false;
    bool assumedOn = false;
};

}  // namespace

// A culling mesh far behind, when present, switches GL culling on first; a sprite below the node
// shows its back. After the pair GL and the platform's assumed state agree.
TEST_F(ModelNodeTest, CullCommandsBracketTheNodesDraws)
{
    struct Case {
        const char* name;
        bool byCommands;
        bool culler;
    } cases[] = {{"no commands", false, true}, {"by commands", true, true}, {"found off", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<fw::Node*> added;
        if (c.culler) {
            JXSprite3D* culler = add(quadNode());
            culler->getMesh()->setTransparent(true);
            culler->setPosition3D(fw::Vec3(30, 0, -60));
            added.push_back(culler);
        }
        JXSprite3D* node = add(JXSprite3D::create());
        node->cullFaceEnabled = false;
        node->cullFaceByCommands = c.byCommands;
        fw::Sprite* back = fw::Sprite::createWithTexture(fwtest::solidTexture(kWhite));
        back->setScale(0.5f);
        back->setRotation3D(fw::Vec3(0, 180, 0));
        node->addChild(back);
        CullProbe* probe = add(CullProbe::create());
        probe->setPosition3D(fw::Vec3(0, 0, 10));  // behind the camera: runs after the pair
        added.insert(added.end(), {node, probe});
        frame();
        EXPECT_EQ(centre().r > 128, c.byCommands || !c.culler);
        EXPECT_EQ(probe->glOn, probe->assumedOn);
        if (c.culler) {
            EXPECT_TRUE(probe->glOn);
        }
        for (fw::Node* each : added) each->removeFromParent();
    }
}

TEST_F(ModelNodeTest, InvisibleNodeDrawsNothingBelowIt)
{
    JXSprite3D* node = add(quadNode());
    node->addChild(fwtest::spriteWith(fwtest::cubeMesh(0.5f)));
    node->cullFaceEnabled = false;
    node->cullFaceByCommands = true;
    node->setVisible(false);
    fw::Renderer::getInstance()->clearDrawStats();
    frame();
    EXPECT_EQ(drawCalls(), 0u);
    EXPECT_TRUE(fwtest::colorNear(centre(), kBlack));
}

TEST_F(ModelNodeTest, AlwaysVisibleNodeIsQueuedOutsideTheView)
{
    JXSprite3D* plain = add(quadNode());
    plain->setPosition3D(fw::Vec3(0, 0, 50));  // behind the camera
    frame();
    EXPECT_EQ(drawCalls(), 0u);
    plain->removeFromParent();

    JXAlwaysVisibleSprite3D* ground = add(JXAlwaysVisibleSprite3D::create());
    ground->addMesh(fwtest::quadMesh());
    ground->setPosition3D(fw::Vec3(0, 0, 50));
    frame();
    EXPECT_EQ(drawCalls(), 1u);
    ground->setPosition3D(fw::Vec3());  // in view: submitted by both steps
    frame();
    EXPECT_EQ(drawCalls(), 2u);
}

// Force 2D ------------------------------------------------------------------------------------

TEST_F(ModelNodeTest, Force2DKeepsDepthOffThroughLaterSetters)
{
    JXSprite3D* node = quadNode();
    fw::Sprite3D* child = fwtest::spriteWith(fwtest::quadMesh());
    node->addChild(child);
    fw::Node* plain = fw::Node::create();
    fw::Sprite3D* hidden = fwtest::spriteWith(fwtest::quadMesh());
    plain->addChild(hidden);
    node->addChild(plain);
    node->setForce2DQueueNoDepth();
    EXPECT_TRUE(node->isForce2DQueue());

    const auto depthOff = [](fw::Sprite3D* sprite) {
        const fw::RenderState::StateBlock* block = sprite->getMesh()->getMaterial()->getStateBlock();
        return !block->isDepthTestEnabled() && !block->isDepthWriteEnabled();
    };
    const std::function<void()> setters[] = {
        [&] { node->setGLProgramStateRecursively(stateOf("ucolor.fsh")); },
        [&] { node->setTextureRecursively(fwtest::solidTexture(fw::Color4B(9, 9, 9, 255))); },
        [&] { node->setBlendFunc(fw::BlendFunc::ADDITIVE); },
        [&] { node->setGLProgramState(stateOf("ucolor.fsh")); },
    };
    for (const auto& setter : setters) {
        setter();
        EXPECT_TRUE(depthOff(node));
        EXPECT_TRUE(depthOff(child));
        EXPECT_FALSE(depthOff(hidden));  // below a plain node: no setter reaches it
    }
    EXPECT_EQ(child->getBlendFunc(), fw::BlendFunc::ADDITIVE);
    EXPECT_NE(hidden->getBlendFunc(), fw::BlendFunc::ADDITIVE);
}

// Skinning ------------------------------------------------------------------------------------

TEST_F(ModelNodeTest, SkeletonSkinsTheWholeSubtreeAndAnEmptyOneKeepsTheSkins)
{
    JXSprite3D* node = packedCube(7, {"hip"});
    fw::Node* plain = fw::Node::create();
    JXSprite3D* nested = packedCube(8, {"hip"});
    plain->addChild(nested);
    node->addChild(plain);
    auto skeleton = JXModelSkeleton::create();
    auto joint = std::make_unique<fw::NodeData>();
    joint->id = "hip";
    skeleton->getNodes().push_back(std::move(joint));

    node->setSkeleton(skeleton);
    ASSERT_NE(node->getSkeleton(), nullptr);
    fw::MeshSkin* skin = node->getMesh()->getSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(nested->getMesh()->getSkin(), nullptr);

    node->setSkeleton(nullptr);
    EXPECT_EQ(node->getSkeleton(), nullptr);
    EXPECT_EQ(node->getMesh()->getSkin(), skin);
}

// A cube lit by a sun from straight above and by a red point light beside its +x face, drawn with
// a program that shades with the light arrays: the +x face is redder than the -x face, and the
// sun lights both alike.
TEST_F(ModelNodeTest, APointLightReddensTheFaceTowardsIt)
{
    JXSprite3D* cube = JXSprite3D::create();
    cube->addMesh(fwtest::cubeMesh(1.0f));
    cube->setGLProgramStateRecursively(stateOf("world_lit.fsh", "world_lit.vsh"));
    add(cube);

    auto sunModel = JXModelLightSun::create();
    sunModel->setRotation(fw::Vec3(-90.0f, 0.0f, 0.0f));
    sunModel->getAttribute<JXAttributeFloat>("Intensity")->setValue(0.5f);
    JXEntityLightSunCc* sun = JXEntityLightSunCc::create(sunModel, nullptr);
    scene->addChild(sun);
    sun->getLight()->update(0.0f);

    auto pointModel = JXModelEntityPointLight::create();
    pointModel->getAttribute<JXAttributeColor>("Color")->setValue(fw::Color4F(255.0f, 0.0f, 0.0f, 255.0f));
    pointModel->setPosition(fw::Vec3(0.06f, 0.0f, 0.0f));  // 3 points from the origin
    auto* point = new JXEntityPointLightCc(pointModel, nullptr);
    point->autorelease();
    scene->addChild(point);

    // The camera looks at one side face, then at the opposite one.
    fw::Color4B faces[2];
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        camera->setPosition3D(fw::Vec3(5.0f * sign, 0.0f, 0.0f));
        camera->setRotation3D(fw::Vec3(0.0f, 90.0f * sign, 0.0f));
        frame();
        faces[side] = centre();
    }
    EXPECT_EQ(cube->getLightCount(), 2u);
    EXPECT_GT(faces[0].r, faces[1].r + 100);
    EXPECT_NEAR(faces[0].g, faces[1].g, 4);
    EXPECT_NEAR(faces[1].r, 64, 8);  // the sun's half of 0.5 on a face at right angles to it
}
