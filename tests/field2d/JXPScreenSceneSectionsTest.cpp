// Level sections of the game field: the creation queue, the choice of sections along the level
// and the objects a section makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JXAttributeStringList.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectGroup.h"
#include "JXModelObjectLabel.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectButton.h"
#include "JXPObjectGroup.h"
#include "JXPObjectText.h"
#include "JXPScreenNavigator.h"
#include "base/Crt.h"
#include "field2d/fixtures/LevelFixture.h"
#include "fs/FileUtils.h"
#include "menu/Menu.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using fieldtest::LevelTest;

// Reads the enabled flag of the objects made for a section, in the order of its models. Models and
// nodes are matched by tag and id among the direct children of the game layer. A model without a
// node there adds no entry, so the result can be shorter than the section's object list.
std::vector<bool> movementOf(JXPScreenScene* field, const std::shared_ptr<JXModelLevelSection>& section)
{
    std::vector<bool> enabled;
    for (const auto& placed : section->getObjects())
        for (fw::Node* child : field->getGameLayer()->getChildren())
            if (child->getTag() == placed->getId()) enabled.push_back(static_cast<JXPObject*>(child)->isEnabled());
    return enabled;
}

// Relies on the flag list having one entry per node found, whether the flag is on or off.
std::size_t madeCount(JXPScreenScene* field, const std::shared_ptr<JXModelLevelSection>& section)
{
    return movementOf(field, section).size();
}

}  // namespace

// Two sections of 45 objects share the queue and take turns. Each call makes up to 20 objects for
// one section, so each needs three turns: 20, 20 and 5.
TEST_F(LevelTest, QueuedSectionsAreMadeInTurnsOfTwentyAndMoveOnlyOnceComplete)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    auto first = looseSection(45);
    auto second = looseSection(45);
    EXPECT_EQ(field->addLevelSection(first, 0.0f), 0.0f);
    field->addLevelSection(second, 1000.0f);

    struct Call {
        std::size_t first;
        std::size_t second;
        bool result;
    };
    // The fifth call brings the first section from 40 to 45 and returns true, although the second
    // still lacks five. The sixth completes the second, and the seventh finds nothing left to make
    // and also returns true.
    const Call calls[] = {{20, 0, false}, {20, 20, false}, {40, 20, false}, {40, 40, false},
                          {45, 40, true}, {45, 45, true},  {45, 45, true}};
    for (const Call& call : calls) {
        EXPECT_EQ(field->updateObjectCreationQueue(), call.result);
        EXPECT_EQ(madeCount(field, first), call.first);
        EXPECT_EQ(madeCount(field, second), call.second);
        // While the first section stands at 20 or 40, the flags of all its objects made so far
        // must be off.
        if (call.first < 45) {
            EXPECT_EQ(movementOf(field, first), std::vector<bool>(call.first, false)) << "still off while incomplete";
        }
    }
    EXPECT_EQ(movementOf(field, first), std::vector<bool>(45, true)) << "switched on together at completion";
    EXPECT_EQ(field->getSectionQueueLength(), 0);

    // Each object sits at its placed position plus the gameplay direction times the distance.
    fw::Node* last = madeFor(field, second->getObjects().back());
    ASSERT_NE(last, nullptr);
    // The offset of 1000 runs along x, which leaves (440, 100) as the last object's own placement.
    EXPECT_EQ(last->getPosition(), fw::Vec2(1440.0f, 100.0f));
    EXPECT_FLOAT_EQ(second->placementDistance, 1000.0f);
}

// A null section never enters the queue, while a section without objects does enter it and leaves
// with the next update.
TEST_F(LevelTest, EmptyAndNullSectionsQueueNothingToMake)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->addLevelSection(nullptr, 10.0f), 0.0f);
    EXPECT_EQ(field->getSectionQueueLength(), 0);
    EXPECT_EQ(field->pickLevelSection(0.0f), nullptr) << "a field without sections chooses none";
    field->addLevelSection(looseSection(0), 0.0f);
    EXPECT_TRUE(field->updateObjectCreationQueue()) << "a section without objects completes at once";
    EXPECT_EQ(field->getSectionQueueLength(), 0);
}

