// The joint entity model and its entity-asset references: the ends restored in the connection
// pass from the attributes' own "value" and from the model-level keys "entityA" / "entityB".
#include "JXAttributeEntityAsset.h"
#include "JXAttributeFactory.h"
#include "JXAttributeStringList.h"
#include "JXModelCamera.h"
#include "JXModelEntityAsset.h"
#include "JXModelEntityLinker.h"
#include "JXModelLevelPath.h"
#include "model/classes/resources/JXModelFileFixture.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class EntityLinkerModel : public JXModelFileTest {
protected:
    void SetUp() override
    {
        JXModelFileTest::SetUp();
        installKeys({linker.get()}, {"entityA", "entityB"});
        auto* store = JXModelController::getInstance();
        store->addModel(entity);
        entity->setId(12);
        store->addModel(other);
        other->setId(13);
        store->addModel(camera);
        camera->setId(20);
    }

    static bool refersTo(const JXModel& model, const JXBaseAttribute* attribute)
    {
        const auto& list = model.getReferencingAttributes();
        return std::count(list.begin(), list.end(), attribute) == 1;
    }

    // A connection map of the linker: "Entity A" with its own "value" (when given) and the
    // model-level "entityA" (when given).
    JXMessagePackMap connections(std::optional<std::uint32_t> value, std::optional<std::uint32_t> entityA)
    {
        JXMessagePackMap map = packing();
        map.putUInt("id", static_cast<std::uint32_t>(linker->getId()));
        if (value) {
            JXMessagePackMap reference = packing();
            reference.putUInt("value", *value);
            map.putMap("Entity A", reference);
        }
        if (entityA) {
            map.putUInt("entityA", *entityA);
        }
        return roundTrip(map);
    }

    std::shared_ptr<JXModelEntityLinker> linker = JXModelEntityLinker::create();
    std::shared_ptr<JXModelEntityAsset> entity = JXModelEntityAsset::create();
    std::shared_ptr<JXModelEntityAsset> other = JXModelEntityAsset::create();
    std::shared_ptr<JXModelCamera> camera = JXModelCamera::create();
};

}  // namespace

TEST_F(EntityLinkerModel, NewLinkerAndItsCopy)
{
    EXPECT_EQ(linker->getName(), "Linker");
    const std::vector<std::string> expected = {"Name",   "Position", "Rotation", "Scale",    "Hidden",   "Locked",
                                               "Duration", "Looped", "Global Z", "Entity A", "Entity B", "Type",
                                               "Hinge Axis"};
    EXPECT_EQ(attributeNames(*linker), expected);
    EXPECT_EQ(linker->getType()->getValue(), "");
    EXPECT_EQ(linker->getHingeAxis()->getValue(), "");
    EXPECT_EQ(linker->getEntityA(), nullptr);

    linker->setEntityA(entity);
    linker->setEntityB(other);
    linker->getType()->setValue("kHinge");
    auto copy = castToEntityLinker(linker->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getEntityA(), entity);
    EXPECT_EQ(copy->getEntityB(), other);
    EXPECT_EQ(copy->getType()->getValue(), "kHinge");
    EXPECT_NE(copy->getHingeAxis(), nullptr);
    // Both the source's and the copy's "Entity A" refer to the entity.
    EXPECT_TRUE(refersTo(*entity, linker->getAttribute("Entity A")));
    EXPECT_TRUE(refersTo(*entity, copy->getAttribute("Entity A")));
    copy.reset();
    EXPECT_EQ(entity->getReferencingAttributes().size(), 1u);

    // Exact-class casts only.
    EXPECT_EQ(castToEntityLinker(entity), nullptr);
    EXPECT_EQ(castToEntityLinker(nullptr), nullptr);
    EXPECT_EQ(modelCastExact<JXModelLevelPath>(linker), nullptr);
    EXPECT_TRUE(modelCastExact<JXModelLevelPath>(JXModelLevelPath::create()));
}

