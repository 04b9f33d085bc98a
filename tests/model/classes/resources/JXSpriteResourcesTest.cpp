/*
 * Tests sprites, sprite containers, atlases and animations, and the attributes that link them to
 * other models. Models are built directly or through the store's factories, changed through their
 * attributes, and then checked through typed getters, recorded events and the container's list of
 * referring attributes. The model store and the key table are global, so the fixture resets both
 * around each test. Loading a reference takes two passes: plain values first, then connections,
 * which look up ids among the registered models.
 */
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeAnimation.h"
#include "JXAttributeFactory.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSize.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelAnimation.h"
#include "JXModelAtlas.h"
#include "JXModelController.h"
#include "JXModelObjectImage.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "model/fixtures/JXTestModels.h"
#include "platform/fixtures/CapturedLog.h"

namespace {

// A class that derives from the sprite without being it.
class JXTestDerivedSprite : public JXModelSprite {
    JX_MODEL_IDENTITY(JXTestDerivedSprite, JXModelSprite)
    JX_MODEL_CLONE(JXTestDerivedSprite)

public:
    // The constructor is protected, so std::make_shared could not reach it; the object is made
    // with new inside the class.
    static std::shared_ptr<JXTestDerivedSprite> create() { return std::shared_ptr<JXTestDerivedSprite>(new JXTestDerivedSprite("")); }

protected:
    explicit JXTestDerivedSprite(const std::string& name) : JXModelSprite(name) {}
    JXTestDerivedSprite(const JXTestDerivedSprite& source) : JXModelSprite(source) {}
};

// Resets the global store and installs a small key table for each test. Packing and unpacking
// depend on that table, so a test that reads or writes a new key must add it to the list in SetUp.
class SpriteResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        store()->clear();
        JXKeyTable::NameTable table;
        for (const char* key : {"id", "Class Name", "value", "Name", "Image", "Format", "excludedFromAtlasState",
                                "overridden", "silentOverride", "connectedModels", "connectedAttributes",
                                "connectedModelId", "attributeName", "children"}) {
            // The size before insertion becomes the key's number, so numbers run without gaps from
            // 0 for "id" to 13 for "children". A name listed twice would not be inserted again and
            // would use up no number.
            table.emplace(key, static_cast<std::int32_t>(table.size()));
        }
        JXKeyTable::replace(table);
    }
    void TearDown() override
    {
        store()->clear();
        // An empty table is put back so that the keys of this fixture do not reach tests that
        // follow in the same process.
        JXKeyTable::replace({});
    }
    static JXModelController* store() { return JXModelController::getInstance(); }

    // A container with one sprite per size, the sprites registered and children in order.
    static std::shared_ptr<JXModelSpriteContainer> makeContainer(const std::vector<fw::Size>& sizes)
    {
        auto container = JXModelSpriteContainer::create();
        for (const fw::Size& size : sizes) {
            auto sprite = JXModelSprite::create();
            sprite->getAttribute<JXAttributeSize>("Size")->setValue(size, true);
            // The source size is twice the size, so a getter that returned the wrong one of the
            // two would be noticed.
            sprite->getAttribute<JXAttributeSize>("SourceSize")->setValue(size * 2.0f, true);
            container->addChild(sprite, true);
        }
        return container;
    }
};

}  // namespace

