// The water mirror: its render texture and tint, the capture areas the field draws into it (seen
// in the frame's pixels), mirrors that cannot capture, and a mirror leaving the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXGraphicsUtils.h"
#include "JXModelObjectMirror.h"
#include "JXPObjectAssetMirror.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramCache.h"
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/RenderTexture.h"
#include "scene/Sprite.h"

namespace {

using fieldtest::kFrame;

// Opaque colours whose channels are either full or zero, so a tint or a mix-up shows clearly in a
// single pixel. Black is what a mirror is expected to show where its capture holds nothing.
const fw::Color4B kRed(255, 0, 0, 255);
const fw::Color4B kMirrorBlue(0, 0, 255, 255);
const fw::Color4B kMirrorBlack(0, 0, 0, 255);

// A mirror that counts the captures the field starts in it.
class CountingMirror : public JXPObjectAssetMirror {
public:
    // Initialises the mirror and hands its first reference to the autorelease pool, so the caller
    // owns nothing. The mirror must get a parent before the pool is cleared, or it is destroyed.
    explicit CountingMirror(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAssetMirror(std::move(model))
    {
        init();
        autorelease();
    }
    void beginCapture() override
    {
        ++captures;
        // Still runs the real capture, so the counter does not change what the field draws.
        JXPObjectAssetMirror::beginCapture();
    }
    int captures = 0;
};

// Puts mirrors and coloured squares on the game layer of a running field and reads the finished
// frame back. The file search paths belong to a process-wide singleton, so they are saved before
// each test and restored after it. Otherwise the water shader provided by one test would be found
// by the test that needs it to be absent.
class Mirror : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        fieldtest::GameFieldTest::SetUp();
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override
    {
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        fieldtest::GameFieldTest::TearDown();
    }

    // The tests' water program in the data folder of a temporary folder put first on the paths.
    void provideWaterShader()
    {
        // copy_file does not create folders, so the path is made first. It also throws when the
        // target already exists, so this helper can run only once per test.
        std::filesystem::create_directories(dir.file("data/shaders"));
        std::filesystem::copy_file(std::string(JX_TEST_SOURCE_DIR) + "/data/shaders/WaterReflection.fsh",
                                   dir.file("data/shaders/WaterReflection.fsh"));
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    }

    // The colour's channels run from 0 to 255 although the type holds floats, and a scale of 1
    // stands for 100 points.
    static std::shared_ptr<JXModelObjectMirror> mirrorModel(fw::Vec2 scale, const fw::Color4F& colour)
    {
        auto model = JXModelObjectMirror::create();
        model->getAttribute<JXAttributePoint>("Scale")->setValue(scale, true);
        model->getAttribute<JXAttributeColor>("Color")->setValue(colour, true);
        return model;
    }

    // A mirror on the field's game layer at p with rotation r, joined to the field's mirrors.
    template <class Object = JXPObjectAssetMirror>
    Object* addMirror(JXPScreenScene* field, const std::shared_ptr<JXModelObjectMirror>& model, fw::Vec2 p,
                      float r = 0.0f)
    {
        Object* mirror = nullptr;
        // Only the plain mirror goes through the factory, which knows nothing of the tests' own
        // subclasses. Those are built with new and must put themselves into the autorelease pool,
        // as CountingMirror does.
        if constexpr (std::is_same_v<Object, JXPObjectAssetMirror>) {
            mirror = dynamic_cast<JXPObjectAssetMirror*>(JXPObjectAsset::create(model));
        } else {
            mirror = new Object(model);
        }
        // The layer takes the reference that keeps the autoreleased mirror alive, and the returned
        // pointer is valid only as long as the mirror stays there. Z order 1 puts it below the
        // squares, which use 2.
        field->getGameLayer()->addChild(mirror, 1);
        mirror->setGameLayer(field->getGameLayer());
        mirror->setPosition(p);
        mirror->setRotation(r);
        // Being a child of the layer is not enough: the field captures for the mirrors in its own
        // list, and this call adds the mirror to it.
        field->addMirror(mirror);
        return mirror;
    }

    // A 20 x 20 square of one colour centred at p on the game layer.
    static void addSquare(JXPScreenScene* field, fw::Vec2 p, const fw::Color4B& colour)
    {
        fw::Sprite* square = createSolidColorSprite(fw::Size(20.0f, 20.0f), colour);
        square->setPosition(p);
        field->getGameLayer()->addChild(square, 2);
    }