namespace {

// The sections of an eligibility field; the first is the start section, placed only far away.
struct Sections {
    // The order of the fields is the order in which the test adds the sections, so it gives the
    // indices in the expected lists: start is 0, from1000 is 1, until500 is 2, solo is 3 and
    // zeroWidth is 6.
    std::shared_ptr<JXModelLevelSection> start, from1000, until500, solo, soloMuted, soloInit, zeroWidth;
};

// Sets the range of distances in which a section may be chosen. The cases below show the start as
// included, the end as excluded, and an end of -1 as no limit.
void window(const std::shared_ptr<JXModelLevelSection>& section, float start, float end)
{
    section->getAttribute<JXAttributeFloat>("Start Distance")->setValue(start);
    section->getAttribute<JXAttributeFloat>("End Distance")->setValue(end);
}

}  // namespace

// Checks which section indices are offered at a distance. Solo lifts the distance window, but not
// for a section that is also muted or marked as an init section, and a width of 0 rules a section
// out.
TEST_F(LevelTest, SectionsAreEligibleInTheirDistanceWindowOrWhenSolo)
{
    Sections s;
    s.start = section(2000.0f);
    // Lies beyond the largest distance asked for, 50000, so index 0 never shows up in the results.
    window(s.start, 90000.0f, 90001.0f);
    s.from1000 = section(100.0f);
    window(s.from1000, 1000.0f, -1.0f);
    s.until500 = section(100.0f);
    window(s.until500, 0.0f, 500.0f);
    s.solo = section(100.0f);
    // None of the tested distances falls into this window, so each appearance of index 3 is due to
    // the solo flag.
    window(s.solo, 5000.0f, 6000.0f);
    s.solo->setSolo(true);
    s.soloMuted = section(100.0f);
    s.soloMuted->setSolo(true);
    s.soloMuted->setMuted(true);
    s.soloInit = section(100.0f);
    s.soloInit->setSolo(true);
    s.soloInit->getAttribute<JXAttributeBool>("Init Section")->setValue(true);
    s.zeroWidth = section(0.0f, 3);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);

    struct Case {
        float distance;
        std::vector<std::size_t> eligible;
    };
    // The pairs 499 and 500, and 999 and 1000, probe both window edges. Index 2 drops out exactly
    // at 500 and index 1 comes in exactly at 1000.
    const Case cases[] = {{0.0f, {2, 3}}, {499.0f, {2, 3}}, {500.0f, {3}}, {999.0f, {3}}, {1000.0f, {1, 3}},
                          {50000.0f, {1, 3}}};
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        EXPECT_EQ(field->collectEligibleSections(c.distance, true), c.eligible) << "at " << c.distance;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    std::size_t reports = 0;
    // Counts the matches by searching on from one character past the last hit. Six calls passed
    // over the zero-width section, yet one report is expected.
    for (std::size_t at = log.find("never streamed"); at != std::string::npos; at = log.find("never streamed", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << "a section without a streamable width is reported once: " << log;

    // A section with a running cool-down is left out when the second argument is true. With false
    // the counter is ignored and index 3 is back.
    s.solo->playCooldownCounter = 2;
    EXPECT_EQ(field->collectEligibleSections(0.0f, true), (std::vector<std::size_t>{2}));
    EXPECT_EQ(field->collectEligibleSections(0.0f, false), (std::vector<std::size_t>{2, 3}));
}

// The zero-width section is open at every distance here and has five objects, so only its width
// keeps it out. Placing it would not move the queued distance forward.
TEST_F(LevelTest, AZeroWidthSectionIsNeverStreamed)
{
    auto start = section(100.0f, 2);
    window(start, 90000.0f, 90001.0f);
    auto zero = section(0.0f, 5);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(madeCount(field, start), 2u);
    EXPECT_EQ(madeCount(field, zero), 0u);
    // The queued distance equals the start section's width, so nothing was added behind it.
    EXPECT_FLOAT_EQ(field->getQueuedDistance(), 100.0f) << "nothing else could follow the start section";
    frames(3);
    EXPECT_EQ(madeCount(field, zero), 0u);
    EXPECT_EQ(field->getSectionQueueLength(), 0);
}

// Follows the cool-down counter from the choice that sets it, through the calls that lower it, to
// the return of the section. Being passed over in favour of another section does not lower it.
TEST_F(LevelTest, ACooledSectionReturnsOnlyAfterItsCooldownPasses)
{
    auto start = section(2000.0f);
    window(start, 90000.0f, 90001.0f);
    auto cooling = section(100.0f);
    cooling->getAttribute<JXAttributeFloat>("Play Cooldown")->setValue(3.0f);
    auto early = section(100.0f);
    // Closes at 500, so at 1000 the cooling section is the only candidate, while at 0 both are.
    window(early, 0.0f, 500.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);

    EXPECT_EQ(field->pickLevelSection(1000.0f), cooling) << "the only one at 1000";
    EXPECT_EQ(cooling->playCooldownCounter, 3);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(field->pickLevelSection(0.0f), early) << "a choice with another section at hand decrements nothing";
    }
    EXPECT_EQ(cooling->playCooldownCounter, 3);
    // Two passes take the counter from 3 to 1, which still keeps the section out. The third brings
    // it to 0 and index 1 is offered again.
    field->decrementSectionCooldowns();
    field->decrementSectionCooldowns();
    EXPECT_EQ(field->collectEligibleSections(0.0f, true), (std::vector<std::size_t>{2}));
    field->decrementSectionCooldowns();
    EXPECT_EQ(field->collectEligibleSections(0.0f, true), (std::vector<std::size_t>{1, 2}));

    // A choice that finds nothing decrements until the section is back: three passes here.
    cooling->playCooldownCounter = 3;
    // The counter runs 3, 2, 1, 0 within this one call, and then the section is chosen.
    EXPECT_EQ(field->pickLevelSection(1000.0f), cooling);
    // At most 21 passes: a longer cool-down leaves the choice empty.
    cooling->playCooldownCounter = 30;
    EXPECT_EQ(field->pickLevelSection(1000.0f), nullptr);
    // 30 less the 21 passes leaves 9. The failed choice keeps its decrements, so a later one would
    // start from there.
    EXPECT_EQ(cooling->playCooldownCounter, 9);

    // Each level start decrements once.
    cooling->playCooldownCounter = 3;
    field->startLevel();
    EXPECT_EQ(cooling->playCooldownCounter, 2);
}

