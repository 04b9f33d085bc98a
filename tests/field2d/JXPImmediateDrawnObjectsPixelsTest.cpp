// The light, trail and flag as they appear on a running field: offscreen pixels over the field's
// black background, with their textures written into the data folder of a temporary directory.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectLight.h"
#include "JXModelObjectTrail.h"
#include "JXPObjectAssetFlag.h"
#include "JXPObjectAssetLight.h"
#include "JXPObjectAssetTrail.h"
#include "JXPScreenScene.h"
#include "fs/FileUtils.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Sprite.h"

namespace {

using fwtest::colorNear;
using fwtest::pixelAt;

const fw::Color4B kBlack(0, 0, 0, 255);
const fw::Color4B kWhite(255, 255, 255, 255);
const fw::Color4B kBlue(0, 0, 255, 255);
const fw::Color4B kGreen(0, 255, 0, 255);

fw::Color4B opaqueWhite(int, int) { return kWhite; }

// An object on the field whose fixtures block the light.
class Caster : public JXPObjectAsset {
public:
    // No model is needed: the caster is never added to the scene and serves only as the object
    // that a fixture's user data points to.
    Caster() : JXPObjectAsset(nullptr) {}
    bool blocksLight() const override { return true; }
};

class ImmediateDrawnObjects : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        GameFieldTest::SetUp();
        // The base set-up may skip the test. Nothing is created then, and TearDown recognises this
        // by the null texture.
        if (IsSkipped()) return;
        // The search paths are shared by the whole process. They are kept here before writeEffect
        // adds to them, and put back in TearDown so that later tests do not look into this test's
        // folder.
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        std::filesystem::create_directories(dir.file("data/fx"));
        // One white pixel is enough for squares of any size and colour, as the sprite's tint
        // multiplies white and comes out unchanged.
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white = new fw::Texture2D();
        ASSERT_TRUE(white->initWithData(pixel, 4, fw::Texture2D::PixelFormat::RGBA8888, 1, 1, fw::Size(1, 1)));
    }
    void TearDown() override
    {
        // The base goes first, while the texture and the casters still exist; the field's sprites
        // and fixtures point to them.
        GameFieldTest::TearDown();
        if (!white) return;
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        white->release();
        // The casters have no parent node that would hold them, so the list owns the reference
        // from new and gives it up here.
        for (Caster* caster : casters) caster->release();
    }

    // data/fx/<name> in the temporary folder, found through the search paths from then on.
    void writeEffect(const std::string& name, const std::function<fw::Color4B(int, int)>& paint)
    {
        // The image is 64 by 64, which is why a paint function that splits it in half does so at x
        // 32. Call this before making the object that uses the image: the light, for one, looks
        // for its map while it is being constructed.
        ASSERT_TRUE(fwtest::writePng(dir.file("data/fx/" + name), 64, 64, paint));
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    }

    // The object on the game layer at (x, y) points with the field's world, at local z order 0.
    void place(JXPScreenScene* field, JXPObjectAsset* object, fw::Vec2 position)
    {
        object->setPosition(position);
        field->getGameLayer()->addChild(object, 0);
        object->setGameLayer(field->getGameLayer());
        // The physics come last, once the object has its position, its parent and its game layer.
        object->initPhysics(field->getWorld(), true);
    }

    // A static box in the field's world, centre and half size in points, blocking the light.
    void addCaster(JXPScreenScene* field, fw::Vec2 centre, float half)
    {
        auto* caster = new Caster();
        casters.push_back(caster);
        b2BodyDef body;
        // Box2D works in metres, with 20 points to the metre: a centre at x 440 becomes 22 m and a
        // half size of 10 points becomes 0.5 m.
        body.position.Set(centre.x * 0.05f, centre.y * 0.05f);
        b2PolygonShape box;
        box.SetAsBox(half * 0.05f, half * 0.05f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        // The cast to the base comes before the conversion to an integer. User data carries a bare
        // address, so it has to be the address of the type it is read back as.
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<JXPObjectAsset*>(caster));
        // Box2D clones the shape and copies the definitions, so these locals may go out of scope
        // afterwards.
        field->getWorld()->CreateBody(&body)->CreateFixture(&fixture);
    }

    // An opaque square sprite on the game layer at local z order z.
    void addSquare(JXPScreenScene* field, const fw::Color3B& colour, fw::Vec2 centre, float size, int z)
    {
        // The rectangle gives the sprite its size in points. It reaches beyond the one-pixel
        // texture, but every sample is white whether it wraps or clamps.
        fw::Sprite* sprite = fw::Sprite::createWithTexture(white, fw::Rect(0, 0, size, size));
        sprite->setColor(colour);
        sprite->setPosition(centre);
        // place() puts objects at z order 0, so -1 draws the square below them and 1 above them.
        field->getGameLayer()->addChild(sprite, z);
    }

    // The frame pixel under a point of the game layer.
    fw::Color4B pixel(JXPScreenScene* field, fw::Vec2 point) const
    {
        // The conversion takes in the layer's own offset, so tests can name points of the layer
        // without knowing where the field has moved it. The result is cut to whole pixels.
        const fw::Vec2 world = field->getGameLayer()->convertToWorldSpace(point);
        return pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(world.x),
                       static_cast<int>(world.y));
    }

    // The radius is in metres, and the colour's float channels run from 0 to 255 here, not from 0
    // to 1.
    std::shared_ptr<JXModelObjectLight> lightModel(float radius, bool castShadow, const fw::Color4F& colour)
    {
        auto model = JXModelObjectLight::create();
        model->getAttribute<JXAttributeFloat>("Radius")->setValue(radius);
        model->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(castShadow);
        model->getAttribute<JXAttributeColor>("Color")->setValue(colour);
        return model;
    }

    // A trail 20 points wide that neither drifts nor waves.
    JXPObjectAssetTrail* makeTrail()
    {
        auto model = JXModelObjectTrail::create();
        // The widths count from the centre line to one edge, so 10 gives a ribbon 20 points high.
        // The first entry spells out std::pair to fix the element type of the list; the braced
        // entries after it convert to that type.
        for (const auto& [name, value] : {std::pair{"Speed", 0.0f}, {"Wave Height", 0.0f}, {"Start Width", 10.0f},
                                          {"End Width", 10.0f}, {"Length", 300.0f}}) {
            model->getAttribute<JXAttributeFloat>(name)->setValue(value);
        }
        auto* trail = new JXPObjectAssetTrail(model);
        trail->init();
        trail->autorelease();
        return trail;
    }
    // A flat flag 200 long and 40 high.
    JXPObjectAssetFlag* makeFlag()
    {
        auto model = JXModelObjectFlag::create();
        // Again half widths: 20 to each side of the node's y gives the height of 40.
        for (const auto& [name, value] : {std::pair{"Wave Height", 0.0f}, {"Start Width", 20.0f},
                                          {"End Width", 20.0f}, {"Length", 200.0f}}) {
            model->getAttribute<JXAttributeFloat>(name)->setValue(value);
        }
        auto* flag = new JXPObjectAssetFlag(model);
        flag->init();
        flag->autorelease();
        return flag;
    }
    // Moves the object by step each frame.
    void travel(JXPObjectAsset* object, fw::Vec2 step, int count)
    {
        // The object moves before each frame is drawn, so the trail sees a path of evenly spaced
        // points: 30 steps of 10 from x 200 end at x 500.
        for (int i = 0; i < count; ++i) {
            object->setPosition(object->getPosition() + step);
            frames(1);
        }
    }
    // How many pixels along the row y from x0 to x1 (game layer points) have the colour.
    int countAlong(JXPScreenScene* field, float y, float x0, float x1, const fw::Color4B& colour)
    {
        // The end x1 is left out, so the range 390 to 410 has 20 samples, and an expected count of
        // 20 means that the colour fills the whole stretch. Each channel may be off by 8.
        int count = 0;
        for (float x = x0; x < x1; x += 1.0f) count += colorNear(pixel(field, fw::Vec2(x, y)), colour, 8) ? 1 : 0;
        return count;
    }

    fwtest::TempDir dir;
    std::vector<std::string> searchPaths;
    fw::Texture2D* white = nullptr;
    std::vector<Caster*> casters;
};

