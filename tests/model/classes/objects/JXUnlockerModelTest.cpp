// The unlocker's two steps: buttons by name and by the level section the run started with,
// characters by name in the store's order, and the texts that unlock nothing.
#include "JXAttributeStringList.h"
#include "JXModelAssetCharacter.h"
#include "JXModelController.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectUnlocker.h"
#include "JXPLockStateTable.h"
#include "JXPSettingsController.h"
#include "JXStartSceneSource.h"
#include "model/classes/objects/fixtures/JXObjectModelTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace {

// A run that started on section 12, whose next section is 17.
class FixedStartScene : public JXStartSceneSource {
public:
    // Construction installs this object as the scene source and destruction installs null, so the
    // fake run lasts as long as the local variable in a test. A test that wants no run simply
    // leaves the variable out.
    FixedStartScene() { install(this); }
    ~FixedStartScene() override { install(nullptr); }
    std::int32_t getStartSceneId() const override { return 12; }
    std::int32_t getNextSceneId(std::int32_t sectionId) const override { return sectionId == 12 ? 17 : 0; }
};

// The assertion returns from this helper only. If the attribute is missing, the failure is
// recorded, the null pointer is not used, and the calling test goes on with the text unset.
void setText(JXModel& model, const std::string& name, const std::string& value)
{
    auto* attribute = model.getAttribute<JXAttributeStringList>(name);
    ASSERT_NE(attribute, nullptr) << name;
    attribute->setValue(value, true);
}

class UnlockerModel : public JXObjectModelTest {
protected:
    // The lock table and the settings controller are reached through static calls and outlive a
    // test, so both are reset here and in TearDown. With the data marked as not loaded, save()
    // logs its refusal, which saves() relies on.
    void SetUp() override
    {
        JXObjectModelTest::SetUp();
        JXPLockStateTable::clear();
        JXPSettingsController::setDataLoaded(false);
    }
    void TearDown() override
    {
        JXPLockStateTable::clear();
        JXPSettingsController::destroyInstance();
        JXObjectModelTest::TearDown();
    }

    // The unlocker is returned without being added to the model controller: both apply steps work
    // from its two texts alone.
    static std::shared_ptr<JXModelObjectUnlocker> unlocker(const std::string& type, const std::string& object)
    {
        auto model = JXModelObjectUnlocker::create();
        setText(*model, "Unlock Type", type);
        setText(*model, "Object", object);
        return model;
    }
    // The button does go into the model controller, since the unlocker is given no button and has
    // to find one by its Destination and Scene texts.
    void addLockButton(int id, const std::string& name, const std::string& destination, const std::string& scene)
    {
        auto button = JXModelObjectLockButton::create();
        button->setId(id);
        button->setName(name);
        setText(*button, "Destination", destination);
        setText(*button, "Scene", scene);
        JXModelController::getInstance()->addModel(button);
    }
    // The flags of the names, read without inserting them.
    static std::map<std::string, bool> flags()
    {
        std::map<std::string, bool> out;
        JXPLockStateTable::forEach([&out](const std::string& name, bool locked) { out[name] = locked; });
        return out;
    }
    // save() before the data is loaded logs one refusal a call: that line counts the saves.
    int saves() const
    {
        return static_cast<int>(std::count_if(logLines.begin(), logLines.end(), [](const std::string& line) {
            return line.find("[JXPSettingsController] - save") != std::string::npos;
        }));
    }
};

}  // namespace

