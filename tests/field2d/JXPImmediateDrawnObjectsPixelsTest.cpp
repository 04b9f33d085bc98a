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
#include "JXModelObjectLight.h"
#include "JXPObjectAssetLight.h"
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

// An object on the field whose fixtures block the light.
class Caster : public JXPObjectAsset {
public:
    Caster() : JXPObjectAsset(nullptr) {}
    bool blocksLight() const override { return true; }
};

class ImmediateDrawnObjects : public fieldtest::GameFieldTest {
protected:
    void SetUp() override
    {
        GameFieldTest::SetUp();
        if (IsSkipped()) return;
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        std::filesystem::create_directories(dir.file("data/fx"));
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white = new fw::Texture2D();
        ASSERT_TRUE(white->initWithData(pixel, 4, fw::Texture2D::PixelFormat::RGBA8888, 1, 1, fw::Size(1, 1)));
    }
    void TearDown() override
    {
        GameFieldTest::TearDown();
        if (!white) return;
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        white->release();
        for (Caster* caster : casters) caster->release();
    }

    // data/fx/<name> in the temporary folder, found through the search paths from then on.
    void writeEffect(const std::string& name, const std::function<fw::Color4B(int, int)>& paint)
    {
        ASSERT_TRUE(fwtest::writePng(dir.file("data/fx/" + name), 64, 64, paint));
        fw::FileUtils::getInstance()->addSearchPath(dir.file(""), true);
    }

    // The object on the game layer at (x, y) points with the field's world, at local z order 0.
    void place(JXPScreenScene* field, JXPObjectAsset* object, fw::Vec2 position)
    {
        object->setPosition(position);
        field->getGameLayer()->addChild(object, 0);
        object->setGameLayer(field->getGameLayer());
        object->initPhysics(field->getWorld(), true);
    }

    // A static box in the field's world, centre and half size in points, blocking the light.
    void addCaster(JXPScreenScene* field, fw::Vec2 centre, float half)
    {
        auto* caster = new Caster();
        casters.push_back(caster);
        b2BodyDef body;
        body.position.Set(centre.x * 0.05f, centre.y * 0.05f);
        b2PolygonShape box;
        box.SetAsBox(half * 0.05f, half * 0.05f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(static_cast<JXPObjectAsset*>(caster));
        field->getWorld()->CreateBody(&body)->CreateFixture(&fixture);
    }

    // An opaque square sprite on the game layer at local z order z.
    void addSquare(JXPScreenScene* field, const fw::Color3B& colour, fw::Vec2 centre, float size, int z)
    {
        fw::Sprite* sprite = fw::Sprite::createWithTexture(white, fw::Rect(0, 0, size, size));
        sprite->setColor(colour);
        sprite->setPosition(centre);
        field->getGameLayer()->addChild(sprite, z);
    }

    // The frame pixel under a point of the game layer.
    fw::Color4B pixel(JXPScreenScene* field, fw::Vec2 point) const
    {
        const fw::Vec2 world = field->getGameLayer()->convertToWorldSpace(point);
        return pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(world.x),
                       static_cast<int>(world.y));
    }

    std::shared_ptr<JXModelObjectLight> lightModel(float radius, bool castShadow, const fw::Color4F& colour)
    {
        auto model = JXModelObjectLight::create();
        model->getAttribute<JXAttributeFloat>("Radius")->setValue(radius);
        model->getAttribute<JXAttributeBool>("Cast Shadow")->setValue(castShadow);
        model->getAttribute<JXAttributeColor>("Color")->setValue(colour);
        return model;
    }

    fwtest::TempDir dir;
    std::vector<std::string> searchPaths;
    fw::Texture2D* white = nullptr;
    std::vector<Caster*> casters;
};

// Left half of the light map white, right half grey.
fw::Color4B halves(int x, int) { return x < 32 ? fw::Color4B(255, 255, 255, 255) : fw::Color4B(128, 128, 128, 255); }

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
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(70.0f, 0.0f)), kBlack, 2)) << "behind the caster";
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(70.0f, 40.0f)), fw::Color4B(64, 32, 0, 255), 4))
        << "beside it";
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(-130.0f, 0.0f)), kBlack, 2)) << "beyond the radius";
}

TEST_F(ImmediateDrawnObjects, TheLightIsDrawnBetweenTheSpritesBelowAndAboveIt)
{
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
    EXPECT_TRUE(colorNear(pixel(field, centre + fw::Vec2(0.0f, 40.0f)), fw::Color4B(128, 0, 0, 255), 4));
}

TEST_F(ImmediateDrawnObjects, ALightWithoutItsMapStillDrawsItsFan)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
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
    renderer->clearDrawStats();
    frames(1);
    EXPECT_GE(renderer->getDrawnBatches(), 1u);
    EXPECT_EQ(light->getVertexCount(), 5);
}

}  // namespace
