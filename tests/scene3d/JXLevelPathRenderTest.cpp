// The level path drawn through the screen's own render passes, seen from straight above with the
// test's own one-colour shaders: inside the course's width the path's colour, just outside it the
// ground's, for a strip and for a box channel.
#include "JXAttributeFloat.h"
#include "JXEntityGroundCc.h"
#include "JXAlwaysVisibleSprite3D.h"
#include "JXModelCamera.h"
#include "JXModelEntityGround.h"
#include "JXScene.h"
#include "JXScreenStackAccess.h"
#include "app/Director.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "platform/3d/Scene3DSupport.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene3d/LevelPathCourseFixture.h"
#include "scene3d/fixtures/JXRootSceneSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kProbeVertex = R"(attribute vec4 a_position;
void main() { gl_Position = CC_MVPMatrix * a_position; }
)";
// The ground's unit quad stretched over 100 model units either way (what "Width" and "Length" do
// in the game's ground shader).
constexpr const char* kGroundVertex = R"(attribute vec4 a_position;
void main() { gl_Position = CC_MVPMatrix * vec4(a_position.x * 100.0, 0.0, a_position.z * 100.0, 1.0); }
)";
constexpr const char* kProbeFragment = R"(uniform vec4 probeColor;
void main() { gl_FragColor = probeColor; }
)";

const fw::Color4B kPathColor(255, 0, 0, 255);
const fw::Color4B kGroundColor(0, 255, 0, 255);

// A one-colour program state of the test's own.
fw::GLProgramState* probeState(const fw::Color4B& color, const char* vertex = kProbeVertex)
{
    fw::GLProgram* program = fw::GLProgram::createWithByteArrays(vertex, kProbeFragment, "", "");
    fw::GLProgramState* state = fw::GLProgramState::create(program);
    state->setUniformVec4("probeColor", fw::Vec4(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f));
    return state;
}

// A camera 600 points above the middle of a course from z = 0 to -1000, looking straight down
// (screen x is world x), a ground 50 points below the course, and the root scene showing it.
class LevelPathFromAbove : public LevelPathCourse, public JXScreenStackAccess {
protected:
    void SetUp() override
    {
        LevelPathCourse::SetUp();
        if (IsSkipped()) return;
        install(this);
        auto camera = add<JXModelCamera>(scene);
        camera->setProjection("kPerspective");
        camera->setPosition(fw::Vec3(0.0f, 12.0f, -10.0f));
        camera->setRotation(fw::Vec3(-90.0f, 0.0f, 0.0f));
        auto ground = add<JXModelEntityGround>(scene);
        ground->setPosition(fw::Vec3(0.0f, -1.0f, -10.0f));
    }
    void TearDown() override
    {
        if (root) root->removeChild(screen);
        if (getInstalled() == this) install(nullptr);
        LevelPathCourse::TearDown();
    }
    JXPScreen* getCurrentUiScreen() const override { return nullptr; }
    JXScreenScene3D* getGameScreen3D() const override { return screen; }

    // Opens the course, gives pieces and ground the test's colours and draws two frames.
    void show(const std::shared_ptr<JXModelLevelPath>& path)
    {
        JXEntityLevelPathCc* entity = openCourse(path);
        ASSERT_NE(entity, nullptr);
        ASSERT_NE(screen->getGround(), nullptr);
        for (JXLevelPathShapeCc* piece : entity->getPieces()) piece->setGLProgramStateRecursively(probeState(kPathColor));
        screen->getGround()->getSprite()->setGLProgramState(probeState(kGroundColor, kGroundVertex));
        root = scene3dtest::showInRoot(screen);
        for (int i = 0; i < 2; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // The frame's pixel where the world point shows.
    fw::Color4B pixelOf(const fw::Vec3& world) const
    {
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(world);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x), static_cast<int>(at.y));
    }

    JXScene* root = nullptr;
};

}  // namespace

TEST_F(LevelPathFromAbove, InsideTheCourseThePathsColourJustOutsideTheGrounds)
{
    for (const char* shape : {"kStrip", "kCubeInside"}) {
        SCOPED_TRACE(shape);
        JXLevelSectionFixture local;
        auto section = local.section(scene, "Seen");
        JXLevelSectionFixture::border(section, JXModelLevelBorder::kEntry, 0, fw::Vec3());
        auto end = JXLevelSectionFixture::border(section, JXModelLevelBorder::kExit, 1, fw::Vec3(0, 0, -20));
        end->getAttribute<JXAttributeStringList>("Draw Shape")->setValue(shape);
        auto path = JXModelLevelPath::create();
        section->addChild(path);
        show(path);
        // The course is 100 points either side of x = 0.
        for (float x : {-70.0f, 0.0f, 70.0f}) {
            EXPECT_TRUE(fwtest::colorNear(pixelOf(fw::Vec3(x, 0.0f, -500.0f)), kPathColor)) << "x " << x;
        }
        for (float x : {-140.0f, 140.0f}) {
            EXPECT_TRUE(fwtest::colorNear(pixelOf(fw::Vec3(x, -50.0f, -500.0f)), kGroundColor)) << "x " << x;
        }
        root->removeChild(screen);
        root = nullptr;
        screen->release();
        screen = nullptr;
        scene->removeChild(section);
    }
}
