// The image widget as pixels and node state: autohide, restart, the alpha factor, additive
// blending, a container of several frames, and an image without a picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXModelObjectImage.h"
#include "JXPObjectImage.h"
#include "scene/Sprite.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60;
const fw::Color4B kImageRed(255, 0, 0, 255);
const fw::Color4B kImageGreen(0, 255, 0, 255);
const fw::Color4B kBlue(0, 0, 255, 255);

class ImageTest : public uitest::DesignSceneTest {
protected:
    void TearDown() override
    {
        DesignSceneTest::TearDown();
        fw::SpriteFrameCache::destroyInstance();
    }

    // An image model at design (300, 200) showing the container.
    static std::shared_ptr<JXModelObjectImage> imageOf(const std::shared_ptr<JXModelSpriteContainer>& container)
    {
        auto model = JXModelObjectImage::create();
        model->getAttribute<JXAttributeSprite>("Image")->setValue(container, true);
        model->getAttribute<JXAttributeBool>("Stick To Edge")->setValue(false, true);
        model->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 200), true);
        return model;
    }
    JXPObjectImage* show(const std::shared_ptr<JXModelObjectImage>& model, int z = 1)
    {
        JXPObjectImage* image = JXPObjectImage::create(model, 1.0f, true);
        scene->addChild(image, z);
        shown.push_back(image);
        return image;
    }
    // A container whose frames are 40 x 40 pictures of these colours.
    std::shared_ptr<JXModelSpriteContainer> frames(const std::vector<fw::Color4B>& colours)
    {
        auto container = uitest::makePicture(dir, nextId++, colours[0]);
        for (std::size_t i = 1; i < colours.size(); ++i) {
            auto more = uitest::makePicture(dir, nextId++, colours[i]);
            auto sprite = more->getSprites()[0];
            container->addChild(sprite, true);
        }
        return container;
    }
    // Frames as the screen runs them: the widgets' updates, then the Director's frame.
    void run(int count)
    {
        for (int i = 0; i < count; ++i) {
            for (JXPObjectImage* image : shown) image->update(kFrame);
            fw::Director::getInstance()->mainLoop(kFrame);
        }
    }
    // Ticks run until the image's centre shows the colour; 99 when it does not within 10.
    int ticksUntil(const fw::Color4B& colour)
    {
        for (int ticks = 1; ticks <= 10; ++ticks) {
            run(1);
            if (fwtest::colorNear(pixel(300, 200), colour)) return ticks;
        }
        return 99;
    }
    fw::Color4B pixel(int x, int y) { return fwtest::pixelAt(view, x, y); }
    static int opacity(JXPObjectImage* image) { return image->getSprite()->getOpacity(); }

    fwtest::TempDir dir;
    int nextId = 1;
    std::vector<JXPObjectImage*> shown;
};

void setImageFloat(JXModel& model, const std::string& name, float value)
{
    model.getAttribute<JXAttributeFloat>(name)->setValue(value, true);
}

}  // namespace

TEST_F(ImageTest, AutohideFadesOutOnceAndRestartOnlyRestoresAVisibleImage)
{
    auto model = imageOf(uitest::makePicture(dir, nextId++, kImageRed));
    setImageFloat(*model, "Autohide", 3.0f);
    JXPObjectImage* image = show(model);
    ASSERT_NE(image->getSprite(), nullptr);
    run(178);
    EXPECT_FALSE(image->isAutohidden());
    EXPECT_EQ(opacity(image), 255);
    run(3);
    EXPECT_TRUE(image->isAutohidden());
    // Halfway through the 2 s fade; the updates no longer set the model's opacity.
    run(59);
    EXPECT_NEAR(opacity(image), 128, 5);
    image->restart();
    image->update(0.0f);
    EXPECT_LT(opacity(image), 255);
    run(61);
    EXPECT_EQ(opacity(image), 0);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), fw::Color4B(0, 0, 0, 255)));

    // Without autohide a restart makes the image opaque at once; the next update applies the
    // model's opacity again, times the alpha factor.
    auto plain = imageOf(uitest::makePicture(dir, nextId++, kImageGreen));
    setImageFloat(*plain, "Opacity", 0.8f);
    JXPObjectImage* other = show(plain);
    EXPECT_EQ(opacity(other), 204);
    other->restart();
    EXPECT_EQ(opacity(other), 255);
    other->update(0.0f);
    EXPECT_EQ(opacity(other), 204);
    other->setAlpha(0.5f);
    EXPECT_EQ(opacity(other), 102);
}

TEST_F(ImageTest, AdditiveBlendingAddsToWhatLiesBelow)
{
    show(imageOf(uitest::makePicture(dir, nextId++, kImageRed)), 0);
    auto model = imageOf(uitest::makePicture(dir, nextId++, kImageGreen));
    model->getAttribute<JXAttributeBool>("Additive Blending")->setValue(true, true);
    JXPObjectImage* image = show(model, 1);
    run(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), fw::Color4B(255, 255, 0, 255)));
    image->setAdditiveBlending(false);
    run(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), kImageGreen));
}

TEST_F(ImageTest, SeveralFramesAnimateAndRestartFromTheFirst)
{
    JXPObjectImage* image = show(imageOf(frames({kImageRed, kImageGreen, kBlue})));
    run(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), kImageRed));
    // 30 frames a second: each picture stays two ticks of 1/60 s.
    EXPECT_LE(ticksUntil(kImageGreen), 3);
    EXPECT_LE(ticksUntil(kBlue), 3);
    image->restart();
    run(1);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), kImageRed));
    EXPECT_LE(ticksUntil(kImageGreen), 3);

    image->stopFrameAnimation();
    image->showFrame(2);
    run(6);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), kBlue));
    image->showFrame(3);  // the frame count wraps to the first
    run(2);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), kImageRed));
}

TEST_F(ImageTest, WithoutAPictureTheImageIsEmpty)
{
    JXPObjectImage* missing = show(imageOf(uitest::makePicture(dir, nextId++, kImageRed, true)));
    EXPECT_EQ(missing->getSprite(), nullptr);
    EXPECT_EQ(missing->getChildrenCount(), 0u);
    JXPObjectImage* none = show(imageOf(nullptr));
    EXPECT_EQ(none->getChildrenCount(), 0u);
    missing->restart();
    missing->showFrame(1);
    run(2);
    EXPECT_TRUE(fwtest::colorNear(pixel(300, 200), fw::Color4B(0, 0, 0, 255)));
    EXPECT_EQ(JXPObjectImage::create(nullptr, 1.0f, true)->getChildrenCount(), 0u);
}
