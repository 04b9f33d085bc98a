// The post-effects switch, its two effect models and the graphics settings: defaults, the start
// rule of the switch, and copies binding their attributes again.
#include <gtest/gtest.h>

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeUInt.h"
#include "JXModelComponentGaussianBlurEffect.h"
#include "JXModelComponentGraphicsSettings.h"
#include "JXModelComponentPostEffects.h"
#include "JXModelComponentSimpleEffects.h"
#include "JXModelComponentTouch.h"
#include "model/fixtures/JXTestModels.h"

#include <memory>
#include <string>
#include <vector>

// The attribute lists are compared whole, so a change of order or of a name fails here just as a
// missing entry does. The typed getters are then checked against the default values.
TEST(EffectComponentModels, DefaultsInTableOrder)
{
    auto post = JXModelComponentPostEffects::create();
    EXPECT_EQ(post->getName(), "Post Effects");
    EXPECT_EQ(attributeNames(*post), (std::vector<std::string>{"Name", "Self", "Enabled"}));
    // As an input, the switch can be driven by another component's output, which the start rule
    // tested below depends on.
    EXPECT_EQ(post->getAttribute("Enabled")->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_TRUE(post->isEnabled());

    auto simple = JXModelComponentSimpleEffects::create();
    EXPECT_EQ(simple->getName(), "Simple Effects");
    EXPECT_EQ(attributeNames(*simple), (std::vector<std::string>{"Name", "Self", "Kernel Effect", "Kernel Offset",
                                                                 "Grayscale", "Pixelate Amount"}));
    EXPECT_EQ(simple->getKernelEffect(), "");
    EXPECT_EQ(simple->getKernelOffset(), 0.0f);
    EXPECT_FALSE(simple->isGrayscale());
    EXPECT_EQ(simple->getPixelateAmount(), fw::Vec2());

    auto blur = JXModelComponentGaussianBlurEffect::create();
    EXPECT_EQ(blur->getName(), "Gaussian Blur");
    // "Passets Count" is the attribute's actual name, and lookups by name must use this spelling,
    // although the getter is called getPassesCount.
    EXPECT_EQ(attributeNames(*blur), (std::vector<std::string>{"Name", "Self", "Passets Count", "Blur Size",
                                                               "Horizontal Offset", "Vertical Offset"}));
    EXPECT_EQ(blur->getPassesCount(), 5u);
    EXPECT_EQ(blur->getBlurSize(), 5u);
    EXPECT_EQ(blur->getHorizontalOffset(), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(blur->getVerticalOffset(), fw::Vec2(1.0f, 1.0f));

    auto settings = JXModelComponentGraphicsSettings::create();
    EXPECT_EQ(settings->getName(), "Graphics Settings");
    EXPECT_EQ(attributeNames(*settings), (std::vector<std::string>{"Name", "Self", "Image Filtering"}));
    EXPECT_TRUE(settings->isImageFiltering());
}

// isEnabledAtStart depends on both the stored value and the presence of a link, while isEnabled
// reads the value alone. Unlinked, true gives true and false gives false; once linked, a stored
// true still gives false at the start.
TEST(EffectComponentModels, LinkedSwitchWaitsForItsSignal)
{
    auto post = JXModelComponentPostEffects::create();
    EXPECT_TRUE(post->isEnabledAtStart());
    post->getAttribute<JXAttributeBool>("Enabled")->setValue(false);
    EXPECT_FALSE(post->isEnabledAtStart());
    // The value goes back to true before linking, so the false expected afterwards can come only
    // from the link.
    post->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
    auto touch = JXModelComponentTouch::create();
    post->getAttribute("Enabled")->connect(touch->getAttribute("Pressed"));
    EXPECT_FALSE(post->isEnabledAtStart());
    // Linking has not altered the stored value; only the answer for the start differs.
    EXPECT_TRUE(post->isEnabled());
}

// Each source gets a value that differs from its default before it is cloned. A copy whose getter
// was not bound to its own attribute, or that fell back to defaults, would then give a different
// answer.
TEST(EffectComponentModels, CopiesBindTheirAttributes)
{
    auto blur = JXModelComponentGaussianBlurEffect::create();
    // The default is 5, so reading 2 from the copy proves that the value was carried over.
    blur->getAttribute<JXAttributeUInt>("Passets Count")->setValue(2u);
    blur->getAttribute<JXAttributePoint>("Vertical Offset")->setValue(fw::Vec2(3.0f, 4.0f));
    // The exact cast gives null for any other class, so the check below also proves that clone()
    // made the same class and not a base.
    auto blurCopy = modelCastExact<JXModelComponentGaussianBlurEffect>(blur->clone(false, false));
    ASSERT_NE(blurCopy, nullptr);
    EXPECT_EQ(blurCopy->getPassesCount(), 2u);
    EXPECT_EQ(blurCopy->getVerticalOffset(), fw::Vec2(3.0f, 4.0f));

    auto simple = JXModelComponentSimpleEffects::create();
    simple->getAttribute<JXAttributeFloat>("Kernel Offset")->setValue(7.0f);
    auto simpleCopy = modelCastExact<JXModelComponentSimpleEffects>(simple->clone(false, false));
    ASSERT_NE(simpleCopy, nullptr);
    EXPECT_EQ(simpleCopy->getKernelOffset(), 7.0f);

    auto settings = JXModelComponentGraphicsSettings::create();
    // Filtering is on by default, so false is the value that shows a real copy; the same holds for
    // "Enabled" further down.
    settings->getAttribute<JXAttributeBool>("Image Filtering")->setValue(false);
    auto settingsCopy = modelCastExact<JXModelComponentGraphicsSettings>(settings->clone(false, false));
    ASSERT_NE(settingsCopy, nullptr);
    EXPECT_FALSE(settingsCopy->isImageFiltering());

    auto post = JXModelComponentPostEffects::create();
    post->getAttribute<JXAttributeBool>("Enabled")->setValue(false);
    auto postCopy = modelCastExact<JXModelComponentPostEffects>(post->clone(false, false));
    ASSERT_NE(postCopy, nullptr);
    EXPECT_FALSE(postCopy->isEnabled());
}
