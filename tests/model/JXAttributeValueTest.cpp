/*
 * Checks how the value attributes store, clamp, report, animate, copy and serialise what they
 * hold. A test creates attributes on the fixture's owner model, changes them through setters or
 * unpack, then compares the stored value and the number of reports under the attribute's name.
 * Serialised data runs from pack into a map made by packing(), through roundTrip, and into unpack
 * on a second attribute or model. The random tests seed the generator first, so the order of draws
 * matters there. Attributes made with new belong to the model passed as owner.
 */
#include "JXAttributeColor.h"
#include "JXAttributeFont.h"
#include "JXAttributeGradient.h"
#include "JXAttributePoint.h"
#include "JXAttributeRect.h"
#include "JXAttributeSize.h"
#include "JXAttributeString.h"
#include "JXAttributeStringMap.h"
#include "JXAttributeVector3D.h"
#include "model/fixtures/JXOwnedAttributeTest.h"
#include "model/fixtures/JXTestModels.h"

#include "base/Crt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace {

using JXAttributeValueTest = JXOwnedAttributeTest;

// The draw fw::rand will give after a seed, for predicting randomised values.
std::vector<int> drawsAfterSeed(unsigned seed, int count)
{
    // Seeded twice with the same number: the first time so that the loop can read the draws, the
    // second to rewind the generator, so that the code under test gets the same draws in the same
    // order.
    fw::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(fw::rand());
    }
    fw::srand(seed);
    return draws;
}

// Maps a draw linearly onto the span around value: draw 0 gives value - variance and draw 32767
// gives value + variance. With value 10 and variance 2 that is 8 and 12.
float varied(float value, float variance, int draw)
{
    return value + variance * (static_cast<float>(draw) / 32767.0f * 2.0f - 1.0f);
}

TEST_F(JXAttributeValueTest, TextIsCutToItsMaximumLengthAndReportsOnlyRealChanges)
{
    auto* text = new JXAttributeString("Title", owner.get());
    EXPECT_EQ(text->getMaxLength(), 2147483647u);
    text->setMaxLength(3);
    text->setValue("abcdef");
    EXPECT_EQ(text->getValue(), "abc");
    // Both calls end at the stored "abc", the second one after its cut to three characters. The
    // comparison therefore has to use the cut text; comparing "abcxyz" itself would add a second
    // report to the one from "abcdef".
    text->setValue("abc");
    text->setValue("abcxyz");
    EXPECT_EQ(reports("Title"), 1u);

    // Lowering the limit cuts the stored text; a copy keeps the source's limit.
    text->setMaxLength(2, true);
    EXPECT_EQ(text->getValue(), "ab");
    auto* copy = static_cast<JXAttributeString*>(text->clone("Copy"));
    copy->setValue("xyz");
    EXPECT_EQ(copy->getValue(), "xy");
    EXPECT_EQ(reports("Title"), 1u);
}

TEST_F(JXAttributeValueTest, TextUnpackKeepsLongTextsAndNeverReports)
{
    auto* font = new JXAttributeFont("Font", owner.get());
    // The limit of 2 is far below the five letters of "Arial", so the full text below shows that
    // unpack goes past the cut that setValue makes.
    font->setMaxLength(2, true);
    font->unpack(readMapWith("value", std::string("Arial")));
    EXPECT_EQ(font->getValue(), "Arial");
    EXPECT_EQ(reports("Font"), 0u);
    EXPECT_STREQ(font->className(), "JXAttributeFont");
    // An integer is not converted to text. The throw comes before the stored text is touched, so
    // "Arial" is still there afterwards.
    EXPECT_THROW(font->unpack(readMapWith("value", 12)), msgpack::type_error);
    EXPECT_EQ(font->getValue(), "Arial");
}