    // The frame pixel under the game layer's point p.
    fw::Color4B pixel(JXPScreenScene* field, fw::Vec2 p)
    {
        // Goes through the layer's transform, so the tests can use layer coordinates wherever the
        // field has moved its layer. The fraction is cut off to give a whole pixel.
        const fw::Vec2 screen = field->getGameLayer()->convertToWorldSpace(p);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(screen.x),
                               static_cast<int>(screen.y));
    }

    fwtest::TempDir dir;
    // The paths as they were before the test, put back in TearDown.
    std::vector<std::string> searchPaths;
};

// The value of a vec4 uniform of the program.
std::vector<float> uniform4(const fw::GLProgram* program, int location)
{
    // Starts at -1, which no colour fraction can be. If the query fails, OpenGL leaves the values
    // alone and the comparison fails instead of passing by chance.
    std::vector<float> values(4, -1.0f);
    glGetUniformfv(program->getProgram(), location, values.data());
    return values;
}

// Covers the preparation alone, without a field. The first canCapture call makes the render
// texture and sets up its program, and everything checked after it depends on that call.
TEST_F(Mirror, TheTextureIsTheScaledAreaAndTheWaterProgramCarriesTheColourAsFractions)
{
    struct Case {
        fw::Vec2 scale;
        fw::Color4F colour;
        std::vector<float> shade;
    };
    // The shader has to be on the search paths before a mirror prepares its texture.
    provideWaterShader();
    const Case cases[] = {
        {fw::Vec2(2.0f, 1.0f), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f), {1.0f, 1.0f, 1.0f, 1.0f}},
        {fw::Vec2(1.0f, 0.5f), fw::Color4F(0.0f, 128.0f, 255.0f, 255.0f), {0.0f, 0.50196f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        auto* mirror = dynamic_cast<JXPObjectAssetMirror*>(JXPObjectAsset::create(mirrorModel(c.scale, c.colour)));
        ASSERT_NE(mirror, nullptr);
        EXPECT_EQ(mirror->getType(), 2048);
        EXPECT_EQ(mirror->getRenderTexture(), nullptr) << "nothing before the first capture";
        // This call does the lazy preparation: the texture is null just before it and present just
        // after.
        ASSERT_TRUE(mirror->canCapture());
        EXPECT_TRUE(mirror->isPrepared());
        const fw::RenderTexture* texture = mirror->getRenderTexture();
        ASSERT_NE(texture, nullptr);
        // A scale of 2 by 1 gives 200 x 100 pixels, and 1 by 0.5 gives 100 x 50.
        EXPECT_EQ(texture->getTexture()->getPixelsWide(), static_cast<int>(c.scale.x * 100.0f));
        EXPECT_EQ(texture->getTexture()->getPixelsHigh(), static_cast<int>(c.scale.y * 100.0f));
        const fw::GLProgram* program = texture->getSprite()->getGLProgram();
        ASSERT_NE(program, nullptr);
        // OpenGL uses -1 for a uniform the program does not have, so any other value shows that
        // the water program is in use.
        EXPECT_NE(mirror->getShadeColorLocation(), -1);
        const std::vector<float> shade = uniform4(program, mirror->getShadeColorLocation());
        // Each channel is divided by 255: 128 / 255 = 0.50196.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(shade[i], c.shade[i], 1e-5f) << i;
    }
}

TEST_F(Mirror, WithoutTheShaderFileTheTextureKeepsTheDefaultProgram)
{
    auto* mirror = dynamic_cast<JXPObjectAssetMirror*>(
        JXPObjectAsset::create(mirrorModel(fw::Vec2(1.0f, 1.0f), fw::Color4F(0.0f, 128.0f, 255.0f, 255.0f))));
    // A missing shader does not stop the mirror from capturing. It only loses its tint.
    ASSERT_TRUE(mirror->canCapture());
    EXPECT_EQ(mirror->getShadeColorLocation(), -1);
    // Programs are shared through the cache, so comparing the pointers is enough.
    EXPECT_EQ(mirror->getRenderTexture()->getSprite()->getGLProgram(),
              fw::GLProgramCache::getInstance()->getGLProgram(fw::GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
}

// Two mirrors with unusable areas stand beside a usable one, which proves that the field was
// capturing in the very frames in which it skipped the others.
TEST_F(Mirror, AMirrorWithoutAUsableAreaMakesNoTextureAndTheFieldStartsNoCaptureInIt)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // Must exist before the first frame, because the lines counted below are written when the
    // mirrors are prepared.
    fwtest::CapturedLog log;
    std::vector<CountingMirror*> mirrors;
    // The first area has no width. The second is 0.005 * 100 = 0.5 points high, which leaves no
    // whole pixel.
    for (fw::Vec2 scale : {fw::Vec2(0.0f, 1.0f), fw::Vec2(1.0f, 0.005f)}) {
        mirrors.push_back(addMirror<CountingMirror>(field, mirrorModel(scale, fw::Color4F(255, 255, 255, 255)),
                                                    fw::Vec2(300.0f, 300.0f)));
    }
    auto* usable = addMirror<CountingMirror>(field, mirrorModel(fw::Vec2(1.0f, 1.0f), fw::Color4F(255, 255, 255, 255)),
                                             fw::Vec2(600.0f, 300.0f));
    // More than one frame, so that a message repeated every frame would raise the count below.
    frames(2);
    for (CountingMirror* mirror : mirrors) {
        // Preparation counts as done even though it produced no texture, so it is not tried again
        // every frame.
        EXPECT_TRUE(mirror->isPrepared());
        EXPECT_FALSE(mirror->canCapture());
        EXPECT_EQ(mirror->getRenderTexture(), nullptr);
        EXPECT_EQ(mirror->captures, 0);
        EXPECT_TRUE(mirror->isVisible());
    }
    EXPECT_GE(usable->captures, 2);
    int reported = 0;
    for (const std::string& line : log.lines) {
        // Counts only lines that begin with this text, so other log output does not matter.
        reported += line.find("JXPObjectAssetMirror - capture area") == 0 ? 1 : 0;
    }
    // Two mirrors and two lines, although two frames have passed and canCapture has been called
    // once more on each.
    EXPECT_EQ(reported, 2) << "one line per mirror, at its preparation";
}

// Rotation in degrees (clockwise) and the mirror's up direction it gives.
struct Turn {
    float rotation;
    // Of length 1, so up * 70 is a point 70 points away from the mirror's centre.
    fw::Vec2 up;
};

class MirrorTurned : public Mirror, public ::testing::WithParamInterface<Turn> {};

// The mirror is 100 points square and reaches 50 from its centre. What lies s points along up
// shows at 100 - s, so every expected position can be worked out from that.
TEST_P(MirrorTurned, WhatLiesAboveAlongItsRotationShowsFlippedAtTheMirrorAndTinted)
{
    const Turn& c = GetParam();
    provideWaterShader();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // Red is halved by the tint, blue kept.
    const fw::Color4B tintedRed(128, 0, 0, 255);
    const fw::Vec2 at(500.0f, 320.0f);
    addMirror(field, mirrorModel(fw::Vec2(1.0f, 1.0f), fw::Color4F(128.0f, 255.0f, 255.0f, 255.0f)), at, c.rotation);
    // The area reflected spans 50 to 150 points from the mirror's centre along up; what lies d
    // points past its near edge shows d points inside the mirror from its top edge.
    addSquare(field, at + c.up * 70.0f, kRed);
    // The squares cover 60 to 80 and 110 to 130 points along up. Neither touches the mirror, which
    // ends at 50, so a colour found on the mirror can only come from the capture.
    addSquare(field, at + c.up * 120.0f, kMirrorBlue);
    frames(3);
    // Red lies at 70, which is 20 past the near edge, and shows at 100 - 70 = 30. The tint takes
    // its red channel from 255 to 128.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, at + c.up * 30.0f), tintedRed, 4));
    // Blue lies at 120 and shows at 100 - 120 = -20, below the centre. Red above blue in the
    // mirror is the flipped order. The tint leaves the blue channel at full.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, at + c.up * -20.0f), kMirrorBlue, 4));
    // 5 shows what lies at 95, in the gap between the two squares.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, at + c.up * 5.0f), kMirrorBlack, 4)) << "nothing lies there";
    // The square in the field keeps its full red, so the tint touches only the reflection.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, at + c.up * 70.0f), kRed, 4)) << "the field itself";
}

// A clockwise turn by r gives the up direction (sin r, cos r): 90 degrees points right and 180
// degrees points down.
INSTANTIATE_TEST_SUITE_P(Rotations, MirrorTurned,
                         ::testing::Values(Turn{0.0f, fw::Vec2(0.0f, 1.0f)}, Turn{90.0f, fw::Vec2(1.0f, 0.0f)},
                                           Turn{180.0f, fw::Vec2(0.0f, -1.0f)}));

TEST_F(Mirror, TheMirrorNeverReflectsItselfAndTwoMirrorsCaptureTheirOwnAreasInOneFrame)
{
    provideWaterShader();
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // White divides to 1 in every channel, so reflected colours arrive unchanged.
    const fw::Color4F white(255.0f, 255.0f, 255.0f, 255.0f);
    const fw::Vec2 left(300.0f, 300.0f);
    // The centres are 500 points apart and each area is 100 wide, so neither mirror can pick up
    // the other's square.
    const fw::Vec2 right(800.0f, 300.0f);
    JXPObjectAssetMirror* mirror = addMirror(field, mirrorModel(fw::Vec2(1.0f, 1.0f), white), left);
    addMirror(field, mirrorModel(fw::Vec2(1.0f, 1.0f), white), right);
    addSquare(field, left + fw::Vec2(0.0f, 70.0f), kRed);
    addSquare(field, right + fw::Vec2(0.0f, 70.0f), kMirrorBlue);
    // Something of the mirror's own inside the area it reflects.
    fw::Sprite* own = createSolidColorSprite(fw::Size(20.0f, 20.0f), kMirrorBlue);
    // In the mirror's own coordinates, so it appears in the field at left + (30, 70). That is
    // inside the reflected area and clear of the red square, which spans only -10 to 10 in x.
    own->setPosition(fw::Vec2(30.0f, 70.0f));
    mirror->addChild(own);
    frames(3);
    EXPECT_TRUE(fwtest::colorNear(pixel(field, left + fw::Vec2(0.0f, 30.0f)), kRed, 4));
    // Each mirror shows its own square, so the two captures of a frame do not overwrite each
    // other.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, right + fw::Vec2(0.0f, 30.0f)), kMirrorBlue, 4));
    EXPECT_TRUE(fwtest::colorNear(pixel(field, left + fw::Vec2(30.0f, 70.0f)), kMirrorBlue, 4)) << "drawn in the field";
    // A child at height 70 would show at 100 - 70 = 30 if the mirror's own nodes were captured.
    EXPECT_TRUE(fwtest::colorNear(pixel(field, left + fw::Vec2(30.0f, 30.0f)), kMirrorBlack, 4)) << "not reflected";
    // Keeping the mirror out of its own capture must not leave it hidden afterwards.
    EXPECT_TRUE(mirror->isVisible());
}

// The field's list must not keep a mirror that has been destroyed, since the next frame would then
// use a dead object.
TEST_F(Mirror, AMirrorThatLeavesTheFieldLeavesItsMirrors)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto* leaving = addMirror<CountingMirror>(field, mirrorModel(fw::Vec2(1.0f, 1.0f), fw::Color4F(255, 255, 255, 255)),
                                              fw::Vec2(300.0f, 300.0f));
    auto* staying = addMirror<CountingMirror>(field, mirrorModel(fw::Vec2(1.0f, 1.0f), fw::Color4F(255, 255, 255, 255)),
                                              fw::Vec2(600.0f, 300.0f));
    frames(1);
    EXPECT_GE(leaving->captures, 1);
    // The layer gives up its reference here. Once the pool is cleared below, the pointer leaving
    // is dangling and must not be used.
    field->getGameLayer()->removeChild(leaving, true);
    fw::AutoreleasePool::getInstance().clear();  // the last reference: the mirror is destroyed
    // An assertion that ends the test, because the next line reads the first element.
    ASSERT_EQ(field->getMirrors().size(), 1u);
    EXPECT_EQ(field->getMirrors()[0], staying);
    const int before = staying->captures;
    // One more frame shows that the field still runs with the shortened list and goes on capturing
    // in the mirror that stayed.
    frames(1);
    EXPECT_GT(staying->captures, before);
}

}  // namespace
