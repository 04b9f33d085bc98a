#include "JXModelFileFixture.h"

#include <msgpack.hpp>

#include "JXAdsRemovedQuery.h"
#include "JXAllModelClasses.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeFrameEdgeState.h"
#include "JXAttributeInt.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXModelLevelSection.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXModelScreenStart.h"
#include "JXModelSound.h"
#include "model/fixtures/JXTestModels.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the saved-settings controller's answer.
class FixedAdsRemoved : public JXAdsRemovedQuery {
public:
    // Read anew at each call, so a test can flip it after the object is installed and the screens
    // see the change at once.
    bool removed = false;
    bool isAdsRemoved() const override { return removed; }
};

// The test framework builds a new fixture for each test, so the ads answer starts out false every
// time and a flip made by one test cannot reach the next.
class ScreenModels : public JXModelFileTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the hook is only in place while
        // the base environment exists.
        JXModelFileTest::SetUp();
        JXAdsRemovedQuery::install(&ads);
    }
    void TearDown() override
    {
        // The hook holds a plain pointer to a member of this fixture. It has to be cleared before
        // the fixture is destroyed, or later code would call through a dangling pointer.
        JXAdsRemovedQuery::install(nullptr);
        JXModelFileTest::TearDown();
    }

    // Only the attribute class is named by the caller; the model type is deduced from the shared
    // pointer. The reference lets a test chain setValue or getValue directly, and a failed lookup
    // prints the attribute's name.
    template <class A, class Model>
    static A& attribute(const Model& model, const char* name)
    {
        // The model's type depends on a template parameter, so the "template" keyword is needed
        // for the compiler to read the angle bracket as an argument list and not as a less-than
        // sign.
        A* found = model->template getAttribute<A>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // A read map holding "id" and "navAttrs" as the data would.
    template <class Model>
    JXMessagePackMap navAttrsMap(const Model& model, const std::map<std::uint32_t, std::string>& entries)
    {
        JXMessagePackMap map = packing();
        map.putUInt("id", static_cast<std::uint32_t>(model->getId()));
        // The object built here keeps its entries and strings in the zone, not in the std::map, so
        // the zone must outlive the map that refers to it.
        map.putObject("navAttrs", msgpack::object(entries, zone));
        return roundTrip(map);
    }

    // Declared in the fixture and not in a test body, so it outlives the whole test and stays
    // valid until TearDown has removed the hook.
    FixedAdsRemoved ads;
};

}  // namespace