TEST_F(JXAttributeValueTest, RectangleSizeColourAndTextMapSurviveBytes)
{
    auto* rect = new JXAttributeRect("Rect", owner.get());
    auto* size = new JXAttributeSize("Size", owner.get());
    auto* colour = new JXAttributeColor("Color", owner.get());
    auto* map = new JXAttributeStringMap("Map", owner.get());
    EXPECT_EQ(colour->getValue(), fw::Color4F(0, 0, 0, 255));

    rect->setValue(fw::Rect(1, 2, 3, 4));
    size->setValue(fw::Size(5, 6));
    colour->setValue(fw::Color4F(255, 128, 0, 255));
    map->setValue({{"appId", "42"}, {"mode", "test"}});

    // The receiving attributes start with their default values, so the matches below can come from
    // nothing but the unpacked bytes.
    auto* rect2 = new JXAttributeRect("Rect2", owner.get());
    auto* size2 = new JXAttributeSize("Size2", owner.get());
    auto* colour2 = new JXAttributeColor("Color2", owner.get());
    auto* map2 = new JXAttributeStringMap("Map2", owner.get());
    const std::vector<std::pair<JXBaseAttribute*, JXBaseAttribute*>> pairs{
        {rect, rect2}, {size, size2}, {colour, colour2}, {map, map2}};
    for (const auto& [from, to] : pairs) {
        // A fresh map for each pair, since the four attributes write under the same key "value"
        // and would overwrite each other in a shared one.
        JXMessagePackMap packed = packing();
        from->pack(packed);
        to->unpack(roundTrip(packed));
    }
    EXPECT_EQ(rect2->getValue(), fw::Rect(1, 2, 3, 4));
    EXPECT_EQ(size2->getValue(), fw::Size(5, 6));
    EXPECT_EQ(colour2->getValue(), fw::Color4F(255, 128, 0, 255));
    EXPECT_EQ(map2->getValue(), map->getValue());

    // A text map without "value" keeps its entries; a map of integers is the type error.
    map2->unpack(readMapWith("overridden", true));
    EXPECT_EQ(map2->getValue().size(), 2u);
    // The failed unpack must leave the two old entries in place, so the map may not be emptied
    // before the new data has been read successfully.
    EXPECT_THROW(map2->unpack(readMapWith("value", std::map<std::string, int>{{"a", 1}})), msgpack::type_error);
    EXPECT_EQ(map2->getValue().size(), 2u);

    // Copies take the whole value.
    auto* mapCopy = static_cast<JXAttributeStringMap*>(map->clone("MapCopy"));
    EXPECT_EQ(mapCopy->getValue(), map->getValue());
}

TEST_F(JXAttributeValueTest, ArraysMustHaveTheirExactLength)
{
    auto* point = new JXAttributePoint("Point", owner.get());
    // Integers are accepted for the float axes: {3, 4} is read as (3.0, 4.0).
    point->unpack(readMapWith("value", std::vector<int>{3, 4}));
    EXPECT_EQ(point->getValue(), fw::Vec2(3.0f, 4.0f));

    // Each array misses the right length by one, some too long and some too short: 3 for a point's
    // 2, 2 for a vector's 3, 3 for a colour's 4, 5 for a rectangle's 4 and 1 for a size's 2.
    const std::vector<std::tuple<JXBaseAttribute*, std::vector<float>>> wrong{
        {point, {1, 2, 3}},
        {new JXAttributeVector3D("Vector", owner.get()), {1, 2}},
        {new JXAttributeColor("Color", owner.get()), {1, 2, 3}},
        {new JXAttributeRect("Rect", owner.get()), {1, 2, 3, 4, 5}},
        {new JXAttributeSize("Size", owner.get()), {1}},
    };
    for (const auto& [attribute, array] : wrong) {
        EXPECT_THROW(attribute->unpack(readMapWith("value", array)), msgpack::type_error) << attribute->getName();
        EXPECT_THROW(attribute->unpack(readMapWith("value", std::string("1,2"))), msgpack::type_error)
            << attribute->getName();
    }
    // The point was given a wrong array and a text in the loop. It still holds the earlier pair,
    // so a failing unpack does not write the axes it could have read.
    EXPECT_EQ(point->getValue(), fw::Vec2(3.0f, 4.0f));
}