TEST_F(SpriteResources, FrameAtTimeFollowsAnimationSpeedAndWraps)
{
    // Each width is the frame index plus one, so a returned width tells which frame was picked.
    auto container = makeContainer({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    struct Case {
        float speed;
        float time;
        float expectedWidth;
    };
    // The frame is time * speed * 30, cut to a whole number and taken modulo the sprite count. For
    // 0.15 at speed 1 that is 4.5, cut to 4, and 4 mod 4 = 0, so width 1; rounding up to 5 would
    // give width 2. For 0.05 at speed 2 it is 3, so width 4.
    const Case cases[] = {
        {1.0f, 0.0f, 1},     // frame 0
        {1.0f, 0.1f, 4},     // 3
        {1.0f, 0.15f, 1},    // 4 wraps to 0
        {2.0f, 0.05f, 4},    // 3
        {0.5f, 0.2f, 4},     // 3
        {1.0f, 1.0f, 3},     // 30 mod 4 = 2
    };
    for (const Case& test : cases) {
        container->getAttribute<JXAttributeFloat>("Animation Speed")->setValue(test.speed, true);
        EXPECT_EQ(container->getFrameSizeAt(test.time).width, test.expectedWidth) << test.speed << " " << test.time;
        EXPECT_EQ(container->getFrameSourceSizeAt(test.time).width, test.expectedWidth * 2) << test.speed << " " << test.time;
    }

    // With a single sprite, a time far past its one frame still gives that sprite's size. With no
    // sprites both getters return a default size, so callers need not check for an empty container
    // first.
    auto still = makeContainer({{7, 9}});
    EXPECT_EQ(still->getFrameSizeAt(12.3f), fw::Size(7, 9));
    auto empty = JXModelSpriteContainer::create();
    EXPECT_EQ(empty->getFrameSizeAt(0.5f), fw::Size());
    EXPECT_EQ(empty->getFrameSourceSizeAt(0.5f), fw::Size());
}

TEST_F(SpriteResources, TypedListsKeepExactSpritesAndObjectsInChildOrder)
{
    auto container = JXModelSpriteContainer::create();
    auto atlas = JXModelAtlas::create();
    auto first = JXModelSprite::create();
    auto derived = JXTestDerivedSprite::create();
    auto second = JXModelSprite::create();
    // The same three models go into both parents. Adding them to the atlas does not take them out
    // of the container, as the two list checks below show.
    for (const auto& parent : std::vector<std::shared_ptr<JXModel>>{container, atlas}) {
        parent->addChild(first);
        parent->addChild(derived);
        parent->addChild(second);
    }
    using Sprites = std::vector<std::shared_ptr<JXModelSprite>>;
    // The typed list matches the exact class: the derived sprite is a child but is left out,
    // though it could be cast to JXModelSprite.
    EXPECT_EQ(container->getSprites(), (Sprites{first, second}));
    EXPECT_EQ(atlas->getSprites(), (Sprites{first, second}));
    // The typed list follows the children, so removing a child must also drop it from the list.
    container->removeChild(first);
    EXPECT_EQ(container->getSprites(), (Sprites{second}));

    auto animation = JXModelAnimation::create();
    auto image = JXModelObjectImage::create();
    auto button = store()->getFactory("JXModelObjectButton")();
    animation->addChild(image);
    // A sprite placed between two objects makes child positions and object positions differ: the
    // button is child 2 but object 1.
    animation->addChild(first);
    animation->addChild(button);
    ASSERT_EQ(animation->getObjects().size(), 2u);
    EXPECT_EQ(animation->getObjectAt(0), image);
    EXPECT_EQ(animation->getObjectAt(1), button);
    // An index one past the last object gives an empty pointer instead of throwing.
    EXPECT_FALSE(animation->getObjectAt(2));

    JXRecordingConsumer consumer;
    animation->addConsumer(&consumer);
    // Only the objects go; the sprite stays as the one remaining child. The events must come as
    // "removed" then "changed" for each object in turn, not as one "changed" at the end.
    animation->removeAllObjects();
    // The consumer is registered by raw pointer and is destroyed before the animation, as locals
    // go in reverse order, so it is detached first.
    animation->removeConsumer(&consumer);
    EXPECT_TRUE(animation->getObjects().empty());
    EXPECT_EQ(animation->getChildren().size(), 1u);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"removed:" + std::to_string(image->getId()), "changed",
                                                         "removed:" + std::to_string(button->getId()), "changed"}));
}