// Each case starts from a table holding only "Known", locked. Comparing the whole map then proves
// two things at once: the right name was unlocked and no other name was inserted.
TEST_F(UnlockerModel, ButtonsByNameAndByTheSectionOfTheRun)
{
    FixedStartScene start;
    // Only "Level 17" may answer kUnlockNext in a run on section 12. "Padded 17" shows that scenes
    // are compared as text, because "017" is not "17", and "Next of 17" shows that the destination
    // must be kSceneDestination as well.
    addLockButton(1, "Level 17", "kSceneDestination", "17");
    addLockButton(2, "Padded 17", "kSceneDestination", "017");
    addLockButton(3, "Next of 17", "kNextSceneDestination", "17");
    addLockButton(4, "Level 12", "kSceneDestination", "12");

    struct Case {
        const char* type;
        const char* object;
        std::map<std::string, bool> expected;
    };
    const Case cases[] = {
        // A name unlocks that name, known to the table or not.
        {"kButtonUnlock", "Shop", {{"Shop", false}, {"Known", true}}},
        {"kButtonUnlock", "Known", {{"Known", false}}},
        {"kButtonUnlock", "kUnlockNext", {{"Level 17", false}, {"Known", true}}},
        {"kButtonUnlock", "kUnlockCurrent", {{"Level 12", false}, {"Known", true}}},
        // Texts that unlock nothing.
        {"", "Known", {{"Known", true}}},
        {"kButtonUnlock", "", {{"Known", true}}},
        {"kSomethingElse", "Known", {{"Known", true}}},
        {"kCharacterUnlock", "Known", {{"Known", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.object);
        JXPLockStateTable::clear();
        // Asking for the state of an unknown name inserts it as locked, which is how "Known" gets
        // into the table.
        JXPLockStateTable::getState("Known");
        const auto model = unlocker(c.type, c.object);
        // Both steps run in each case, so the kCharacterUnlock row also shows that the character
        // step leaves the button table alone.
        model->applyCharacterUnlock();
        model->applyButtonUnlock();
        EXPECT_EQ(flags(), c.expected);
    }
}

TEST_F(UnlockerModel, WithoutARunTheSectionButtonsStayLocked)
{
    // No navigator: start section 0, and "0" is what a lock button leading nowhere holds.
    addLockButton(1, "Level 17", "kSceneDestination", "17");
    unlocker("kButtonUnlock", "kUnlockNext")->applyButtonUnlock();
    unlocker("kButtonUnlock", "kUnlockCurrent")->applyButtonUnlock();
    // An empty table says more than a locked flag would: neither call even inserted "Level 17".
    EXPECT_TRUE(flags().empty());
}

// The ids run against the insertion order, so a position can't pass for an id. "Fox" sits at
// position 2 but has id 20, and id 20 is the one that must be unlocked.
TEST_F(UnlockerModel, CharactersByNameInStoreOrderUnderTheirModelIds)
{
    // Store order: ids 40, 30, 20 at positions 0, 1, 2.
    int id = 40;
    for (const char* name : {"Cat", "Dog", "Fox"}) {
        auto character = JXModelAssetCharacter::create();
        character->setId(id);
        character->setName(name);
        id -= 10;
        JXModelController::getInstance()->addModel(character);
    }
    JXPSettingsController* settings = JXPSettingsController::getInstance();

    // An unknown name, an empty name and a button type each stop before the save, so the count
    // stays at 0.
    unlocker("kCharacterUnlock", "Nobody")->applyCharacterUnlock();
    unlocker("kCharacterUnlock", "")->applyCharacterUnlock();
    unlocker("kButtonUnlock", "Fox")->applyCharacterUnlock();
    EXPECT_EQ(saves(), 0);

    const auto fox = unlocker("kCharacterUnlock", "Fox");
    fox->applyCharacterUnlock();
    // The button step ignores the type kCharacterUnlock: the count stays at the one save of the
    // line before, and the lock table stays empty.
    fox->applyButtonUnlock();
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(settings->isCharacterUnlocked(20));
    EXPECT_FALSE(settings->isCharacterUnlocked(30));
    EXPECT_FALSE(settings->isCharacterUnlocked(40));
    // 2 is the store position of "Fox"; this would be true if the position were recorded instead
    // of the model id.
    EXPECT_FALSE(settings->isCharacterUnlocked(2));
    EXPECT_TRUE(flags().empty());
}