TEST_F(ScreenModels, ScreenDefaultsAndAttributeOrder)
{
    auto screen = JXModelScreen::create();
    EXPECT_EQ(screen->getOpenAnimationFrames(), 40);
    EXPECT_EQ(screen->getIdleAnimationFrames(), 40);
    EXPECT_EQ(screen->getCloseAnimationFrames(), 0);
    EXPECT_TRUE(attribute<JXAttributeBool>(screen, "Loop Music").getValue());
    EXPECT_EQ(screen->getBannerAdFrequency(), 1);
    EXPECT_EQ(screen->getInterstitialAdFrequency(), 1);
    EXPECT_FALSE(screen->isBannerAdEnabled());
    // The visit counter is a public field that later tests write directly to put a screen at a
    // chosen visit.
    EXPECT_EQ(screen->bannerVisitCount, 0);
    EXPECT_EQ(screen->getLoad()->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_TRUE(screen->getLoad()->allowsSeveralLinks());

    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : screen->getAttributes()) {
        names.push_back(attribute->getName());
    }
    // The whole list is compared at once, so adding, dropping or moving an attribute fails here
    // even if its default value is right.
    const std::vector<std::string> expected{"Name", "Load", "Key", "Banner Ad", "Enable Banner Ad", "Interstitial Ad",
                                            "Enable Interstitial Ad", "Banner Ad Freq.", "Interstitial Ad Freq.", "Music",
                                            "Loop Music", "Stop BGM on Death", "Background Scene", "Idle Animation Loop",
                                            "Open Animation Frames", "Idle Animation Frames", "Close Animation Frames", "Muted"};
    EXPECT_EQ(names, expected);

    // A start screen turns "Load" around: a normal screen takes many incoming links there, while
    // the start screen has one outgoing link that leads to the first target.
    auto start = JXModelScreenStart::create();
    EXPECT_EQ(start->getName(), "Start");
    EXPECT_EQ(start->getLoad()->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(start->getLoad()->allowsSeveralLinks());
}

// The frequency acts as a threshold on the visit count, not as an interval. With 3, visits 1 and 2
// answer false, and visit 3 and those after it answer true, since showing a banner does not reset
// the counter.
TEST_F(ScreenModels, BannerPacing)
{
    auto screen = JXModelScreen::create();
    attribute<JXAttributeString>(screen, "Key").setValue("menu");
    attribute<JXAttributeFloat>(screen, "Banner Ad Freq.").setValue(3.0f);
    attribute<JXAttributeBool>(screen, "Enable Banner Ad").setValue(true);
    std::vector<bool> answers;
    for (int i = 0; i < 5; ++i) {
        // Asking is not a pure query: each call counts as one visit, so calling it twice for one
        // opening would bring the banner forward.
        answers.push_back(screen->shouldShowBanner());
    }
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true, true, true}));
    EXPECT_EQ(screen->bannerVisitCount, 5);
    EXPECT_TRUE(logged("[JXBaseModelScreen] banner will show for: menu"));

    // Disabled: still counts.
    attribute<JXAttributeBool>(screen, "Enable Banner Ad").setValue(false);
    EXPECT_FALSE(screen->shouldShowBanner());
    // The count goes from 5 to 6 although the answer is no, so a banner enabled later may show on
    // its first visit.
    EXPECT_EQ(screen->bannerVisitCount, 6);

    // Ads removed: neither shows nor counts.
    attribute<JXAttributeBool>(screen, "Enable Banner Ad").setValue(true);
    ads.removed = true;
    EXPECT_FALSE(screen->shouldShowBanner());
    EXPECT_EQ(screen->bannerVisitCount, 6);

    // Frequencies are truncated.
    attribute<JXAttributeFloat>(screen, "Banner Ad Freq.").setValue(2.9f);
    attribute<JXAttributeFloat>(screen, "Interstitial Ad Freq.").setValue(-1.7f);
    // Truncation goes toward zero: 2.9 gives 2, and -1.7 gives -1 where rounding down would give
    // -2. Negative values are passed on, not clamped.
    EXPECT_EQ(screen->getBannerAdFrequency(), 2);
    EXPECT_EQ(screen->getInterstitialAdFrequency(), -1);

    // Without an installed query ads count as not removed.
    JXAdsRemovedQuery::install(nullptr);
    // The count is reset so that the frequency of 2 set above can be seen working: the first visit
    // answers false and the second true.
    screen->bannerVisitCount = 0;
    EXPECT_FALSE(screen->shouldShowBanner());
    EXPECT_TRUE(screen->shouldShowBanner());
}

// Three calls give two events, because setting the sound that is already set changes nothing and
// notifies nobody.
TEST_F(ScreenModels, SetMusicMovesTheReferenceAndReportsOnce)
{
    auto screen = JXModelScreen::create();
    auto first = JXModelSound::create();
    auto second = JXModelSound::create();
    JXRecordingConsumer consumer;
    screen->addConsumer(&consumer);
    screen->setMusic(first);
    screen->setMusic(first);
    screen->setMusic(second);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Music:0", "attr:Music:0"}));
    EXPECT_EQ(attribute<JXAttributeSound>(screen, "Music").getValue(), second);
    // The reference is kept on both sides. Replacing the sound must also take the attribute off
    // the old sound's list, or that sound would still appear to be in use.
    EXPECT_TRUE(first->getReferencingAttributes().empty());
    EXPECT_EQ(second->getReferencingAttributes().size(), 1u);
    // The consumer was declared after the screen and is therefore destroyed first, so it is
    // detached while both still exist.
    screen->removeConsumer(&consumer);
}