TEST_F(SpriteResources, DefaultsOfTheFourModels)
{
    auto sprite = JXModelSprite::create();
    EXPECT_EQ(sprite->getFormat(), "png");
    EXPECT_EQ(sprite->getSize(), fw::Size());
    EXPECT_FALSE(sprite->hasAlpha());

    auto container = JXModelSpriteContainer::create();
    EXPECT_FLOAT_EQ(container->getAnimationSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(container->getDuration(), 0.0f);
    EXPECT_FALSE(container->isExcludedFromAtlas());
    EXPECT_EQ(container->offset, fw::Vec2());

    auto animation = JXModelAnimation::create();
    EXPECT_FLOAT_EQ(animation->getSpeed(), 1.0f);
    EXPECT_TRUE(animation->getLoop());
    EXPECT_FALSE(animation->isAdditiveBlending());

    auto atlas = JXModelAtlas::create();
    EXPECT_FLOAT_EQ(atlas->getWidth(), 2048.0f);
    EXPECT_FLOAT_EQ(atlas->getHeight(), 2048.0f);
    EXPECT_FLOAT_EQ(atlas->getPadding(), 4.0f);
    // One value above and one below the accepted range: 10000 comes back as 4096 and 1 as 128.
    atlas->getAttribute<JXAttributeFloat>("width")->setValue(10000.0f);
    atlas->getAttribute<JXAttributeFloat>("height")->setValue(1.0f);
    EXPECT_FLOAT_EQ(atlas->getWidth(), 4096.0f);
    EXPECT_FLOAT_EQ(atlas->getHeight(), 128.0f);
}

TEST_F(SpriteResources, ResourcePaths)
{
    auto sprite = JXModelSprite::create();
    // The id is part of the file name and of the frame name, so it has to be set before a path is
    // asked for.
    sprite->setId(12);
    sprite->getAttribute<JXAttributeString>("Format")->setValue("jpg");
    EXPECT_EQ(sprite->getImagePath(), "data/images/JXModelSprite_ID12.jpg");
    EXPECT_EQ(sprite->getEffectPath(), "data/effects/JXModelSprite_ID12.jpg");
    // The frame name is the file name without folder and extension, so changing the format does
    // not change it.
    EXPECT_EQ(sprite->getFrameName(), "JXModelSprite_ID12");

    auto atlas = JXModelAtlas::create();
    atlas->setId(3);
    // Unlike a sprite, an atlas is named by a fixed "atlas_ID" prefix, and its two files differ
    // only in the extension.
    EXPECT_EQ(atlas->getImagePath(), "data/atlases/atlas_ID3.png");
    EXPECT_EQ(atlas->getPlistPath(), "data/atlases/atlas_ID3.plist");
}

// The format comes from the data and goes into a file path: only letters and digits are used.
TEST_F(SpriteResources, UnsafeFormatFallsBackToPngAndIsKeptAsRead)
{
    auto sprite = JXModelSprite::create();
    sprite->setId(5);
    // Covers path separators, a dot, a space and a line break. One character outside letters and
    // digits rejects the whole text; it is not stripped, so "jp.g" becomes "png" and not "jpg".
    for (const char* format : {"../../etc/passwd", "png/..", "", "p g", "png\n", "jp.g"}) {
        SCOPED_TRACE(format);
        sprite->getAttribute<JXAttributeString>("Format")->setValue(format, true);
        // Created anew on each pass, so the count of 2 below belongs to this format alone: one
        // line from each path getter.
        fwtest::CapturedLog log;
        EXPECT_EQ(sprite->getImagePath(), "data/images/JXModelSprite_ID5.png");
        EXPECT_EQ(sprite->getEffectPath(), "data/effects/JXModelSprite_ID5.png");
        EXPECT_EQ(log.lines.size(), 2u);
        // The fallback affects only the paths; the getter still returns the text as it was set.
        EXPECT_EQ(sprite->getFormat(), format);
    }
    // Digits and capitals are accepted, and the case is kept in the path.
    sprite->getAttribute<JXAttributeString>("Format")->setValue("WebP2", true);
    EXPECT_EQ(sprite->getImagePath(), "data/images/JXModelSprite_ID5.WebP2");

    // The stored text still packs as it was read.
    sprite->getAttribute<JXAttributeString>("Format")->setValue("../x", true);
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    sprite->getAttribute("Format")->pack(map);
    std::string packed;
    ASSERT_TRUE(map.getString("value", packed));
    EXPECT_EQ(packed, "../x");
}

TEST_F(SpriteResources, SpriteAttributeTakesTheContainersFlagInTheConnectionPass)
{
    auto container = makeContainer({{1, 1}});
    // The connection pass finds the container by its id in the store, so it has to be registered
    // before unpackConnections runs.
    store()->addModel(container);
    auto image = JXModelObjectImage::create();
    JXAttributeSprite* attribute = image->getImageAttribute();

    msgpack::zone zone;
    JXMessagePackMap values(zone);
    // The loaded flag is deliberately the opposite of the container's own default of false, so the
    // check after the second pass can tell which of the two won.
    values.putBool("excludedFromAtlasState", true);
    JXMessagePackMap connections(zone);
    connections.putUInt("value", static_cast<std::uint32_t>(container->getId()));
    // First pass: the flag comes from the data, since no container is linked yet.
    attribute->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(values, zone)));
    EXPECT_TRUE(attribute->getExcludedFromAtlasState());

    JXRecordingConsumer consumer;
    // Attached only after the first pass, so the empty event list below speaks for the connection
    // pass alone: it links the container and changes the flag without reporting either.
    image->addConsumer(&consumer);
    attribute->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(connections, zone)));
    EXPECT_EQ(attribute->getValue(), container);
    EXPECT_FALSE(attribute->getExcludedFromAtlasState());
    EXPECT_TRUE(consumer.events.empty());
    // The link is kept on both sides: the container also records which attribute refers to it.
    EXPECT_EQ(container->getReferencingAttributes(), std::vector<JXBaseAttribute*>{attribute});

    // An id naming another class leaves the reference as it was.
    auto sprite = JXModelSprite::create();
    store()->addModel(sprite);
    JXMessagePackMap other(zone);
    // This id does exist in the store but belongs to a sprite, so it is the class check and not a
    // failed lookup that keeps the old reference.
    other.putUInt("value", static_cast<std::uint32_t>(sprite->getId()));
    attribute->unpackConnections(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(other, zone)));
    EXPECT_EQ(attribute->getValue(), container);

    // A non-boolean flag is a type error.
    JXMessagePackMap wrong(zone);
    wrong.putInt("excludedFromAtlasState", 1);
    EXPECT_THROW(attribute->unpack(JXMessagePackMap::fromObject(JXMessagePackMap::toObject(wrong, zone))),
                 msgpack::type_error);
    image->removeConsumer(&consumer);
}

