/*
 * Checks the attributes that hold a single number, flag or enumeration, using a scalar model that
 * has one of several kinds. Setters clamp to the range and report real changes to a recording
 * consumer, whereas unpacking stores what it reads without either. The event log is therefore as
 * much the expected result as the values, and it adds up over a whole test. The fixture sets up
 * the key table and registers the consumer before a test touches the model.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "model/fixtures/JXTestModels.h"
#include "model/fixtures/JXTestScalarModel.h"

namespace {

class AttributeFundamental : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The controller is a singleton, so it is emptied before this test's model is created.
        JXModelController::getInstance()->clear();
        JXKeyTable::NameTable table;
        for (const char* key : {"value", "variableValue", "isEmpty", "animations", "state", "animation", "points",
                                "preset", "overridden", "silentOverride", "enum"}) {
            // The size before insertion serves as the number, so the distinct keys get 0, 1, 2 and
            // so on.
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
        model = JXTestScalarModel::create();
        model->addConsumer(&log);
    }
    void TearDown() override
    {
        // The log is destroyed before the model, as members go in reverse order of declaration, so
        // the model must let go of it first.
        model->removeConsumer(&log);
        JXKeyTable::replace({});
    }

    // A reading map holding one value under "value" (and the base keys).
    JXMessagePackMap valueMap(const msgpack::object& value)
    {
        JXMessagePackMap map(zone);
        map.putObject("value", value);
        return JXMessagePackMap::fromObject(JXMessagePackMap::toObject(map, zone));
    }

    std::shared_ptr<JXTestScalarModel> model;
    JXRecordingConsumer log;
    msgpack::zone zone;
};

}  // namespace

TEST_F(AttributeFundamental, DefaultsAndRanges)
{
    EXPECT_FALSE(model->flag->getMin());
    EXPECT_TRUE(model->flag->getMax());
    EXPECT_EQ(model->count->getMin(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(model->mask->getMax(), 4294967295u);
    EXPECT_EQ(model->duration->getMin(), std::numeric_limits<double>::lowest());
    EXPECT_EQ(model->speed->getKind(), 1);
    EXPECT_STREQ(model->key->className(), "JXAttributeKey");
    // The typed lookup checks the class as well as the name: "Key" exists but is not found as a
    // JXAttributeInt.
    EXPECT_EQ(model->getAttribute<JXAttributeInt>("Key"), nullptr);
    EXPECT_EQ(model->getAttribute<JXAttributeKey>("Key"), model->key);
}

TEST_F(AttributeFundamental, SettersClampAndReportARealChangeOnce)
{
    // Three events come from six calls: 5 is a change, its repeat is not, 50 is clamped to 10 and
    // NaN falls to the lower bound -10. Then -11 is clamped to the -10 already held, and the last
    // call is silent.
    model->speed->setValue(5.0f);
    model->speed->setValue(5.0f);
    model->speed->setValue(50.0f);
    EXPECT_EQ(model->speed->getValue(), 10.0f);
    model->speed->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(model->speed->getValue(), -10.0f);
    model->speed->setValue(-11.0f);
    model->speed->setValue(3.0f, true);
    EXPECT_EQ(log.events, (std::vector<std::string>{"attr:Speed:0", "attr:Speed:0", "attr:Speed:0"}));
}

// A new bound pulls value and variable value into the range; only a moved value is reported.
TEST_F(AttributeFundamental, BoundSettersClampValueAndVariance)
{
    // The value goes from -4 to -2 with the first new minimum, which is the one reported change.
    // The maximum of 6 moves only the variable value, from 8, and the last minimum moves the value
    // to -1 silently.
    model->speed->setValue(-4.0f, true);
    model->speed->setVariableValue(8.0f);
    model->speed->setMin(-2.0f);
    EXPECT_EQ(model->speed->getValue(), -2.0f);
    model->speed->setMax(6.0f);
    EXPECT_EQ(model->speed->getVariableValue(), 6.0f);
    model->speed->setMin(-1.0f, true);
    EXPECT_EQ(model->speed->getValue(), -1.0f);
    EXPECT_EQ(model->speed->getMin(), -1.0f);
    EXPECT_EQ(model->speed->getMax(), 6.0f);
    EXPECT_EQ(log.events, std::vector<std::string>{"attr:Speed:0"});
}

TEST_F(AttributeFundamental, UnpackNeitherClampsNorReports)
{
    // 50 lies above the maximum of 10 and is still kept as stored.
    model->speed->unpack(valueMap(msgpack::object(50.0f)));
    EXPECT_EQ(model->speed->getValue(), 50.0f);
    model->count->unpack(valueMap(msgpack::object(-7)));
    EXPECT_EQ(model->count->getValue(), -7);
    EXPECT_TRUE(log.events.empty());

    // Wrong type or range ends in msgpack's type error and leaves the value.
    EXPECT_THROW(model->count->unpack(valueMap(msgpack::object(2147483648u))), msgpack::type_error);
    // The values are each just outside what the type takes: one above the largest signed 32-bit
    // number, a negative for an unsigned, and an integer for a flag. None is converted.
    EXPECT_THROW(model->mask->unpack(valueMap(msgpack::object(-1))), msgpack::type_error);
    EXPECT_THROW(model->flag->unpack(valueMap(msgpack::object(1))), msgpack::type_error);
    EXPECT_EQ(model->count->getValue(), -7);
}

TEST_F(AttributeFundamental, EmptyStateAndPackedKeys)
{
    // isEmpty set by unpack while canBeEmpty is off packs as false.
    JXMessagePackMap emptyMap(zone);
    emptyMap.putBool("isEmpty", true);
    model->flag->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(emptyMap, zone)));
    EXPECT_FALSE(model->flag->isEmpty());
    JXMessagePackMap packed(zone);
    model->flag->pack(packed);
    bool isEmpty = true;
    EXPECT_TRUE(packed.getBool("isEmpty", isEmpty));
    EXPECT_FALSE(isEmpty);
    // Without curves the "animations" key is left out altogether.
    EXPECT_EQ(packed.findObject("animations"), nullptr);
    EXPECT_EQ(packed.getEntries().size(), 5u);

    model->speed->setEmpty(true);
    EXPECT_TRUE(model->speed->isEmpty());
    // Forbidding the empty state also ends it for an attribute that is empty now. The two calls
    // together report one event.
    model->speed->setCanBeEmpty(false);
    EXPECT_FALSE(model->speed->isEmpty());
    EXPECT_EQ(log.events, std::vector<std::string>{"attr:Speed:0"});
}

TEST_F(AttributeFundamental, CurvesAreOwnedAndCopied)
{
    // The attribute takes over this raw pointer, so the test never deletes it.
    auto* curve = new JXAnimationCurve();
    curve->addPoint(4.0f, 0.0f, true);
    model->speed->setAnimations({curve}, 2);
    // Setting the curve it already owns must not destroy it. This call is reported too, hence two
    // events.
    model->speed->setAnimations({curve}, 2);
    EXPECT_EQ(model->speed->getAnimations(2), std::vector<JXAnimationCurve*>{curve});
    EXPECT_TRUE(model->speed->getAnimations(1).empty());
    EXPECT_EQ(log.events.size(), 2u);

    JXMessagePackMap packed(zone);
    model->speed->pack(packed);
    const msgpack::object* animations = packed.findObject("animations");
    ASSERT_NE(animations, nullptr);
    ASSERT_EQ(animations->via.array.size, 1u);

    auto copy = std::static_pointer_cast<JXTestScalarModel>(model->clone(false, false));
    ASSERT_EQ(copy->speed->getAnimations(2).size(), 1u);
    EXPECT_NE(copy->speed->getAnimations(2)[0], curve);
    // A null in the list adds no curve, so state 2 ends up empty. The clone has its own curve and
    // still gives 4 at time 9, as a single point holds everywhere.
    model->speed->setAnimations({nullptr}, 2);
    EXPECT_TRUE(model->speed->getAnimations(2).empty());
    EXPECT_EQ(copy->speed->getAnimatedValue(9.0f, 2), 4.0f);
}

TEST_F(AttributeFundamental, EnumerationReadsAbsentValueAsZero)
{
    model->edge->setValue(static_cast<JXObjectFrameEdgeState>(3));
    JXMessagePackMap packed(zone);
    model->edge->pack(packed);
    std::int32_t stored = 0;
    // An enumeration is stored under "enum", not under "value" like the numbers.
    EXPECT_TRUE(packed.getInt("enum", stored));
    EXPECT_EQ(stored, 3);
    // The map has no such key, and the earlier 3 is reset to 0 instead of being kept.
    model->edge->unpack(JXMessagePackMap());
    EXPECT_EQ(model->edge->getValue(), 0);
}

TEST_F(AttributeFundamental, RandomizedValueStaysWithinTheVariance)
{
    // A fixed seed makes the draws the same on every run.
    fw::srand(7);
    model->speed->setValue(10.0f, true);
    // With no variance set, the result is exactly the value.
    EXPECT_EQ(model->speed->getRandomizedValue(), 10.0f);
    model->speed->setVariableValue(2.0f);
    float low = 10.0f;
    float high = 10.0f;
    for (int i = 0; i < 2000; ++i) {
        const float value = model->speed->getRandomizedValue();
        ASSERT_GE(value, 8.0f);
        // The spread is 10 plus or minus 2 and is not clamped: results may pass the attribute's
        // own maximum of 10.
        ASSERT_LE(value, 12.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Both ends of the spread must be reached. Each margin of 0.1 is 1/40 of the width 4, so about
    // 50 of 2000 evenly spread draws fall into it.
    EXPECT_LT(low, 8.1f);
    EXPECT_GT(high, 11.9f);
}
