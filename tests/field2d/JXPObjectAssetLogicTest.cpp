// Logic objects: which units they change and how each modifier changes a unit's velocities,
// position, rotation and scale, by operation.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelObjectLogic.h"
#include "JXPObjectAssetLogic.h"
#include "field2d/fixtures/UnitFixture.h"

namespace {

using fieldtest::Block;
using fieldtest::kFrame;

// Pi / 180. Box2D keeps angles in radians, while the rotation modifier is given in degrees.
constexpr float kDegreesToRadians = 0.017453292f;

// Runs a logic object against units in a Box2D world. A test fills the model's modifiers with
// setAxes and setValue, passes the model to makeLogic, and lets contacts reach the object, either
// by calling beginContact itself or by stepping the world. The fixture's world and held list are
// shared by all objects a test makes.
class Logic : public fieldtest::UnitWorld {
protected:
    // A modifier as game data gives it (unpacked, so stored unclamped): a point with only the
    // given axes present, a present number.
    static void setAxes(JXAttributePoint* point, std::optional<float> x, std::optional<float> y)
    {
        // An absent axis still carries a number, 7, next to its empty flag. Code that ignored the
        // flag would therefore give a visibly wrong result: with kAdd, an x of 40 would become 47
        // instead of staying 40.
        unpackInto(*point, [&](JXMessagePackMap& map) {
            const float values[2] = {x.value_or(7.0f), y.value_or(7.0f)};
            map.putFloatArray("value", values, 2);
            map.putBool("isXEmpty", !x);
            map.putBool("isYEmpty", !y);
        });
    }
    static void setValue(JXAttributeFloat* value, float set)
    {
        unpackInto(*value, [&](JXMessagePackMap& map) {
            map.putFloat("value", set);
            // The number has to be marked as present, or the modifier would count as not given.
            map.putBool("isEmpty", false);
        });
    }
    // Packs the values that fill writes and has the attribute read them back, so the test goes
    // through the same unpack call as packed data instead of through setValue.
    template <class Fill>
    static void unpackInto(JXBaseAttribute& attribute, Fill fill)
    {
        // The key table is static state that turns the names into the integer keys of the packed
        // map, so it must hold these four names before fill writes the first of them.
        JXKeyTable::replace({{"value", 0}, {"isEmpty", 1}, {"isXEmpty", 2}, {"isYEmpty", 3}});
        // The zone owns the memory of the packed objects, so it is declared before the map and
        // outlives it.
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        fill(map);
        attribute.unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(map, zone)));
        // Empties the shared table again, so that these four keys do not leak into whatever is
        // packed or unpacked next.
        JXKeyTable::replace({});
    }

    // A logic object for the units of the asset, in the test's world.
    JXPObjectAssetLogic* makeLogic(const std::shared_ptr<JXModelObjectLogic>& placed, const std::shared_ptr<JXModel>& asset,
                                   const std::string& operation)
    {
        // The affected asset is named by its id, written as decimal text in a string list
        // attribute. Asset and operation are both set before the object is constructed and
        // initialised from the model.
        placed->getAttribute<JXAttributeStringList>("Affected asset")->setValue(std::to_string(asset->getId()));
        placed->getAttribute<JXAttributeStringList>("Affect operation")->setValue(operation);
        auto* logic = new JXPObjectAssetLogic(placed);
        logic->init();
        logic->initPhysics(&world, false);
        held.push_back(logic);
        return logic;
    }
    // An awake physics unit (a dynamic body) or linear mover at (40, 10).
    JXPObjectAssetUnit* awakeUnit(bool physics)
    {
        // The flag picks between the two kinds of unit that the cases treat differently: a physics
        // unit's velocities are read from its Box2D body, a linear mover's from the unit itself.
        JXPObjectAssetUnit* unit = makeUnit(unitModel(physics ? "kPhysicsObjectType" : "kPlatformObjectType", fw::Vec2(40, 10)));
        unit->update(kFrame);
        return unit;
    }
};

}  // namespace