// Left half of the light map white, right half grey.
fw::Color4B halves(int x, int) { return x < 32 ? fw::Color4B(255, 255, 255, 255) : fw::Color4B(128, 128, 128, 255); }

// The expected colours are the product of map, tint and opacity. White gives (255, 128, 0) times
// 0.5, about (128, 64, 0); the grey half, 128 of 255, halves that again to (64, 32, 0).
TEST_F(ImmediateDrawnObjects, TheLightShowsItsMapTintedAndIsDarkBehindACaster)
{
    writeEffect("lightMap.png", halves);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // Radius 5 m = 100 points; colour (255, 128, 0) at half opacity.
    auto* light = new JXPObjectAssetLight(lightModel(5.0f, true, fw::Color4F(255.0f, 128.0f, 0.0f, 255.0f)));
    light->init();
    light->autorelease();
    ASSERT_NE(light->getTexture(), nullptr);
    light->setOpacity(0.5f);
    const fw::Vec2 centre(400.0f, 320.0f);
    place(field, light, centre);
    addCaster(field, centre + fw::Vec2(40.0f, 0.0f), 10.0f);  // x 430 .. 450
    frames(2);

    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(-30.0f, 10.0f)), fw::Color4B(128, 64, 0, 255), 4))
        << "the white half of the map";
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(20.0f, 0.0f)), fw::Color4B(64, 32, 0, 255), 4))
        << "the grey half, in front of the caster";
    // The caster's near side lies 30 points from the light and reaches 10 up and down, so its
    // shadow at distance 70 spans about 23 up and down. The point straight behind it is dark,
    // while the one 40 higher is lit and, at about 81 points from the centre, still within the
    // radius of 100.
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(70.0f, 0.0f)), kBlack, 2)) << "behind the caster";
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(70.0f, 40.0f)), fw::Color4B(64, 32, 0, 255), 4))
        << "beside it";
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(-130.0f, 0.0f)), kBlack, 2)) << "beyond the radius";
}