// Which model "Entity A" ends with after the connection pass, from its own "value" and the
// model-level "entityA"; the model-level key wins, and it takes only an exact entity asset.
TEST_F(EntityLinkerModel, EndsFromTheConnectionPass)
{
    struct Case {
        const char* what;
        std::optional<std::uint32_t> value;
        std::optional<std::uint32_t> entityA;
        std::int32_t expected;  // id of the end, 0 for none
    };
    const Case cases[] = {
        {"model-level key of an entity asset", std::nullopt, 12, 12},
        {"model-level key of a camera", std::nullopt, 20, 0},
        {"model-level key of no model", std::nullopt, 999, 0},
        {"model-level key beyond the ids", std::nullopt, 4000000000u, 0},
        {"own value", 13, std::nullopt, 13},
        {"own value of a camera", 20, std::nullopt, 0},
        {"own map without value", 0, std::nullopt, 0},
        {"both: the model-level key wins", 13, 12, 12},
        {"both: an empty model-level end wins", 13, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loaded = JXModelEntityLinker::create();
        loaded->setEntityA(other);  // a previous end that every case replaces or keeps
        JXMessagePackMap map = connections(c.value, c.entityA);
        if (c.value && *c.value == 0) {
            // The attribute's map is there but holds no "value".
            JXMessagePackMap withoutValue = packing();
            withoutValue.putMap("Entity A", packing());
            map = roundTrip(withoutValue);
        }
        loaded->unpackConnections(map);
        auto* endA = loaded->getAttribute("Entity A");
        if (c.expected == 0) {
            EXPECT_EQ(loaded->getEntityA(), nullptr);
        } else {
            ASSERT_TRUE(loaded->getEntityA());
            EXPECT_EQ(loaded->getEntityA()->getId(), c.expected);
            EXPECT_TRUE(refersTo(*loaded->getEntityA(), endA));
        }
        EXPECT_EQ(refersTo(*other, endA), c.expected == 13);
        EXPECT_EQ(loaded->getEntityB(), nullptr);
    }
}

// The model-level key moves the end with a report; the attribute's own "value" moves it silently,
// and a missing key leaves the end alone.
TEST_F(EntityLinkerModel, OnlyTheModelLevelKeyReportsTheChange)
{
    JXRecordingConsumer consumer;
    linker->addConsumer(&consumer);
    linker->unpackConnections(connections(12, std::nullopt));
    EXPECT_EQ(linker->getEntityA(), entity);
    EXPECT_TRUE(consumer.events.empty());

    linker->unpackConnections(connections(std::nullopt, 13));
    EXPECT_EQ(linker->getEntityA(), other);
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Entity A:0"});

    consumer.events.clear();
    linker->unpackConnections(connections(std::nullopt, 13));  // the same end: nothing to report
    linker->unpackConnections(connections(std::nullopt, std::nullopt));
    EXPECT_EQ(linker->getEntityA(), other);
    EXPECT_TRUE(consumer.events.empty());

    // The linker writes only the attributes' "value", never the model-level keys.
    const JXMessagePackMap written = packed(*linker, true);
    EXPECT_EQ(written.findObject("entityA"), nullptr);
    JXMessagePackMap endA;
    ASSERT_TRUE(written.getMap("Entity A", endA));
    std::uint32_t id = 0;
    EXPECT_TRUE(endA.getUInt("value", id));
    EXPECT_EQ(id, 13u);
    JXMessagePackMap endB;
    EXPECT_FALSE(written.getMap("Entity B", endB));
    linker->removeConsumer(&consumer);
}

TEST_F(EntityLinkerModel, MalformedEndIdsRaiseTheTypeError)
{
    EXPECT_THROW(linker->unpackConnections(readMapWith("entityA", -3)), msgpack::type_error);
    EXPECT_THROW(linker->unpackConnections(readMapWith("entityB", std::uint64_t{1} << 32)), msgpack::type_error);
    EXPECT_THROW(linker->unpackConnections(readMapWith("entityB", std::string("12"))), msgpack::type_error);
    EXPECT_THROW(linker->unpackConnections(readMapWith("entityA", 1.5)), msgpack::type_error);
    EXPECT_EQ(linker->getEntityA(), nullptr);
}

// The attribute made by its class name, and its three copies, which share the target.
TEST_F(EntityLinkerModel, EntityAssetAttributeFromTheFactoryAndItsCopies)
{
    auto owner = JXModelEntityLinker::create();
    auto* made = dynamic_cast<JXAttributeEntityAsset*>(createAttributeByType("JXAttributeEntityAsset", "End", owner.get()));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->className(), "JXAttributeEntityAsset");
    EXPECT_EQ(made->getModel(), owner.get());
    made->setValue(entity);

    auto holder = JXModelEntityLinker::create();
    std::unique_ptr<JXBaseAttribute> copies[] = {std::unique_ptr<JXBaseAttribute>(made->clone("Copy", holder.get())),
                                                 std::unique_ptr<JXBaseAttribute>(made->clone(holder.get())),
                                                 std::unique_ptr<JXBaseAttribute>(made->clone(std::string("Other")))};
    for (const auto& copy : copies) {
        auto* typed = dynamic_cast<JXAttributeEntityAsset*>(copy.get());
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(typed->getValue(), entity);
        EXPECT_TRUE(refersTo(*entity, typed));
    }
    EXPECT_EQ(entity->getReferencingAttributes().size(), 4u);
    for (auto& copy : copies) {
        copy.reset();
    }
    EXPECT_EQ(entity->getReferencingAttributes(), std::vector<JXBaseAttribute*>{made});
}
