// What the billboard animation and the trail draw, read back from the offscreen view: a billboard's
// frame keeps facing the camera when its entity turns edge-on, where the 3D-sprite wrapper does
// not; a ribbon trails an entity that moves and stays where it passed.
#include "components/fixtures/JXMeshEntitySupport.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXComponentTrail.h"
#include "JXEntityCameraCc.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentTrail.h"
#include "JXModelObjectImage.h"
#include "app/Director.h"
#include "scene/Camera.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using meshtest::setAttribute;

class DisplayPixelsTest : public meshtest::MeshEntityTest {
protected:
    void TearDown() override
    {
        closeScreen();
        meshtest::MeshEntityTest::TearDown();
    }
    // The screen of the scene model drawn in a root scene on black; its one asset entity.
    JXEntityAssetCc* showScreen()
    {
        openScreen();
        showInRoot();
        for (fw::Node* child : screen->getChildren()) {
            if (auto* entity = dynamic_cast<JXEntityAssetCc*>(child)) return entity;
        }
        return nullptr;
    }
    void closeScreen()
    {
        if (!root) return;
        closeRoot();
        screen->release();
        screen = nullptr;
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    // The red channel of the pixel where the point of the screen (scene points) shows.
    int redAt(const fw::Vec3& point) const
    {
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(point);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x),
                               static_cast<int>(at.y))
            .r;
    }
    std::shared_ptr<JXModelEntityAsset> placeEntity(const fw::Vec3& rotation = fw::Vec3())
    {
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        setAttribute<JXAttributeVector3D>(model, "Rotation", rotation);
        scene->addChild(model);
        return model;
    }
};

// The entity turned a quarter about y shows its image plane edge-on to the camera: the frame on a
// billboard of either mode still covers the entity's place, the one in the wrapper does not (and
// does unturned).
TEST_F(DisplayPixelsTest, ABillboardFrameFacesTheCamera)
{
    const struct {
        const char* billboard;
        float turn;
        bool red;
    } cases[] = {
        {"kPoint", 90.0f, true},
        {"kPlane", 90.0f, true},
        {"", 90.0f, false},
        {"", 0.0f, true},
    };
    int pictureId = 61;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.billboard) + " turned " + std::to_string(c.turn));
        auto image = JXModelObjectImage::create();
        image->getAttribute<JXAttributeSprite>("Image")->setValue(
            uitest::makePicture(files.dir, pictureId++, fw::Color4B(255, 0, 0, 255)));
        // Anchoring to the screen edges would move the frame by half the difference between the
        // game's design size and this small view.
        setAttribute<JXAttributeBool>(image, "Stick To Edge", false);
        auto animation = JXModelAnimation::create();
        animation->setDuration(1.0f);
        animation->setLoop(true);
        animation->addChild(image);
        auto model = JXModelComponentAnimation::create();
        model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation);
        setAttribute<JXAttributeBool>(model, "3D Mode", true);
        setAttribute<JXAttributeBool>(model, "2 Sided", true);
        setAttribute<JXAttributePoint>(model, "Scale 3D", fw::Vec2(4.0f, 4.0f));
        setAttribute<JXAttributeStringList>(model, "Billboard Mode", std::string(c.billboard));
        asset->addChild(model);
        auto entityModel = placeEntity(fw::Vec3(0.0f, c.turn, 0.0f));

        ASSERT_NE(showScreen(), nullptr);
        frames(2);
        if (c.red) {
            EXPECT_GT(redAt(fw::Vec3()), 200);
        } else {
            EXPECT_LT(redAt(fw::Vec3()), 8);
        }
        EXPECT_LT(redAt(fw::Vec3(200.0f, 0.0f, 0.0f)), 8);

        closeScreen();
        asset->removeChild(model);
        scene->removeChild(entityModel);
    }
}

// An entity carried along x draws a red ribbon over the stretch it travelled, nowhere before it
// moved and nowhere it did not pass.
TEST_F(DisplayPixelsTest, ARibbonTrailsAMovingEntity)
{
    auto model = JXModelComponentTrail::create();
    setAttribute<JXAttributeBool>(model, "Enabled", true);
    setAttribute<JXAttributeColor>(model, "Color", fw::Color4F(255.0f, 0.0f, 0.0f, 255.0f));
    setAttribute<JXAttributeFloat>(model, "Fade", 5.0f);
    asset->addChild(model);
    placeEntity();
    JXEntityAssetCc* entity = showScreen();
    ASSERT_NE(entity, nullptr);

    entity->setPosition3D(fw::Vec3(-150.0f, 0.0f, 0.0f));
    frames(2);
    const fw::Vec3 passed(-60.0f, 0.0f, 0.0f);
    EXPECT_LT(redAt(passed), 8);
    for (int step = 1; step <= 30; ++step) {
        entity->setPosition3D(fw::Vec3(-150.0f + 10.0f * static_cast<float>(step), 0.0f, 0.0f));
        frames(1);
    }
    EXPECT_GT(redAt(passed), 200);
    EXPECT_GT(redAt(fw::Vec3(100.0f, 0.0f, 0.0f)), 200);
    EXPECT_LT(redAt(fw::Vec3(0.0f, 0.0f, 150.0f)), 8);
    EXPECT_LT(redAt(fw::Vec3(-250.0f, 0.0f, 0.0f)), 8);
}

}  // namespace