TEST_F(ImmediateDrawnObjects, TheLightIsDrawnBetweenTheSpritesBelowAndAboveIt)
{
    // An all-white map and no shadows leave only tint, opacity and drawing order to decide the
    // colours.
    writeEffect("lightMap.png", [](int, int) { return fw::Color4B(255, 255, 255, 255); });
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto* light = new JXPObjectAssetLight(lightModel(5.0f, false, fw::Color4F(255.0f, 0.0f, 0.0f, 255.0f)));
    light->init();
    light->autorelease();
    light->setOpacity(0.5f);
    const fw::Vec2 centre(400.0f, 320.0f);
    addSquare(field, fw::Color3B::BLUE, centre + fw::Vec2(-40.0f, 0.0f), 30.0f, -1);
    place(field, light, centre);
    addSquare(field, fw::Color3B::GREEN, centre + fw::Vec2(40.0f, 0.0f), 30.0f, 1);
    frames(2);

    // Premultiplied red at half opacity over the blue square below; the green one above covers it.
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(-40.0f, 0.0f)), fw::Color4B(128, 0, 128, 255), 4));
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(40.0f, 0.0f)), fw::Color4B(0, 255, 0, 255), 2));
    // Over the black background the same light leaves only red 128. The blue of 128 on the left
    // therefore comes from the square, as 255 times 1 - 0.5.
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(0.0f, 40.0f)), fw::Color4B(128, 0, 0, 255), 4));
}

TEST_F(ImmediateDrawnObjects, ALightWithoutItsMapStillDrawsItsFan)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // The capture encloses only the constructor, as that is where the light looks for its map and
    // reports that it is absent.
    testing::internal::CaptureStderr();
    auto* light = new JXPObjectAssetLight(lightModel(5.0f, false, fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f)));
    const std::string log = testing::internal::GetCapturedStderr();
    light->init();
    light->autorelease();
    EXPECT_EQ(light->getTexture(), nullptr);
    EXPECT_NE(log.find("[JXPObjectAssetLight] no light map at data/fx/lightMap.png"), std::string::npos) << log;
    place(field, light, fw::Vec2(400.0f, 320.0f));
    frames(1);
    fw::Renderer* renderer = fw::Director::getInstance()->getRenderer();
    // Cleared between two frames, so the count covers the second frame alone and not the set-up
    // before it.
    renderer->clearDrawStats();
    frames(1);
    EXPECT_GE(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(light->getVertexCount(), 5);
}