// The "navAttrs" map pairs a model's id with the name of a port on the screen. Reading it resolves
// the name to an attribute, and the lookup then goes from the model to that port.
TEST_F(ScreenModels, NavigationPortsFromNavAttrs)
{
    auto screen = JXModelScreen::create();
    auto eventA = JXModelObject::create();
    auto eventB = JXModelObject::create();
    auto other = JXModelObject::create();
    installKeys({screen.get()}, {"Exit"});

    // One entry names a port the screen lacks and the other an attribute it already has, so both
    // ways of resolving a name run in a single read.
    screen->unpack(navAttrsMap(screen, {{static_cast<std::uint32_t>(eventA->getId()), "Exit"},
                                        {static_cast<std::uint32_t>(eventB->getId()), "Key"}}));
    // A missing port is made as a single-link output.
    JXBaseAttribute* exit = screen->findNavigationPort(eventA.get());
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getName(), "Exit");
    EXPECT_EQ(exit->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_FALSE(exit->allowsSeveralLinks());
    // A port made while reading goes after the class's own attributes, so their order stays as it
    // was.
    EXPECT_EQ(screen->getAttributes().back(), exit);
    // An existing attribute is taken as it is.
    EXPECT_EQ(screen->findNavigationPort(eventB.get()), screen->getAttribute("Key"));
    EXPECT_EQ(screen->getAttribute("Key")->getConnectionType(), JXBaseAttribute::kConnectionNone);
    // A model with no entry and a null model both give null, so callers can ask without checking
    // first.
    EXPECT_EQ(screen->findNavigationPort(other.get()), nullptr);
    EXPECT_EQ(screen->findNavigationPort(nullptr), nullptr);

    // Packed and read into another screen: the same ports by name, the key written even empty.
    auto copy = JXModelScreen::create();
    // Ports are matched through model ids, so the second screen finds its own "Exit" from the same
    // event object without sharing the first screen's attribute.
    copy->unpack(packed(*screen));
    ASSERT_NE(copy->findNavigationPort(eventA.get()), nullptr);
    EXPECT_EQ(copy->findNavigationPort(eventA.get())->getName(), "Exit");
    JXMessagePackMap empty = packed(*JXModelScreen::create());
    const msgpack::object* navAttrs = empty.findObject("navAttrs");
    ASSERT_NE(navAttrs, nullptr);
    EXPECT_EQ(navAttrs->type, msgpack::type::MAP);
    EXPECT_EQ(navAttrs->via.map.size, 0u);

    // A copy starts with an empty map (its ports are copied as attributes).
    auto cloned = modelCastExact<JXModelScreen>(screen->clone(false, false));
    // The clone has an "Exit" attribute yet finds no port for the event: having the attribute and
    // having the map entry are separate things.
    EXPECT_NE(cloned->getAttribute("Exit"), nullptr);
    EXPECT_EQ(cloned->findNavigationPort(eventA.get()), nullptr);

    // A port that leaves the screen is no longer found.
    screen->removeAttribute(exit);
    EXPECT_EQ(screen->findNavigationPort(eventA.get()), nullptr);
    // Removing an attribute only detaches it and leaves it to the caller, so the test frees it,
    // and does so after the last lookup that could have returned it.
    delete exit;

    // Without a zone, packing fails with "Zone not set"; a mistyped map raises the type error.
    JXMessagePackMap noZone;
    EXPECT_THROW(screen->pack(noZone), std::logic_error);
    JXMessagePackMap wrong = packing();
    wrong.putUInt("id", 1);
    wrong.putString("navAttrs", "Exit");
    EXPECT_THROW(screen->unpack(roundTrip(wrong)), msgpack::type_error);
}