TEST_F(SpriteResources, SpriteAttributeSetValueReportsEvenForTheSameContainer)
{
    auto container = JXModelSpriteContainer::create();
    auto image = JXModelObjectImage::create();
    JXRecordingConsumer consumer;
    image->addConsumer(&consumer);
    image->getImageAttribute()->setValue(container);
    // Setting the same container again reports a second time but must not add a second record to
    // the container, hence two events and one referring attribute.
    image->getImageAttribute()->setValue(container);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Image:0", "attr:Image:0"}));
    EXPECT_EQ(container->getReferencingAttributes().size(), 1u);
    EXPECT_EQ(image->getDisplayModel(), container);

    // Clearing the reference has to remove the container's record of this attribute too, or the
    // container would keep a pointer to an attribute that no longer refers to it.
    image->getImageAttribute()->setValue(nullptr, true);
    EXPECT_TRUE(container->getReferencingAttributes().empty());
    image->removeConsumer(&consumer);
}

TEST_F(SpriteResources, ExcludedFromAtlasStateIsPassedOnOnce)
{
    auto container = JXModelSpriteContainer::create();
    auto image = JXModelObjectImage::create();
    // The link is made before the consumer is attached and before the flag is set, so there is a
    // container to pass the flag to and no event from the linking.
    image->getImageAttribute()->setValue(container, true);
    JXRecordingConsumer consumer;
    container->addConsumer(&consumer);
    image->getImageAttribute()->setExcludedFromAtlasState(true);
    // The container already has this value, so the repeated call must add no event.
    image->getImageAttribute()->setExcludedFromAtlasState(true);
    container->removeConsumer(&consumer);
    EXPECT_TRUE(container->isExcludedFromAtlas());
    EXPECT_EQ(consumer.events, std::vector<std::string>{"attr:Excluded From Atlas:0"});

    // Destroying the referring attribute's owner leaves no record on the container.
    image.reset();
    EXPECT_TRUE(container->getReferencingAttributes().empty());
}