TEST_F(JXAttributeValueTest, PointSetterClampsPerAxisAndReportsOnce)
{
    auto* point = new JXAttributePoint("Point", owner.get());
    // Both bounds are set silently, so that the count further down starts with the first setValue.
    point->setMin(fw::Vec2(0, 0), true);
    point->setMax(fw::Vec2(1, 1), true);
    point->setValue(fw::Vec2(5, -5));
    EXPECT_EQ(point->getValue(), fw::Vec2(1, 0));
    // The stored value is already (1, 0), and (5, -5) clamps to just that. The change test runs
    // after the clamp, so this call adds no report.
    point->setValue(fw::Vec2(5, -5));
    EXPECT_EQ(reports("Point"), 1u);

    // A new bound clamps value and variable value, and reports even when nothing moved.
    point->unpack(readMapWith("variableValue", std::vector<float>{0.5f, 0.75f}));
    point->setMax(fw::Vec2(0.5f, 2.0f));
    // Traced per axis: x was 1 and drops to the new maximum 0.5, y was 0 and stays below 2. The
    // variable value (0.5, 0.75) already fits and keeps both axes.
    EXPECT_EQ(point->getValue(), fw::Vec2(0.5f, 0.0f));
    EXPECT_EQ(point->getVariableValue(), fw::Vec2(0.5f, 0.75f));
    point->setMin(fw::Vec2(0, 0));
    // One report from the first setValue, one from setMax and one from setMin, although that last
    // bound equals the old one and moves nothing.
    EXPECT_EQ(reports("Point"), 3u);

    auto* vector = new JXAttributeVector3D("Vector", owner.get());
    vector->setMin(fw::Vec3(0, 0, 0), true);
    vector->setMax(fw::Vec3(1, 1, 1), true);
    // The three axes cover the three outcomes: 5 falls to the maximum 1, -5 rises to the minimum
    // 0, and 0.5 lies between them and is kept.
    vector->setValue(fw::Vec3(5, -5, 0.5f));
    EXPECT_EQ(vector->getValue(), fw::Vec3(1, 0, 0.5f));
}

TEST_F(JXAttributeValueTest, RandomisedValuesDrawTheLastAxisFirst)
{
    auto* point = new JXAttributePoint("Point", owner.get(), 1);
    point->setValue(fw::Vec2(10, 10));
    // No variable value has been set yet, so there is no spread and the value comes back exactly,
    // whatever the generator gives.
    EXPECT_EQ(point->getRandomizedValue(), fw::Vec2(10, 10));

    point->unpack(readMapWith("variableValue", std::vector<float>{1, 2}));
    std::vector<int> draws = drawsAfterSeed(7, 2);
    fw::Vec2 randomised = point->getRandomizedValue();
    // y uses the first draw and x the second. Swapping the two would still give values in range,
    // but different ones for the same seed, which the range check below could not notice.
    EXPECT_FLOAT_EQ(randomised.y, varied(10, 2, draws[0]));
    EXPECT_FLOAT_EQ(randomised.x, varied(10, 1, draws[1]));
    for (int i = 0; i < 200; ++i) {
        randomised = point->getRandomizedValue();
        // The bounds are value plus and minus variance per axis: 10 with 1 for x, 10 with 2 for y.
        EXPECT_TRUE(randomised.x >= 9 && randomised.x <= 11 && randomised.y >= 8 && randomised.y <= 12);
    }

    auto* vector = new JXAttributeVector3D("Vector", owner.get(), 1);
    vector->unpack(readMapWith("variableValue", std::vector<float>{1, 2, 3}));
    // The loop above has used up an unknown stretch of the sequence, so the generator is seeded
    // again before the vector's draws can be predicted.
    draws = drawsAfterSeed(11, 3);
    const fw::Vec3 v = vector->getRandomizedValue();
    // The vector's value was not set and counts as 0 on each axis, so the results are the bare
    // spread: up to 3 for z, 2 for y and 1 for x.
    EXPECT_FLOAT_EQ(v.z, varied(0, 3, draws[0]));
    EXPECT_FLOAT_EQ(v.y, varied(0, 2, draws[1]));
    EXPECT_FLOAT_EQ(v.x, varied(0, 1, draws[2]));
}