TEST_F(ImmediateDrawnObjects, TheTrailsRibbonCoversThePathBetweenTheSprites)
{
    writeEffect("trailMap.png", opaqueWhite);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // The square covers x 270 to 330 and y 170 to 230, so it shows on both sides of the ribbon,
    // which runs from y 190 to 210.
    addSquare(field, fw::Color3B::BLUE, fw::Vec2(300.0f, 200.0f), 60.0f, -1);
    JXPObjectAssetTrail* trail = makeTrail();
    ASSERT_NE(trail->getTexture(), nullptr);
    place(field, trail, fw::Vec2(200.0f, 200.0f));
    addSquare(field, fw::Color3B::GREEN, fw::Vec2(400.0f, 200.0f), 30.0f, 1);
    travel(trail, fw::Vec2(10.0f, 0.0f), 30);  // to x 500

    // The ribbon, 20 high, is white but for its dark outline and centre line.
    EXPECT_GT(countAlong(field, 205.0f, 210.0f, 270.0f, kWhite), 40) << "behind the head, over the empty field";
    // The row at y 205 lies between the centre line at 200 and the edge at 210, clear of both dark
    // lines. The minimum of 30 out of 50 samples leaves room for darker pixels in between.
    EXPECT_GT(countAlong(field, 205.0f, 330.0f, 380.0f, kWhite), 30) << "over the blue square below";
    EXPECT_EQ(countAlong(field, 205.0f, 390.0f, 410.0f, kGreen), 20) << "the green square above covers it";
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(300.0f, 225.0f)), kBlue)) << "the square beside the ribbon";
    EXPECT_EQ(countAlong(field, 205.0f, 100.0f, 180.0f, kBlack), 80) << "before the start";
    // y 240 is above the ribbon's edge at 210 and also above both squares, whose tops are at 230
    // and 215, so all 300 samples have to be background.
    EXPECT_EQ(countAlong(field, 240.0f, 200.0f, 500.0f, kBlack), 300) << "above the path";

    trail->setState(JXPObject::kStateDead);
    // The state takes effect on screen only with the next drawn frame.
    frames(1);
    EXPECT_EQ(countAlong(field, 205.0f, 210.0f, 270.0f, kBlack), 60) << "a dead trail is not drawn";
}

TEST_F(ImmediateDrawnObjects, TheFlagsStripLiesToTheNodesRightBetweenTheSprites)
{
    writeEffect("flagMap.png", opaqueWhite);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    addSquare(field, fw::Color3B::BLUE, fw::Vec2(700.0f, 300.0f), 20.0f, -1);
    JXPObjectAssetFlag* flag = makeFlag();
    ASSERT_NE(flag->getTexture(), nullptr);
    // From the node at (600, 300) the strip covers x 600 to 800 and y 280 to 320. The points
    // checked below lie inside this area, or just outside it on the left, above and on the right.
    place(field, flag, fw::Vec2(600.0f, 300.0f));
    addSquare(field, fw::Color3B::GREEN, fw::Vec2(750.0f, 300.0f), 20.0f, 1);
    frames(2);

    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(650.0f, 310.0f)), kWhite));
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(700.0f, 300.0f)), kWhite)) << "over the blue square below";
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(750.0f, 300.0f)), kGreen)) << "under the green square above";
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(580.0f, 300.0f)), kBlack)) << "left of the pole";
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(650.0f, 330.0f)), kBlack)) << "above the strip";
    EXPECT_TRUE(colorNear(pixel(field, fw::Vec2(800.0f, 300.0f)), kBlack)) << "beyond its last column";
}

TEST_F(ImmediateDrawnObjects, ATrailOrFlagWithoutItsMapDrawsNothing)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    testing::internal::CaptureStderr();
    JXPObjectAssetTrail* trail = makeTrail();
    JXPObjectAssetFlag* flag = makeFlag();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("has no texture at data/fx/trailMap.png: it is not drawn"), std::string::npos) << log;
    EXPECT_NE(log.find("has no texture at data/fx/flagMap.png: it is not drawn"), std::string::npos) << log;
    place(field, trail, fw::Vec2(200.0f, 200.0f));
    place(field, flag, fw::Vec2(600.0f, 300.0f));
    // The trail is moved as in the test with a texture, so it has a path to draw and the black row
    // is due to the absent map alone.
    travel(trail, fw::Vec2(10.0f, 0.0f), 30);
    EXPECT_EQ(countAlong(field, 205.0f, 210.0f, 490.0f, kBlack), 280);
    // The same row is white in the test with a flag texture; here all 180 samples stay background.
    EXPECT_EQ(countAlong(field, 310.0f, 600.0f, 780.0f, kBlack), 180);
}

}  // namespace