TEST_F(SpriteResources, CopiedImageRefersToTheSameContainer)
{
    auto container = JXModelSpriteContainer::create();
    auto image = JXModelObjectImage::create();
    image->getImageAttribute()->setValue(container, true);
    image->getImageAttribute()->setExcludedFromAtlasState(true);
    auto copy = modelCastExact<JXModelObjectImage>(image->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getImage(), container);
    EXPECT_TRUE(copy->getImageAttribute()->getExcludedFromAtlasState());
    // The copy's attribute registers itself with the container as well, giving one record for each
    // image.
    EXPECT_EQ(container->getReferencingAttributes().size(), 2u);
}

TEST_F(SpriteResources, SetSpriteContainerBuildsAnAnimationOfOneImage)
{
    auto owner = JXTestModel::create();
    // The owner is registered before its attribute builds anything; the checks below expect the
    // new animation and image to be registered as well.
    store()->addModel(owner);
    auto* attribute = dynamic_cast<JXAttributeAnimation*>(createAttributeByType("JXAttributeAnimation", "Idle", owner.get()));
    ASSERT_NE(attribute, nullptr);

    // Fifteen frames at 30 per second last 15 / 30 = 0.5 seconds, the duration expected below.
    std::vector<fw::Size> frames(15, fw::Size(8, 8));
    auto container = makeContainer(frames);
    container->setName("Run");
    attribute->setSpriteContainer(container);
    auto animation = attribute->getValue();
    ASSERT_TRUE(animation);
    EXPECT_TRUE(store()->isRegistered(*animation));
    EXPECT_EQ(attribute->getSpriteContainer(), container);
    ASSERT_EQ(animation->getObjects().size(), 1u);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.5f);
    auto image = modelCastExact<JXModelObjectImage>(animation->getObjectAt(0));
    ASSERT_TRUE(image);
    // The image takes its name from the container.
    EXPECT_EQ(image->getName(), "Run");
    EXPECT_EQ(image->getImage(), container);
    EXPECT_TRUE(store()->isRegistered(*image));

    // Rebuilding replaces the image in the same animation.
    auto still = makeContainer({{1, 1}});
    attribute->setSpriteContainer(still);
    // The animation object stays the same, so references to it remain valid; only its image and
    // its duration change. One frame lasts 1/30 of a second.
    EXPECT_EQ(attribute->getValue(), animation);
    ASSERT_EQ(animation->getObjects().size(), 1u);
    EXPECT_EQ(modelCastExact<JXModelObjectImage>(animation->getObjectAt(0))->getImage(), still);
    EXPECT_NEAR(animation->getDuration(), 1.0f / 30.0f, 1e-7f);

    auto* other = dynamic_cast<JXAttributeAnimation*>(createAttributeByType("JXAttributeAnimation", "Other", owner.get()));
    // A null container still yields an animation, with no objects and a duration of 3, so callers
    // get a value in either case.
    other->setSpriteContainer(nullptr);
    ASSERT_TRUE(other->getValue());
    EXPECT_TRUE(other->getValue()->getObjects().empty());
    EXPECT_FLOAT_EQ(other->getValue()->getDuration(), 3.0f);
}

TEST_F(SpriteResources, StoreFollowsSpriteAndAnimationReferences)
{
    auto owner = JXTestModel::create();
    auto container = JXModelSpriteContainer::create();
    auto animation = JXModelAnimation::create();
    auto* sprite = dynamic_cast<JXAttributeSprite*>(createAttributeByType("JXAttributeSprite", "Look", owner.get()));
    auto* timeline = dynamic_cast<JXAttributeAnimation*>(createAttributeByType("JXAttributeAnimation", "Idle", owner.get()));
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(timeline, nullptr);
    // Both references are set while the owner is not yet in the store, so it is adding the owner
    // that has to register the two models.
    sprite->setValue(container, true);
    timeline->setValue(animation, true);

    store()->addModel(owner);
    EXPECT_TRUE(store()->isRegistered(*container));
    EXPECT_TRUE(store()->isRegistered(*animation));

    // Removal is not the mirror of adding: the animation leaves the store with its owner, while
    // the sprite container stays registered.
    store()->removeModel(owner);
    EXPECT_TRUE(store()->isRegistered(*container));
    EXPECT_FALSE(store()->isRegistered(*animation));
}