// Each case gets a new unit and a new logic object, delivers its contacts by hand and then runs
// its check. The world is never stepped here, so the starting velocity moves no body and a changed
// position can only come from the modifier.
TEST_F(Logic, EachModifierChangesTheUnitByTheOperation)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    using Configure = std::function<void(JXModelObjectLogic&)>;
    using Check = std::function<void(JXPObjectAssetUnit&)>;
    // One row of the table. configure fills the modifiers before the logic object is made, and
    // check reads the unit after the last contact. The two members with defaults come last so that
    // most rows can leave them out.
    struct Case {
        const char* name;
        const char* operation;
        bool physics;
        Configure configure;
        Check check;
        // How many times beginContact is called, which shows whether an operation accumulates.
        int contacts = 1;
        bool asleep = false;  // else moving at (1, -3) m/s
    };
    // Makes an accessor for a named point attribute, so that a row can write position(l) instead
    // of the full lookup. The lambda keeps only the pointer to the name, which is fine for string
    // literals because they live as long as the program.
    const auto point = [](const char* name) {
        return [name](JXModelObjectLogic& logic) { return logic.getAttribute<JXAttributePoint>(name); };
    };
    const auto number = [](const char* name) {
        return [name](JXModelObjectLogic& logic) { return logic.getAttribute<JXAttributeFloat>(name); };
    };
    const auto position = point("Position Modifier");
    const auto scale = point("Scale Modifier");
    const auto linear = point("Linear Velocity Modifier");
    const auto angular = number("Angular Velocity Modifier");
    const auto rotation = number("Rotation Modifier");
    // The rows capture the accessors and nan by reference, so the table may only be used inside
    // this function.
    const std::vector<Case> cases = {
        {"an empty x and a set y of the position: only y", "kAdd", true,
         [&](JXModelObjectLogic& l) { setAxes(position(l), std::nullopt, 5.0f); },
         [](JXPObjectAssetUnit& u) {
             // The body is read only after an update, as the position is not expected in it
             // straight after the contact.
             u.update(kFrame);
             // x stays at 40 model units, which is 2 m at 0.05 m per unit. The placeholder 7 of
             // the empty axis would have made it 47, or 2.35 m.
             EXPECT_FLOAT_EQ(u.getBody()->GetPosition().x, 40.0f * 0.05f);
             // 10 + 5 = 15 units, or 0.75 m.
             EXPECT_FLOAT_EQ(u.getBody()->GetPosition().y, 15.0f * 0.05f);
         }},
        {"a position multiplied by 1 is left", "kMultiply", true,
         [&](JXModelObjectLogic& l) { setAxes(position(l), 1.0f, 3.0f); },
         [](JXPObjectAssetUnit& u) {
             u.update(kFrame);
             EXPECT_FLOAT_EQ(u.getBody()->GetPosition().x, 40.0f * 0.05f);
             // 10 * 3 = 30 units, or 1.5 m, while x keeps its 40 units.
             EXPECT_FLOAT_EQ(u.getBody()->GetPosition().y, 30.0f * 0.05f);
         }},
        {"a rotation replaced at the unit's next update", "kReplace", true,
         [&](JXModelObjectLogic& l) { setValue(rotation(l), 90.0f); },
         [](JXPObjectAssetUnit& u) {
             u.update(kFrame);
             // The sign turns round because the model's rotation is clockwise and Box2D's angle
             // counter-clockwise: 90 degrees becomes about -1.5708 rad.
             EXPECT_FLOAT_EQ(u.getBody()->GetAngle(), -90.0f * kDegreesToRadians);
         }},
        {"angular velocity multiplied by 1 writes nothing", "kMultiply", true,
         [&](JXModelObjectLogic& l) { setValue(angular(l), 1.0f); },
         [](JXPObjectAssetUnit& u) {
             // The body was put to sleep before the contact, so finding it still asleep shows that
             // the contact did not wake it.
             EXPECT_FALSE(u.getBody()->IsAwake());
             EXPECT_EQ(u.getBody()->GetAngularVelocity(), 0.0f);
         },
         1, true},
        {"(2, empty) replacing a physics unit's velocity: x 3.2 m/s, y kept", "kReplace", true,
         [&](JXModelObjectLogic& l) { setAxes(linear(l), 2.0f, std::nullopt); },
         [](JXPObjectAssetUnit& u) {
             // The 2 replaces the starting 1 m/s and is converted on the way to the body: 2 * 1.6
             // = 3.2 m/s. This is a different factor from the 0.05 used for positions.
             EXPECT_FLOAT_EQ(u.getBody()->GetLinearVelocity().x, 3.2f);
             // The empty y keeps the starting -3. The placeholder 7 would have shown up as 11.2.
             // The tolerance leaves room for rounding.
             EXPECT_NEAR(u.getBody()->GetLinearVelocity().y, -3.0f, 1e-5f);
         }},
        {"a physics unit's angular velocity in model units", "kAdd", true,
         [&](JXModelObjectLogic& l) { setValue(angular(l), 32.0f); },
         [](JXPObjectAssetUnit& u) { EXPECT_FLOAT_EQ(u.getBody()->GetAngularVelocity(), 2.0f); }, 2},
        {"repeated contacts accumulate on a linear mover", "kAdd", false,
         [&](JXModelObjectLogic& l) {
             setAxes(linear(l), 1.5f, std::nullopt);
             setValue(angular(l), 3.0f);
         },
         [](JXPObjectAssetUnit& u) {
             // 2 * 1.5 = 3 with no conversion to metres, since a linear mover holds its velocity
             // in model units. The empty y stays 0.
             EXPECT_EQ(u.getLinearVelocity(), fw::Vec2(3.0f, 0.0f));
             EXPECT_EQ(u.getAngularVelocity(), 6.0f);
         },
         2},
        {"the node's scale changes, the fixture does not", "kMultiply", true,
         [&](JXModelObjectLogic& l) { setAxes(scale(l), 2.0f, 3.0f); },
         [](JXPObjectAssetUnit& u) {
             EXPECT_EQ(u.getScaleX(), 2.0f);
             EXPECT_EQ(u.getScaleY(), 3.0f);
             const auto* box = static_cast<const b2PolygonShape*>(u.getBody()->GetFixtureList()->GetShape());
             // The width is taken from the smallest and largest x because Box2D may store a
             // polygon's vertices in another order than they were given.
             float low = box->m_vertices[0].x;
             float high = low;
             for (int i = 1; i < box->m_count; ++i) {
                 low = std::min(low, box->m_vertices[i].x);
                 high = std::max(high, box->m_vertices[i].x);
             }
             // 100 units * 0.05 = 5 m, the unscaled width. A fixture that followed the node's
             // scale of 2 would be 10 m wide.
             EXPECT_FLOAT_EQ(high - low, 100.0f * 0.05f);
         }},
        {"another operation changes nothing", "kOther", true,
         [&](JXModelObjectLogic& l) {
             setAxes(linear(l), 2.0f, 2.0f);
             setAxes(scale(l), 2.0f, 2.0f);
             setValue(angular(l), 5.0f);
         },
         [](JXPObjectAssetUnit& u) {
             // These are the values from before the contact: the 1 m/s set by the loop, no spin,
             // and a scale of 1.
             EXPECT_FLOAT_EQ(u.getBody()->GetLinearVelocity().x, 1.0f);
             EXPECT_EQ(u.getBody()->GetAngularVelocity(), 0.0f);
             EXPECT_EQ(u.getScaleX(), 1.0f);
         }},
        {"a velocity that is not a number never reaches the body", "kReplace", true,
         [&](JXModelObjectLogic& l) {
             setAxes(linear(l), nan, std::nullopt);
             setValue(angular(l), nan);
         },
         [](JXPObjectAssetUnit& u) {
             // A NaN written to the body would fail both checks, since NaN compares unequal to
             // every number.
             EXPECT_FLOAT_EQ(u.getBody()->GetLinearVelocity().x, 1.0f);
             EXPECT_EQ(u.getBody()->GetAngularVelocity(), 0.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetUnit* unit = awakeUnit(c.physics);
        ASSERT_NE(unit->getBody(), nullptr);
        if (c.physics) {
            ASSERT_EQ(unit->getBody()->GetType(), b2_dynamicBody);
            // Gives x and y different non-zero values, so that a kept axis can be told from a
            // cleared or swapped one. Linear movers get no starting velocity.
            unit->getBody()->SetLinearVelocity(b2Vec2(1.0f, -3.0f));
            if (c.asleep) unit->getBody()->SetAwake(false);  // also stops it
        }
        auto placed = JXModelObjectLogic::create();
        c.configure(*placed);
        // The affected asset is derived from the unit's own model, so the contact passes the logic
        // object's filter and only the modifiers decide the result.
        JXPObjectAssetLogic* logic = makeLogic(placed, obstacleOf(std::dynamic_pointer_cast<JXModelObjectAssetUnit>(
                                                           std::shared_ptr<JXModel>(unit->getModel()))),
                                               c.operation);
        // Calls the contact handler directly, without a real collision, so the number of contacts
        // is exact.
        for (int i = 0; i < c.contacts; ++i) logic->beginContact(unit, nullptr, true);
        c.check(*unit);
    }
}

// Real contacts: only the units of the affected asset change; other units and other kind-2
// objects pass untouched.
TEST_F(Logic, OnlyUnitsOfTheAffectedAssetAreChanged)
{
    // The three objects are 20 wide and placed 10 apart in x, so both the other unit and the block
    // overlap the affected unit around the origin, where the logic object is placed by default.
    auto affected = unitModel("kPhysicsObjectType", fw::Vec2(0, 0), fw::Size(20, 20));
    auto other = unitModel("kPhysicsObjectType", fw::Vec2(10, 0), fw::Size(20, 20));
    JXPObjectAssetUnit* changed = makeUnit(affected);
    JXPObjectAssetUnit* passing = makeUnit(other);
    Block* plain = block(fw::Vec2(-10, 0), fw::Size(20, 20));
    // Fixes the starting scale, so that the 1 read after the step really means unchanged.
    plain->setScale(1.0f);
    auto placed = JXModelObjectLogic::create();
    setAxes(placed->getAttribute<JXAttributePoint>("Scale Modifier"), 2.0f, 2.0f);
    JXPObjectAssetLogic* logic = makeLogic(placed, obstacleOf(affected), "kReplace");
    // Without a body there would be no contacts, and the two checks for an unchanged scale would
    // pass for the wrong reason.
    ASSERT_NE(logic->getBody(), nullptr);
    // Both units are updated alike before the step, so they differ in asset and place but not in
    // treatment.
    changed->update(kFrame);
    passing->update(kFrame);

    // Box2D finds overlapping fixtures and reports their new contacts during a step, so one step
    // is enough. No unit update follows, which means the scale must already change in the contact.
    world.Step(kFrame, 6, 6);
    EXPECT_EQ(changed->getScaleX(), 2.0f);
    EXPECT_EQ(passing->getScaleX(), 1.0f);
    EXPECT_EQ(plain->getScaleX(), 1.0f);
}