// The start section is out of its window, so three sections are eligible and the divisor is 3. A
// draw of 7, for example, would give 7 % 3 = 1 and so the second of the open sections.
TEST_F(LevelTest, TheChoiceIsTheRandomRemainderAmongEligibleSections)
{
    auto start = section(2000.0f);
    window(start, 90000.0f, 90001.0f);
    const std::vector<std::shared_ptr<JXModelLevelSection>> open = {section(100.0f), section(100.0f), section(100.0f)};
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        fw::srand(seed);
        const auto r = static_cast<unsigned>(fw::rand());
        // Seeding again with the same value makes the choice draw the very number just read. This
        // holds only while the choice takes its number from the first draw.
        fw::srand(seed);
        EXPECT_EQ(field->pickLevelSection(10.0f), open[r % 3]) << "seed " << seed;
    }
}

// Puts one model of each kind into a section placed at 1000 and checks what arrives on the game
// layer. Texts move with the section, buttons sit in a menu at their own position, and characters
// and hidden models are not made.
TEST_F(LevelTest, SectionObjectsByKind)
{
    auto start = section(2000.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    ASSERT_NE(navigator->getStartSceneId(), 0);

    auto other = looseSection(0);
    auto text = place(other, JXModelObjectLabel::create(), "text", fw::Vec2(10.0f, 20.0f));
    text->setZDepth(4);
    auto button = place(other, JXModelObjectButton::create(), "button", fw::Vec2(30.0f, 40.0f));
    button->getAttribute<JXAttributeBool>("Stick To Edge")->setValue(false);
    auto group = place(other, JXModelObjectGroup::create(), "group", fw::Vec2(0.0f, 0.0f));
    group->setZDepth(5);
    auto character = place(other, JXModelObjectAssetCharacter::create(), "character", fw::Vec2(0.0f, 0.0f));
    auto hidden = place(other, JXModelObject::create(), "unit", fw::Vec2(0.0f, 0.0f));
    hidden->getAttribute<JXAttributeBool>("Hidden")->setValue(true);
    field->addLevelSection(other, 1000.0f);
    EXPECT_TRUE(field->updateObjectCreationQueue());

    auto* label = dynamic_cast<JXPObjectText*>(madeFor(field, text));
    ASSERT_NE(label, nullptr) << "a text gets the model id as tag";
    // The expected position comes from a separate widget made of the same model, since a text may
    // place itself elsewhere than at the model's position.
    EXPECT_EQ(label->getPosition(), JXPObjectText::create(text)->getPosition() + fw::Vec2(1000.0f, 0.0f));
    EXPECT_EQ(label->getLocalZOrder(), 4);
    EXPECT_EQ(label->getGameLayer(), field->getGameLayer());

    fw::Menu* menu = nullptr;
    for (fw::Node* child : field->getGameLayer()->getChildren())
        if (auto* found = dynamic_cast<fw::Menu*>(child)) menu = found;
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getTag(), 100);
    // With the menu at the origin, the button's position inside it is also its position on the
    // game layer.
    EXPECT_EQ(menu->getPosition(), fw::Vec2(0.0f, 0.0f));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* widget = dynamic_cast<JXPObjectButton*>(menu->getChildren().front());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->getPosition(), fw::Vec2(30.0f, 40.0f)) << "a button ignores the section's offset";
    EXPECT_EQ(widget->getModel(), button);

    JXPObjectGroup* groupObject = nullptr;
    for (fw::Node* child : field->getGameLayer()->getChildren())
        if (auto* found = dynamic_cast<JXPObjectGroup*>(child)) groupObject = found;
    ASSERT_NE(groupObject, nullptr);
    EXPECT_EQ(groupObject->getType(), 1024);
    EXPECT_EQ(groupObject->getLocalZOrder(), 5);

    EXPECT_EQ(madeFor(field, character), nullptr) << "characters come only from the start section";
    EXPECT_EQ(madeFor(field, hidden), nullptr) << "hidden models are skipped";

    JXPObjectAsset* dropped = nullptr;
    // Wraps the factory to get hold of the object that the field makes and then discards. The
    // lambda writes to a local declared before this scope, so that local outlives it.
    fieldtest::FactoryScope keep([&dropped](const std::shared_ptr<JXModel>& placed) {
        dropped = fieldtest::makeLevelProbe(placed);
        // Keeps the object alive after the field has dropped it, so its state can still be read.
        // The release at the end of the test balances this.
        if (dropped) dropped->retain();
        return dropped;
    });
    EXPECT_EQ(field->createObjectFromModel(character, other->getId(), fw::Vec2(), true), nullptr);
    ASSERT_NE(dropped, nullptr);
    // The refused character is marked for removal and never gets a parent, and the caller receives
    // null.
    EXPECT_EQ(dropped->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(dropped->getParent(), nullptr);
    dropped->release();
}