TEST_F(JXAttributeValueTest, EmptyFlagsPackAsStoredAndCopyThroughCanBeEmpty)
{
    auto* point = new JXAttributePoint("Point", owner.get());
    // The flag arrives by unpack while the point may not be empty. It is stored all the same, and
    // pack writes the stored flag rather than the effective state.
    point->unpack(readMapWith("isXEmpty", true));
    JXMessagePackMap packed = packing();
    point->pack(packed);
    bool xEmpty = false;
    ASSERT_TRUE(packed.getBool("isXEmpty", xEmpty));
    EXPECT_TRUE(xEmpty);
    // Without canBeEmpty a copy is never empty, and setEmpty reports nothing.
    auto* copy = static_cast<JXAttributePoint*>(point->clone("Copy"));
    EXPECT_FALSE(copy->isXEmpty());
    point->setEmpty(false);
    EXPECT_EQ(reports("Point"), 0u);

    point->setCanBeEmpty(true, true);
    point->setEmpty(true);
    point->setEmpty(true);
    // setEmpty(true) covers both axes with one report, and the repeated call finds nothing to
    // change.
    EXPECT_EQ(reports("Point"), 1u);
    auto* emptyCopy = static_cast<JXAttributePoint*>(point->clone("EmptyCopy"));
    EXPECT_TRUE(emptyCopy->isXEmpty() && emptyCopy->isYEmpty());
    // Disallowing clears each set flag with one report per axis.
    point->setCanBeEmpty(false);
    EXPECT_FALSE(point->isXEmpty() || point->isYEmpty());
    // One report from setEmpty earlier, plus two from setCanBeEmpty(false), which found both x and
    // y set.
    EXPECT_EQ(reports("Point"), 3u);
}

TEST_F(JXAttributeValueTest, PointCurvesPerAxis)
{
    auto* point = new JXAttributePoint("Point", owner.get());
    // release() gives up the test's hold on the curve, and nothing here deletes it later: the
    // attribute takes it over in setAnimations.
    auto* y = JXAnimationCurve::createEmpty().release();
    y->addPoint(0, 0, true);
    // The value comes first and the time second. This point is therefore 10 at time 1, which is
    // what getAnimatedValue(1, 2).y returns below.
    y->addPoint(10, 1, true);
    point->setAnimations({nullptr, y}, 2);
    // The list leaves out an axis without a curve, so a single entry does not tell which axis it
    // belongs to. The vector attribute differs: it keeps a null in the place of a missing curve.
    EXPECT_EQ(point->getAnimations(2), std::vector<JXAnimationCurve*>{y});
    EXPECT_TRUE(point->getAnimations(3).empty());
    EXPECT_FLOAT_EQ(point->getAnimatedValue(1, 2).x, 0);
    EXPECT_FLOAT_EQ(point->getAnimatedValue(1, 2).y, 10);
    // The one setAnimations call accounts for both reports, even though x was given no curve.
    EXPECT_EQ(reports("Point"), 2u);

    // The same curve again stays; a short list sets x, then raises.
    point->setAnimations({nullptr, y}, 2);
    // The pointer handed in is the one already held. Deleting the old curve before comparing the
    // two would leave the attribute with a dangling pointer.
    EXPECT_EQ(point->getAnimations(2), std::vector<JXAnimationCurve*>{y});
    auto* x = JXAnimationCurve::createEmpty().release();
    // x is taken over before the lookup of the second entry throws, and it is not rolled back. y
    // keeps its earlier curve, so both are listed afterwards.
    EXPECT_THROW(point->setAnimations({x}, 2), std::out_of_range);
    EXPECT_EQ(point->getAnimations(2), (std::vector<JXAnimationCurve*>{x, y}));

    // Curves pack only for axes that have them and come back per axis; copies own new curves.
    JXMessagePackMap packed = packing();
    point->pack(packed);
    auto* read = new JXAttributePoint("Read", owner.get());
    read->unpack(roundTrip(packed));
    // The x curve has no points but still counts as a curve: it is packed and comes back, which
    // makes two entries.
    ASSERT_EQ(read->getAnimations(2).size(), 2u);
    EXPECT_FLOAT_EQ(read->getAnimatedValue(1, 2).y, 10);

    auto* bare = new JXAttributePoint("Bare", owner.get());
    JXMessagePackMap barePacked = packing();
    bare->pack(barePacked);
    EXPECT_EQ(barePacked.findObject("animationsX"), nullptr);
    // The empty flag is written even when it is false, unlike the curve keys, which are left out
    // for an axis without a curve.
    EXPECT_NE(barePacked.findObject("isYEmpty"), nullptr);

    std::unique_ptr<JXBaseAttribute> copy(point->clone(nullptr));
    // Deleting the source before reading the copy shows that the copy does not lean on the
    // source's curves. With a null owner nobody else holds the copy, hence the unique_ptr.
    delete point;
    EXPECT_FLOAT_EQ(static_cast<JXAttributePoint*>(copy.get())->getAnimatedValue(1, 2).y, 10);
}