// The object list is a filtered view of the children: it keeps their order but leaves out those
// that are not objects, so image, section, label gives image, label.
TEST_F(ScreenModels, ObjectListFollowsTheChildren)
{
    auto screen = JXModelScreen::create();
    auto image = JXModelObjectImage::create();
    auto label = JXModelObjectLabel::create();
    auto section = JXModelLevelSection::create();
    screen->addChild(image);
    screen->addChild(section);
    screen->addChild(label);
    EXPECT_EQ(screen->getObjects(), (std::vector<std::shared_ptr<JXModelObject>>{image, label}));
    EXPECT_TRUE(screen->containsModel(label.get()));
    screen->removeChild(image);
    EXPECT_EQ(screen->getObjects(), (std::vector<std::shared_ptr<JXModelObject>>{label}));

    // Muted and the visit counters are copied; the object list fills with the copy's children.
    attribute<JXAttributeBool>(screen, "Muted").setValue(true);
    screen->bannerVisitCount = 4;
    screen->interstitialVisitCount = 2;
    // With false as the first argument the copy shares the source's children, so its list holds
    // the very same label pointer. The deep copy test below passes true and gets new objects.
    auto copy = modelCastExact<JXModelScreen>(screen->clone(false, false));
    EXPECT_TRUE(attribute<JXAttributeBool>(copy, "Muted").getValue());
    EXPECT_EQ(copy->bannerVisitCount, 4);
    EXPECT_EQ(copy->interstitialVisitCount, 2);
    EXPECT_EQ(copy->getObjects(), (std::vector<std::shared_ptr<JXModelObject>>{label}));

    screen->removeChild(section);
    auto grandChild = JXModelObjectImage::create();
    label->addChild(grandChild);
    // On a plain screen containment covers the direct objects only; an image placed under a label
    // is not found.
    EXPECT_FALSE(screen->containsModel(grandChild.get()));
    auto cleared = JXModelScreen::create();
    cleared->addChild(image);
    // The notification is called directly to check that it alone empties the cached list, without
    // a removal for each child.
    cleared->childrenCleared(0);
    EXPECT_TRUE(cleared->getObjects().empty());
}

// Both screens carry the key "menu" on purpose, so only the class can tell them apart, and each
// class's lookup must return its own.
TEST_F(ScreenModels, LookupsByKeyAndParent)
{
    auto* store = JXModelController::getInstance();
    auto menu = JXModelScreen::create();
    attribute<JXAttributeString>(menu, "Key").setValue("menu");
    auto game = JXModelScreenScene::create();
    attribute<JXAttributeString>(game, "Key").setValue("menu");
    auto start = JXModelScreenStart::create();
    auto button = JXModelObjectButton::create();
    auto startButton = JXModelObjectButton::create();
    menu->addChild(button);
    start->addChild(startButton);
    // The game screen is a subclass of the UI screen and is registered ahead of it, so a search in
    // that order that also accepted subclasses would return the wrong one.
    for (const auto& model : std::vector<std::shared_ptr<JXModel>>{start, game, menu}) {
        store->addModel(model);
    }

    EXPECT_EQ(JXModelScreen::findOrCreateByKey("menu"), menu);
    EXPECT_EQ(JXModelScreenScene::findOrCreateByKey("menu"), game);
    const std::size_t before = store->getModelCount();
    // Keys are compared with case, so "Menu" does not match "menu" and a new screen is made and
    // registered. It gets the key but an empty name, and asking again returns it instead of making
    // another.
    auto made = JXModelScreen::findOrCreateByKey("Menu");
    EXPECT_NE(made, menu);
    EXPECT_EQ(made->getKey(), "Menu");
    EXPECT_EQ(made->getName(), "");
    EXPECT_TRUE(store->isRegistered(*made));
    EXPECT_EQ(store->getModelCount(), before + 1);
    EXPECT_EQ(JXModelScreen::findOrCreateByKey("Menu"), made);
    auto madeGame = JXModelScreenScene::findOrCreateByKey("level");
    EXPECT_EQ(madeGame->typeId(), JXModelScreenScene::staticTypeId());
    EXPECT_TRUE(store->isRegistered(*madeGame));

    EXPECT_EQ(JXModelScreen::findParentScreen(button), menu);
    // Only screens of exactly the UI screen class are searched.
    EXPECT_EQ(JXModelScreen::findParentScreen(startButton), nullptr);
    EXPECT_EQ(JXModelScreen::findParentScreen(nullptr), nullptr);
}

