// The label entity: its text node under an empty 3D sprite, the score and loading texts it
// rewrites every step, the autohide count that only runs while the entity is visible, and label
// entities without a text node.
#include "JXAllModelClasses.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXEntityLabelCc.h"
#include "JXModelController.h"
#include "JXModelObjectLabel.h"
#include "JXPScoreTable.h"
#include "JXSprite3D.h"
#include "actions/ActionManager.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "label/LabelBMFont.h"
#include "scene/Scene.h"
#include "platform/fixtures/GLTestSupport.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kFontId = 7;

using uitest::setText;

class EntityLabelTest : public ::testing::Test {
protected:
    // One update step.
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override
    {
        if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL";
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        JXModelController::getInstance()->clear();
        JXPScoreTable::clear();
        uitest::makeFont(dir, kFontId);
    }
    void TearDown() override
    {
        for (JXEntityLabelCc* entity : entities) entity->release();
        fw::AutoreleasePool::getInstance().clear();
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        JXModelController::getInstance()->setLoadingProgress(0);
        JXModelController::getInstance()->clear();
        JXPScoreTable::setCurrentWorldSource(nullptr);
        JXPScoreTable::clear();
    }

    // A label entity model whose label object shows "Text" with that action.
    static std::shared_ptr<JXModelEntityLabel> labelEntity(const std::string& action, const std::string& font = "7")
    {
        auto model = JXModelEntityLabel::create();
        auto object = JXModelObjectLabel::create();
        setText(*object, "Action", action);
        setText(*object, "Font", font);
        setText(*object, "Text", "Hello");
        model->addChild(object);
        return model;
    }
    static JXModelObjectLabel& objectOf(const std::shared_ptr<JXModelEntityLabel>& model)
    {
        return *model->getFirstChild<JXModelObjectLabel>();
    }
    JXEntityLabelCc* make(const std::shared_ptr<JXModelEntityLabel>& model)
    {
        auto* entity = new JXEntityLabelCc(model, nullptr);
        entities.push_back(entity);
        return entity;
    }

    fwtest::TempDir dir;
    std::vector<std::string> searchPaths;
    std::vector<JXEntityLabelCc*> entities;
};

TEST_F(EntityLabelTest, TheTextSitsInAnEmpty3DSpriteUnderTheEntity)
{
    JXEntityLabelCc* entity = make(labelEntity("kCustomVector"));
    ASSERT_NE(entity->getTextNode(), nullptr);
    JXSprite3D* holder = entity->getHolder();
    EXPECT_EQ(holder->getParent(), entity);
    EXPECT_EQ(entity->getTextNode()->getParent(), holder);
    EXPECT_EQ(holder->getLightMask(), 1u);
    EXPECT_EQ(holder->getCameraMask(), entity->getCameraMask());
    EXPECT_EQ(entity->getTextNode()->getOpacity(), 255);
}

TEST_F(EntityLabelTest, EveryStepRewritesTheValueTheActionAsksFor)
{
    JXPScoreTable::getRecord("World A").points.value = 3;
    JXPScoreTable::getRecord("World A").points.best = 9;
    JXPScoreTable::getRecord("World B").points.value = 4;
    JXPScoreTable::getRecord("").points.value = 100;
    JXPScoreTable::getRecord("World A").distance.value = 12.6f;
    JXPScoreTable::setCurrentWorldSource([] { return std::optional<std::string>("World A"); });
    JXModelController::getInstance()->setLoadingProgress(42);

    struct Case {
        const char* name;
        const char* action;
        const char* world;
        const char* scoreType;
        const char* amount;
        const char* shown;
    } cases[] = {
        {"global current: the sum over named worlds", "kScoreVector", "kGlobal", "kScorePoints", "", "7"},
        {"current world's best", "kScoreVector", "kCurrentWorld", "kScorePoints", "kScoreBest", "9"},
        {"distance rounded", "kScoreVector", "World A", "kScoreDistance", "", "13"},
        {"world without record", "kScoreVector", "Nowhere", "kScoreCoins", "", "0"},
        {"loading percent", "kLoadingCounter", "", "", "", "42"},
        {"another action keeps the text", "kCustomVector", "kGlobal", "kScorePoints", "", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = labelEntity(c.action);
        setText(objectOf(model), "World", c.world);
        setText(objectOf(model), "Score Type", c.scoreType);
        setText(objectOf(model), "Amount", c.amount);
        JXEntityLabelCc* entity = make(model);
        ASSERT_NE(entity->getTextNode(), nullptr);
        entity->update(kDt);
        EXPECT_EQ(entity->getTextNode()->getString(), c.shown);
    }
    EXPECT_EQ(JXPScoreTable::getRecords().count("Nowhere"), 1u);

    // Rewritten in every step.
    JXEntityLabelCc* loading = entities[4];
    JXModelController::getInstance()->setLoadingProgress(100);
    loading->update(kDt);
    EXPECT_EQ(loading->getTextNode()->getString(), "100");
}

// Hidden for the first second, the label fades in the update in which its visible time, summed
// in float, first reaches 3 s: the 181st visible one (180 float steps of 1/60 fall just short).
TEST_F(EntityLabelTest, AutohideCountsOnlyVisibleTimeAndFadesOnceForGood)
{
    auto model = labelEntity("kCustomVector");
    objectOf(model).getAttribute<JXAttributeFloat>("Autohide")->setValue(3.0f);
    JXEntityLabelCc* entity = make(model);
    fw::LabelBMFont* text = entity->getTextNode();
    ASSERT_NE(text, nullptr);

    // In a running scene, so that the fade's action runs.
    fw::Scene* scene = fw::Scene::create();
    fwtest::runScene(scene);
    scene->addChild(entity);

    entity->setVisible(false);
    for (int i = 0; i < 60; ++i) entity->update(kDt);
    EXPECT_EQ(entity->getShownTime(), 0.0f);
    entity->setVisible(true);
    int visibleUpdates = 0;
    while (!entity->isFaded() && visibleUpdates < 400) {
        entity->update(kDt);
        ++visibleUpdates;
    }
    EXPECT_EQ(visibleUpdates, 181);
    EXPECT_EQ(text->getNumberOfRunningActions(), 1u);

    // The fade runs its 2 s to opacity 0 and nothing brings the text back.
    fw::ActionManager* actions = fw::Director::getInstance()->getActionManager();
    for (int i = 0; i < 130; ++i) actions->update(kDt);
    EXPECT_EQ(text->getOpacity(), 0);
    entity->setVisible(false);
    entity->update(kDt);
    entity->setVisible(true);
    for (int i = 0; i < 200; ++i) entity->update(kDt);
    EXPECT_EQ(text->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(text->getOpacity(), 0);
    fw::Director::getInstance()->replaceScene(fw::Scene::create());
    fw::Director::getInstance()->mainLoop(0.0f);
}

// Without label object, or with a font that names no font model, there is no text: the node
// shows nothing and its update only replays the keyframes.
TEST_F(EntityLabelTest, WithoutTextNodeTheEntityOnlyReplaysItsKeyframes)
{
    for (auto model : {JXModelEntityLabel::create(), labelEntity("kScoreVector", "99")}) {
        JXEntityLabelCc* entity = make(model);
        EXPECT_EQ(entity->getTextNode(), nullptr);
        EXPECT_TRUE(entity->getHolder()->getChildren().empty());
        entity->setAnimated(true);
        entity->setPosition3D(fw::Vec3(5.0f, 5.0f, 5.0f));
        entity->update(kDt);
        EXPECT_EQ(entity->getPosition3D(), fw::Vec3());  // the model's place, replayed
    }
}

}  // namespace