TEST_F(JXAttributeValueTest, VectorKeyframesAndCurves)
{
    auto* vector = new JXAttributeVector3D("Vector", owner.get());
    vector->setValue(fw::Vec3(1, 1, 1), true);
    EXPECT_FALSE(vector->hasAnimations());
    vector->addKeyframe(fw::Vec3(0, 0, 0), 0, 1);
    vector->addKeyframe(fw::Vec3(2, 4, 6), 1, 1);
    EXPECT_TRUE(vector->hasAnimations());
    // One report per keyframe, not one per axis, although each keyframe touches three curves. The
    // silent setValue adds none.
    EXPECT_EQ(reports("Vector"), 2u);
    // The animated value is added to the stored one: (1, 1, 1) plus (2, 4, 6) gives (3, 5, 7).
    // Under 9 there are no curves, so the stored value alone comes back.
    EXPECT_EQ(vector->getValueAt(1, 1), fw::Vec3(3, 5, 7));
    EXPECT_EQ(vector->getValueAt(1, 9), fw::Vec3(1, 1, 1));

    const auto curves = vector->getAnimations(1);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(vector->getAnimations(9), (std::vector<JXAnimationCurve*>{nullptr, nullptr, nullptr}));

    // Replacing only z, then a two-entry list, which sets x and y and raises.
    vector->setAnimations({curves[0], curves[1], nullptr}, 1);
    EXPECT_EQ(vector->getAnimations(1)[2], nullptr);
    EXPECT_THROW(vector->setAnimations({nullptr, nullptr}, 1), std::out_of_range);
    // The short list cleared x and y before it threw, and z had been removed just before, so no
    // curve is left.
    EXPECT_FALSE(vector->hasAnimations());

    vector->addKeyframe(fw::Vec3(0, 0, 5), 0, 1);
    JXMessagePackMap packed = packing();
    vector->pack(packed);
    auto* read = new JXAttributeVector3D("Read", owner.get());
    read->unpack(roundTrip(packed));
    EXPECT_EQ(read->getValue(), fw::Vec3(1, 1, 1));
    EXPECT_FLOAT_EQ(read->getAnimatedValue(0, 1).z, 5);
}

