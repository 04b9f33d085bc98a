/*
 * Checks the factory that makes an attribute from its class name and adds it to an owner model. A
 * successful call returns a pointer to an attribute that the owner then finds by name; an unknown
 * class name gives null, and a name already in use throws. Each test starts from a fresh test
 * model, which already holds one attribute, so the counts expected here include it.
 */
#include "JXAttributeFactory.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeString.h"
#include "JXAttributeVector3D.h"
#include "model/fixtures/JXAttributePacking.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <stdexcept>

namespace {

// Gives the shared packing fixture a name of its own, so these tests form a separate suite.
class JXAttributeFactoryTest : public JXAttributePackingTest {};

TEST_F(JXAttributeFactoryTest, MakesEveryExistingClassFromItsName)
{
    // The classes that exist so far; the other names of the table join with their classes.
    const char* const names[] = {
        "JXAttributeAvailableComponents", "JXAttributeColor",    "JXAttributeEntity",    "JXAttributeFont",
        "JXAttributeGradient",            "JXAttributePoint",    "JXAttributeRect",      "JXAttributeRichText",
        "JXAttributeSize",                "JXAttributeString",   "JXAttributeStringList", "JXAttributeVector3D",
        "JXAttributeComponent",           "JXAttribute",         "JXAttributeConnectedComponents",
        "JXAttributeInt",                 "JXAttributeUInt",     "JXAttributeBool",      "JXAttributeFloat",
        "JXAttributeDouble",              "JXAttributeObjectAsset", "JXAttributeEntityAsset",
    };
    auto owner = JXTestModel::create();
    for (const char* typeName : names) {
        // Names within a model must be unique, so each attribute gets one derived from its type.
        const std::string name = std::string("my ") + typeName;
        JXBaseAttribute* attribute = createAttributeByType(typeName, name, owner.get());
        ASSERT_NE(attribute, nullptr) << typeName;
        EXPECT_STREQ(attribute->className(), typeName);
        EXPECT_EQ(attribute->getName(), name);
        EXPECT_EQ(attribute->getModel(), owner.get());
        // The returned pointer is the very object the owner holds, so the test has nothing to
        // delete.
        EXPECT_EQ(owner->getAttribute(name), attribute);
        EXPECT_EQ(attribute->getKind(), 0);
        EXPECT_EQ(attribute->getConnectionType(), 0);
    }
    EXPECT_EQ(owner->attributeCount(), 1u + std::size(names));

    auto* colour = owner->getAttribute<JXAttributeColor>("my JXAttributeColor");
    ASSERT_NE(colour, nullptr);
    // The default colour is opaque black: its alpha is 255, not 0.
    EXPECT_EQ(colour->getValue(), fw::Color4F(0, 0, 0, 255));
    auto* point = owner->getAttribute<JXAttributePoint>("my JXAttributePoint");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->getMax().x, std::numeric_limits<float>::max());
    EXPECT_FALSE(point->canBeEmpty());
    auto* speed = owner->getAttribute<JXAttributeFloat>("my JXAttributeFloat");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getValue(), 0.0f);
    // The lower bound is lowest(), the most negative float; min() would be the smallest positive
    // one and shut out zero and all negative values.
    EXPECT_EQ(speed->getMin(), std::numeric_limits<float>::lowest());
    EXPECT_EQ(speed->getMax(), std::numeric_limits<float>::max());
    auto* text = owner->getAttribute<JXAttributeString>("my JXAttributeString");
    ASSERT_NE(text, nullptr);
    // The limit is unsigned but stops at 2^31 - 1, the largest signed 32-bit value.
    EXPECT_EQ(text->getMaxLength(), 2147483647u);

    // The plain port packs only the base keys.
    JXMessagePackMap packed = packing();
    owner->getAttribute("my JXAttribute")->pack(packed);
    EXPECT_EQ(packed.getEntries().size(), 2u);
    EXPECT_NE(packed.findObject("overridden"), nullptr);
    EXPECT_NE(packed.findObject("silentOverride"), nullptr);
}

TEST_F(JXAttributeFactoryTest, UnknownOrExcludedNamesMakeNothing)
{
    auto owner = JXTestModel::create();
    // The name must match in full and in case: a trailing blank or other capitals are enough to
    // miss. JXAttributeKey is a real attribute class, yet the factory doesn't make it.
    for (const char* typeName : {"", "JXAttributeKey", "JXAttributeSubScene", "JXAttributeKeyframeAnimation",
                                 "JXAttributeStringMap", "JXAttributeParticlesEmitters", "JXAttributeOrientation",
                                 "JXAttributeFrameEdgeState", "jxattributestring", "JXATTRIBUTECOLOR",
                                 "JXAttributeString ", "JXBaseAttributePoint", "Speed"}) {
        EXPECT_EQ(createAttributeByType(typeName, "Speed", owner.get()), nullptr) << '"' << typeName << '"';
    }
    // A refused type leaves the owner with just its initial attribute, so callers need only test
    // for null.
    EXPECT_EQ(owner->attributeCount(), 1u);
}

TEST_F(JXAttributeFactoryTest, ANameTheOwnerHoldsIsRefused)
{
    auto owner = JXTestModel::create();
    ASSERT_NE(createAttributeByType("JXAttributeString", "Title", owner.get()), nullptr);
    // The type is valid here and only the name clashes, which is an exception rather than a null
    // result. The owner keeps the first "Title", still a string, and the count stays at 2: the
    // initial attribute and that one.
    EXPECT_THROW(createAttributeByType("JXAttributePoint", "Title", owner.get()), std::logic_error);
    EXPECT_EQ(owner->attributeCount(), 2u);
    EXPECT_NE(owner->getAttribute<JXAttributeString>("Title"), nullptr);
}

}  // namespace