TEST_F(ScreenModels, GameScreenDefaultsAndTuningOverrides)
{
    auto screen = JXModelScreenScene::create();
    EXPECT_EQ(screen->getGravity(), fw::Vec2(0.0f, -50.0f));
    EXPECT_FLOAT_EQ(screen->getCameraSmooth(), 0.2f);
    EXPECT_FLOAT_EQ(screen->getVelocityDrag(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getScoreMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getTimeWarp(), 1.0f);
    EXPECT_FLOAT_EQ(screen->getBackDeletionThreshold(), 300.0f);
    EXPECT_FLOAT_EQ(screen->getSidesDeletionThreshold(), 550.0f);
    EXPECT_EQ(screen->getObjectFrameRect().size.width, 1.0f);
    attribute<JXAttributeFrameEdgeState>(screen, "Object Frame State 4").setValue(static_cast<JXObjectFrameEdgeState>(2));
    // Attribute names count from 1 and the getter from 0, so "Object Frame State 4" is read at
    // index 3. Index 4 still gives 0.
    EXPECT_EQ(screen->getObjectFrameState(3), 2);
    EXPECT_EQ(screen->getObjectFrameState(4), 0);
    // With no component attached, the screen's own attribute supplies the value. Below, a forced
    // movement child takes precedence over this 7.
    attribute<JXAttributeFloat>(screen, "Game Speed Max").setValue(7.0f);
    EXPECT_FLOAT_EQ(screen->getGameSpeedMax(), 7.0f);

    // Added one by one, the last component of a class wins; removing it drops the override.
    auto forced1 = JXModelComponentForcedMovement::create();
    auto forced2 = JXModelComponentForcedMovement::create();
    forced2->getAttribute<JXAttributeFloat>("Force Max")->setValue(12.0f);
    auto threshold = JXModelComponentDeletionThreshold::create();
    threshold->getAttribute<JXAttributeFloat>("Back Deletion Threshold")->setValue(90.0f);
    screen->addChild(forced1);
    screen->addChild(forced2);
    screen->addChild(threshold);
    EXPECT_EQ(screen->getForcedMovement(), forced2);
    // The 12 comes from the second component's "Force Max"; neither the 7 set on the screen nor
    // the first component's own value is used.
    EXPECT_FLOAT_EQ(screen->getGameSpeedMax(), 12.0f);
    EXPECT_FLOAT_EQ(screen->getGameSpeedMin(), 3.0f);
    EXPECT_FLOAT_EQ(screen->getBackDeletionThreshold(), 90.0f);
    screen->removeChild(threshold);
    EXPECT_EQ(screen->getDeletionThreshold(), nullptr);
    // The screen's own threshold was never overwritten by the component's 90, so it shows again
    // once the component has gone.
    EXPECT_FLOAT_EQ(screen->getBackDeletionThreshold(), 300.0f);

    // After loading the connections, the first in child order wins.
    auto* store = JXModelController::getInstance();
    store->addModel(screen);
    installKeys({screen.get()});
    auto loaded = JXModelScreenScene::create();
    // The loaded screen ends up holding the same component objects as the source, not new ones,
    // which is why the next check can compare pointers.
    loaded->unpackConnections(packed(*screen, true));
    EXPECT_EQ(loaded->getForcedMovement(), forced1);
    // The first component's "Force Max" was never set, so its default of 10 applies here where the
    // source screen reports 12. The same children can thus give different speeds before and after
    // a load.
    EXPECT_FLOAT_EQ(loaded->getGameSpeedMax(), 10.0f);
    loaded->childrenCleared(0);
    EXPECT_EQ(loaded->getForcedMovement(), nullptr);
}

// A game screen lists its own objects first and those of its level sections after them, whatever
// the child order: the first section is added before the image, yet the image leads the list.
TEST_F(ScreenModels, GameScreenSectionsObjectsAndContainment)
{
    auto screen = JXModelScreenScene::create();
    auto hud = JXModelObjectImage::create();
    auto first = JXModelLevelSection::create();
    auto second = JXModelLevelSection::create();
    auto rock = JXModelObjectImage::create();
    auto coin = JXModelObjectImage::create();
    first->addChild(rock);
    second->addChild(coin);
    screen->addChild(first);
    screen->addChild(hud);
    screen->addChild(second);
    EXPECT_EQ(screen->getLevelSections(), (std::vector<std::shared_ptr<JXModelLevelSection>>{first, second}));
    EXPECT_EQ(screen->getObjects(), (std::vector<std::shared_ptr<JXModelObject>>{hud, rock, coin}));
    EXPECT_TRUE(screen->containsModel(coin.get()));
    EXPECT_TRUE(screen->containsModel(hud.get()));
    screen->removeChild(second);
    // Containment reaches into the sections that are still attached, so taking a section out also
    // takes out the objects under it.
    EXPECT_FALSE(screen->containsModel(coin.get()));
}

// The typed object list keeps the objects of exactly the class asked for, in the order of the
// object list, level sections' objects included; no placed object has a spawner component yet.
TEST_F(ScreenModels, TypedObjectListsAreExactAndInOrder)
{
    auto screen = JXModelScreenScene::create();
    auto section = JXModelLevelSection::create();
    auto hud = JXModelObjectImage::create();
    auto title = JXModelObjectLabel::create();
    auto button = JXModelObjectButton::create();
    auto rock = JXModelObjectImage::create();
    section->addChild(rock);
    section->addChild(button);
    screen->addChild(section);
    screen->addChild(hud);
    screen->addChild(title);
    EXPECT_EQ(screen->getObjects<JXModelObjectImage>(), (std::vector<std::shared_ptr<JXModelObjectImage>>{hud, rock}));
    EXPECT_EQ(screen->getObjects<JXModelObjectButton>(), (std::vector<std::shared_ptr<JXModelObjectButton>>{button}));
    // The match is on the exact class and not on inheritance: all four placed objects derive from
    // this base class, and still none is returned.
    EXPECT_TRUE(screen->getObjects<JXModelObject>().empty());
    EXPECT_TRUE(screen->getObjects<JXModelObjectBackground>().empty());

    // Through the base class, the screen's own list decides.
    const JXModelScreen& base = *screen;
    EXPECT_EQ(base.getObjects<JXModelObjectLabel>(), (std::vector<std::shared_ptr<JXModelObjectLabel>>{title}));
    auto plain = JXModelScreen::create();
    plain->addChild(button);
    plain->addChild(hud);
    // A plain screen applies the same exact match to its direct children, so the button is left
    // out and only the image remains.
    EXPECT_EQ(plain->getObjects<JXModelObjectImage>(), (std::vector<std::shared_ptr<JXModelObjectImage>>{hud}));

    for (const auto& object : screen->getObjects()) {
        EXPECT_FALSE(object->hasSpawnerComponent()) << object->className();
    }
    // Both elements are converted to the base pointer type because a braced list in a range loop
    // needs a single element type.
    for (const auto& object : {std::shared_ptr<JXModelObject>(JXModelObjectAssetUnit::create()),
                               std::shared_ptr<JXModelObject>(JXModelObjectInstance::create())}) {
        EXPECT_FALSE(object->hasSpawnerComponent()) << object->className();
    }
}

// Object groups of later sections share the initial section's character objects of equal
// "Z Depth" after a deep copy.
TEST_F(ScreenModels, DeepCopySharesTheInitialSectionsCharacters)
{
    // Takes the base model pointer, so one helper serves any object that has the attribute.
    auto zDepth = [](const std::shared_ptr<JXModel>& object, int depth) {
        object->getAttribute<JXAttributeInt>("Z Depth")->setValue(depth);
    };
    auto screen = JXModelScreenScene::create();
    auto initial = JXModelLevelSection::create();
    auto later = JXModelLevelSection::create();
    auto hero = JXModelObjectAssetCharacter::create();
    zDepth(hero, 5);
    initial->addChild(hero);
    auto group = JXModelObjectGroup::create();
    auto before = JXModelObjectImage::create();
    auto ownHero = JXModelObjectAssetCharacter::create();
    zDepth(ownHero, 5);
    auto stranger = JXModelObjectAssetCharacter::create();
    zDepth(stranger, 9);
    for (const auto& child : std::vector<std::shared_ptr<JXModel>>{before, ownHero, stranger}) {
        group->addChild(child);
    }
    later->addChild(group);
    // The later section is added ahead of the initial one, so index 0 is the later section in the
    // checks below. It also proves that the flag, not the position, marks the initial section.
    screen->addChild(later);
    screen->addChild(initial);

    // Without an initial section nothing is exchanged.
    auto plain = modelCastExact<JXModelScreenScene>(screen->clone(true, false));
    ASSERT_EQ(plain->getLevelSections().size(), 2u);
    auto plainGroup = plain->getLevelSections()[0]->getFirstChild<JXModelObjectGroup>();
    ASSERT_TRUE(plainGroup);
    EXPECT_EQ(plainGroup->getChildren().size(), 3u);

    // This flag is the only change between the two clones, so any difference in the group's
    // content comes from it.
    initial->getAttribute<JXAttributeBool>("Init Section")->setValue(true);
    auto copy = modelCastExact<JXModelScreenScene>(screen->clone(true, false));
    const auto sections = copy->getLevelSections();
    ASSERT_EQ(sections.size(), 2u);
    auto copiedHero = sections[1]->getFirstChild<JXModelObjectAssetCharacter>();
    auto copiedGroup = sections[0]->getFirstChild<JXModelObjectGroup>();
    ASSERT_TRUE(copiedHero);
    ASSERT_TRUE(copiedGroup);
    // The shared character is the copy's own, so the copied screen does not depend on the source's
    // hero.
    EXPECT_NE(copiedHero, hero);
    const auto& children = copiedGroup->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // The group's hero has depth 5, as does the initial section's, so it is swapped for that one
    // at the same index. The character of depth 9 has no match and stays, and the image is not a
    // character.
    EXPECT_EQ(children[1], copiedHero);
    EXPECT_EQ(children[0]->typeId(), JXModelObjectImage::staticTypeId());
    EXPECT_EQ(children[2]->getAttribute<JXAttributeInt>("Z Depth")->getValue(), 9);
    // The source is untouched.
    EXPECT_EQ(group->getChildren()[1], ownHero);
}

TEST_F(ScreenModels, LevelSection)
{
    auto section = JXModelLevelSection::create();
    EXPECT_FLOAT_EQ(section->getEndDistance(), -1.0f);
    EXPECT_FALSE(section->isInitSection());
    section->getAttribute<JXAttributeFloat>("Play Cooldown")->setValue(2.9f);
    // The cooldown is stored as a float but used as a whole number, with the fraction cut off: 2.9
    // gives 2.
    EXPECT_EQ(section->getPlayCooldown(), 2);

    JXRecordingConsumer consumer;
    section->addConsumer(&consumer);
    section->setMuted(true);
    section->setMuted(true);
    section->setSolo(true);
    // The second setMuted call repeats the current value and reports nothing, so three calls leave
    // two events.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"attr:Muted:0", "attr:Solo:0"}));
    section->removeConsumer(&consumer);

    auto object = JXModelObjectImage::create();
    section->addChild(JXModelCamera::create());
    section->addChild(object);
    // The index counts objects only. The camera is the first child but is skipped, so the image is
    // object 0, and an index past the end gives null.
    EXPECT_EQ(section->getObject(0), object);
    EXPECT_EQ(section->getObject(1), nullptr);

    section->playCooldownCounter = 3;
    section->placementDistance = 120.0f;
    auto copy = modelCastExact<JXModelLevelSection>(section->clone(false, false));
    // The running state is copied along with the attributes, so a copied section continues with
    // its cooldown and placement and does not start afresh.
    EXPECT_EQ(copy->playCooldownCounter, 3);
    EXPECT_FLOAT_EQ(copy->placementDistance, 120.0f);
    EXPECT_TRUE(copy->isMuted());
    EXPECT_EQ(copy->getObject(0), object);
}