TEST_F(JXAttributeValueTest, GradientStopsByPosition)
{
    auto* gradient = new JXAttributeGradient("Gradient", owner.get());
    JXMessagePackMap empty = packing();
    gradient->pack(empty);
    // Without stops the key is left out altogether instead of being written as an empty array.
    EXPECT_EQ(empty.findObject("gradients"), nullptr);

    gradient->setStop(-0.0f, fw::Color4F(1, 0, 0, 1));
    gradient->setStop(0.0f, fw::Color4F(0, 1, 0, 1));
    gradient->setStop(1.0f, fw::Color4F(0, 0, 1, 1), true);
    // -0.0 and 0.0 count as one position, so the second call replaced the colour of the first.
    // With the stop at 1 that makes two stops, and the silent third call leaves two reports.
    EXPECT_EQ(gradient->getStops().size(), 2u);
    EXPECT_EQ(*gradient->getStop(-0.0f), fw::Color4F(0, 1, 0, 1));
    EXPECT_EQ(reports("Gradient"), 2u);

    // A stop with "pos" only is a new transparent black stop; stops the data leaves out remain;
    // an entry without "pos" is the stop at 0.
    JXMessagePackMap partialStop = packing();
    partialStop.putFloat("pos", 0.5f);
    JXMessagePackMap colourOnly = packing();
    const float red[4] = {1, 0, 0, 0.5f};
    colourOnly.putFloatArray("color", red, 4);
    JXMessagePackMap data = packing();
    data.putMapArray("gradients", {partialStop, colourOnly});
    gradient->unpack(roundTrip(data));
    // The gradient held stops at 0 and 1. The data adds one at 0.5 and recolours the one at 0,
    // while the one at 1 stays, which gives three.
    EXPECT_EQ(gradient->getStops().size(), 3u);
    EXPECT_EQ(*gradient->getStop(0.5f), fw::Color4F(0, 0, 0, 0));
    EXPECT_EQ(*gradient->getStop(0.0f), fw::Color4F(1, 0, 0, 0.5f));
    EXPECT_EQ(reports("Gradient"), 2u);

    // Round trip through bytes, and the stop at -0.0 packs as +0.0.
    JXMessagePackMap packed = packing();
    gradient->pack(packed);
    auto* read = new JXAttributeGradient("Read", owner.get());
    read->unpack(roundTrip(packed));
    EXPECT_EQ(read->getStops(), gradient->getStops());
    for (const auto& [position, colour] : read->getStops()) {
        // The comparison above cannot see the sign of a zero, because -0.0 == 0.0 is true, so the
        // sign bit is checked by itself.
        EXPECT_FALSE(std::signbit(position));
    }

    EXPECT_THROW(read->unpack(readMapWith("gradients", 3)), msgpack::type_error);
    EXPECT_THROW(read->unpack(readMapWith("gradients", std::vector<int>{1})), msgpack::type_error);
    // A map constructed directly, not through packing(), cannot take the gradient's nested stop
    // maps, and pack raises instead of writing part of them.
    JXMessagePackMap noZone;
    EXPECT_THROW(gradient->pack(noZone), std::logic_error);
}

TEST_F(JXAttributeValueTest, AModelWithValueAttributesSurvivesItsAttributeMap)
{
    // Both models need the same attributes under the same names before unpack, which fills
    // existing attributes. The pointers are dropped on purpose: the model owns what is created
    // with it as owner.
    auto fill = [](JXModel* model) {
        new JXAttributeString("Title", model);
        new JXAttributePoint("Position", model);
        new JXAttributeVector3D("Offset", model);
        new JXAttributeColor("Tint", model);
        new JXAttributeGradient("Colours", model);
    };
    fill(owner.get());
    owner->getAttribute<JXAttributeString>("Title")->setValue("Start");
    owner->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(1.5f, -2));
    owner->getAttribute<JXAttributeVector3D>("Offset")->addKeyframe(fw::Vec3(1, 2, 3), 0.5f, 4);
    owner->getAttribute<JXAttributeColor>("Tint")->setValue(fw::Color4F(255, 255, 255, 255));
    owner->getAttribute<JXAttributeGradient>("Colours")->setStop(0.25f, fw::Color4F(0.5f, 0.5f, 0.5f, 1));

    JXMessagePackMap packed = packing();
    owner->pack(packed);
    auto read = JXTestModel::create();
    fill(read.get());
    read->unpack(roundTrip(packed));
    // The id travels with the attributes, so the model read back takes on the id of the one that
    // was packed.
    EXPECT_EQ(read->getId(), owner->getId());
    EXPECT_EQ(read->getAttribute<JXAttributeString>("Title")->getValue(), "Start");
    EXPECT_EQ(read->getAttribute<JXAttributePoint>("Position")->getValue(), fw::Vec2(1.5f, -2));
    EXPECT_EQ(read->getAttribute<JXAttributeVector3D>("Offset")->getAnimatedValue(0.5f, 4), fw::Vec3(1, 2, 3));
    EXPECT_EQ(read->getAttribute<JXAttributeColor>("Tint")->getValue(), fw::Color4F(255, 255, 255, 255));
    EXPECT_EQ(read->getAttribute<JXAttributeGradient>("Colours")->getStops().size(), 1u);
}

}  // namespace