// A text's position has to include the section's offset both when it is made and after an update,
// whether or not a font gives it a label.
TEST_F(LevelTest, ASectionTextStaysAtTheSectionsOffsetThroughItsUpdates)
{
    auto start = section(2000.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    fwtest::TempDir dir;
    // The search paths belong to a shared instance, so they are saved before the font is set up
    // and put back at the end for the tests that follow.
    const std::vector<std::string> searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
    uitest::makeFont(dir, 7);

    for (const char* font : {"7", ""}) {
        SCOPED_TRACE(*font ? "with a font" : "without a font");
        auto other = looseSection(0);
        auto text = place(other, JXModelObjectLabel::create(), "text", fw::Vec2(10.0f, 20.0f));
        text->getAttribute<JXAttributeStringList>("Font")->setValue(font, true);
        field->addLevelSection(other, 1000.0f);
        EXPECT_TRUE(field->updateObjectCreationQueue());
        auto* label = dynamic_cast<JXPObjectText*>(madeFor(field, text));
        ASSERT_NE(label, nullptr);
        // An inner label is expected exactly when the case names a font.
        EXPECT_EQ(label->getLabel() != nullptr, *font != '\0');
        // Without a font nothing places the widget but the offset.
        const fw::Vec2 placed = *font ? fw::Vec2(1010.0f, 20.0f) : fw::Vec2(1000.0f, 0.0f);
        // With a font the model's (10, 20) plus 1000 gives (1010, 20). Without one the widget
        // stays at its origin and only the offset shows, giving (1000, 0).
        EXPECT_EQ(label->getPosition(), placed);
        label->update(0.5f);
        EXPECT_EQ(label->getPosition(), placed) << "the offset outlasts the update";
    }
    fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
}
