// Sprite and sprite-container conversions into framework sprites, frames, animations and
// textures, on the offscreen view.
#include "JXAttributeFloat.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/TextureCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test an offscreen view, a red 8x8 texture to cut frames from, and a builder for
// containers with a chosen number of cached frames. The tests share the framework's global caches,
// so TearDown has to undo what they put there.
class SpriteConversionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view_ = fwtest::offscreenView(64, 64);
        if (!view_) {
            // Skipping here leaves sheet_ null, but the test body does not run then. TearDown
            // still does, so it must work without a view.
            GTEST_SKIP() << "no EGL";
        }
        ASSERT_TRUE(fwtest::writePng(dir_.file("sheet.png"), 8, 8, [](int, int) { return fw::Color4B(255, 0, 0, 255); }));
        sheet_ = fw::TextureCache::getInstance()->addImage(dir_.file("sheet.png"));
        ASSERT_NE(sheet_, nullptr);
    }
    void TearDown() override
    {
        // The ids start at 100 again in each test, so frame names repeat. Frames left in the cache
        // would be found by a test that expects them to be missing.
        fw::SpriteFrameCache::destroyInstance();
        fw::AutoreleasePool::getInstance().clear();
    }

    // A container of n sprites with fresh ids; the first `cached` of them have frames.
    std::shared_ptr<JXModelSpriteContainer> container(int n, int cached)
    {
        auto result = JXModelSpriteContainer::create();
        for (int i = 0; i < n; ++i) {
            auto sprite = JXModelSprite::create();
            // The id is set before the frame is cached, because the frame name used as cache key
            // contains it.
            sprite->setId(nextId_++);
            result->addChild(sprite, true);
            if (i < cached) {
                fw::SpriteFrameCache::getInstance()->addSpriteFrame(
                    fw::SpriteFrame::createWithTexture(sheet_, fw::Rect(0, 0, 4, 4)), sprite->getFrameName());
            }
        }
        return result;
    }

    fw::GLView* view_ = nullptr;
    fw::Texture2D* sheet_ = nullptr;
    int nextId_ = 100;
    fwtest::TempDir dir_;
};

}  // namespace

TEST_F(SpriteConversionsTest, OneFrameIsAStillSpriteSeveralAreAnAnimation)
{
    fw::Sprite* still = container(1, 1)->getSprite(1.0f, true);
    ASSERT_NE(still, nullptr);
    // A single frame needs no action, so looking one up by tag finds nothing.
    EXPECT_EQ(still->getActionByTag(JXBaseModelSpriteContainer::kFrameActionTag), nullptr);
    EXPECT_EQ(still->getAnchorPoint(), fw::Vec2(0.5f, 0.5f));

    auto three = container(3, 3);
    three->getAttribute<JXAttributeFloat>("Animation Speed")->setValue(1.5f, true);
    // Looping changes only the wrapper, RepeatForever or Repeat; the tag and the inner Animate
    // stay the same.
    for (bool loop : {true, false}) {
        fw::Sprite* sprite = three->getSprite(2.0f, loop);
        ASSERT_NE(sprite, nullptr);
        fw::Action* action = sprite->getActionByTag(76);
        ASSERT_NE(action, nullptr);
        fw::Animate* animate = nullptr;
        if (loop) {
            auto* forever = dynamic_cast<fw::RepeatForever*>(action);
            ASSERT_NE(forever, nullptr);
            animate = dynamic_cast<fw::Animate*>(forever->getInnerAction());
        } else {
            auto* once = dynamic_cast<fw::Repeat*>(action);
            ASSERT_NE(once, nullptr);
            animate = dynamic_cast<fw::Animate*>(once->getInnerAction());
        }
        ASSERT_NE(animate, nullptr);
        // The speed argument and the container's own speed multiply: 30 * 2.0 * 1.5 = 90 frames
        // per second.
        EXPECT_FLOAT_EQ(animate->getAnimation()->getDelayPerUnit(), 1.0f / 90.0f);
    }
}

TEST_F(SpriteConversionsTest, FramesByIndexAndMissingFrames)
{
    auto three = container(3, 3);
    // The index wraps around: 5 mod 3 = 2, the third sprite.
    EXPECT_EQ(three->getSpriteFrame(5), three->getSprites()[2]->getSpriteFrame());
    // Needed beside the line above, which would also hold if both frames were null.
    EXPECT_NE(three->getSpriteFrame(5), nullptr);
    // A cached frame does not stand in for the sprite's own image file, and none was written here.
    EXPECT_EQ(three->getTexture(5), nullptr);

    std::vector<std::string> lines;
    fw::setDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(JXModelSpriteContainer::create()->getSprite(1.0f, true), nullptr);
    // Two sprites lack a frame, yet one message is expected: the call gives up at the first.
    EXPECT_EQ(container(2, 0)->getSprite(1.0f, true), nullptr);
    // The sink refers to the local vector, so it is taken out before that vector goes away.
    fw::setDebugOutputSink(nullptr);
    // The framework may add its own line about the missing frame.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "JXBaseModelSpriteContainer::getSprite - no sprites are contained"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "JXBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite"),
              1);
}

// The effects folder wins over the images folder; a texture is read once and then comes from the
// cache; without either file there is none.
TEST_F(SpriteConversionsTest, TextureFromTheSpritesOwnFile)
{
    fw::FileUtils::getInstance()->addSearchPath(dir_.file(""), true);
    auto sprite = JXModelSprite::create();
    sprite->setId(12);
    // Asked before either file exists. The null result must not be remembered, since the next call
    // has to find the new file.
    EXPECT_EQ(sprite->getTexture(), nullptr);
    std::filesystem::create_directories(dir_.file("data/images"));
    std::filesystem::create_directories(dir_.file("data/effects"));

    ASSERT_TRUE(fwtest::writePng(dir_.file("data/images/JXModelSprite_ID12.png"), 4, 4,
                                 [](int, int) { return fw::Color4B(0, 255, 0, 255); }));
    fw::Texture2D* image = sprite->getTexture();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->hasMipmaps());

    // Written after the image was loaded, so a cached image texture must not hide the effect.
    ASSERT_TRUE(fwtest::writePng(dir_.file("data/effects/JXModelSprite_ID12.png"), 4, 4,
                                 [](int, int) { return fw::Color4B(0, 0, 255, 255); }));
    fw::Texture2D* effect = sprite->getTexture();
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect, image);
    EXPECT_EQ(sprite->getTexture(), effect);
    // Drops the search path added above, which would otherwise remain for later tests.
    fw::FileUtils::destroyInstance();
}
