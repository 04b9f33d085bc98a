// The label model's text node (font, anchor, first text) and the text widget: loading counter,
// score texts, the colour given at the next update, autohide, and a label without a font.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeString.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectLabel.h"
#include "JXPObjectText.h"
#include "JXPScoreTable.h"
#include "JXStartSceneSource.h"
#include "label/LabelBMFont.h"
#include "platform/fixtures/CapturedLog.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

// Must stay equal to the default font "7" of TextTest::label(), or those labels find no font
// model.
constexpr int kTextFontId = 7;

// Supplies the start scene id for as long as the object lives. The destructor installs null
// instead of the previous source, so two of these must not overlap.
class StartAt : public JXStartSceneSource {
public:
    explicit StartAt(std::int32_t id) : m_id(id) { install(this); }
    ~StartAt() override { install(nullptr); }
    std::int32_t getStartSceneId() const override { return m_id; }
    std::int32_t getNextSceneId(std::int32_t) const override { return 0; }

private:
    std::int32_t m_id;
};

using uitest::setText;

// Models, score records, loading progress and search paths are shared by the whole process. The
// fixture clears models and scores before and after each test and puts the progress and paths back
// afterwards, so no test sees another's values.
class TextTest : public uitest::DesignSceneTest {
protected:
    void SetUp() override
    {
        DesignSceneTest::SetUp();
        if (!view) return;
        searchPaths = fw::FileUtils::getInstance()->getSearchPaths();
        JXModelController::getInstance()->clear();
        JXPScoreTable::clear();
        // Has to follow the clearing of the models, which would otherwise take the font model away
        // again.
        uitest::makeFont(dir, kTextFontId);
    }
    void TearDown() override
    {
        // Without a view SetUp returned before saving the search paths, and restoring them here
        // would install an empty list.
        if (!view) return;
        fw::FileUtils::getInstance()->setSearchPaths(searchPaths);
        JXModelController::getInstance()->setLoadingProgress(0);
        JXModelController::getInstance()->clear();
        JXPScoreTable::clear();
        DesignSceneTest::TearDown();
    }

    static std::shared_ptr<JXModelObjectLabel> label(const std::string& action, const std::string& font = "7")
    {
        auto model = JXModelObjectLabel::create();
        setText(*model, "Action", action);
        setText(*model, "Font", font);
        return model;
    }
    // A widget in the running scene (its actions run with the frames).
    JXPObjectText* widget(const std::shared_ptr<JXModelObjectLabel>& model)
    {
        // A null model would give a null widget, which must not reach addChild, so callers pass a
        // real one.
        JXPObjectText* text = JXPObjectText::create(model);
        scene->addChild(text);
        return text;
    }

    fwtest::TempDir dir;
    std::vector<std::string> searchPaths;
};

}  // namespace

TEST_F(TextTest, LabelNodeFontAnchorAndFirstText)
{
    auto section = JXModelLevelSection::create();
    // The start id 31 in the table finds this section and shows its name; 32 matches no section
    // and falls back to "0".
    section->setId(31);
    section->setName("Canyon");
    JXModelController::getInstance()->addModel(section);

    struct Case {
        const char* action;
        const char* alignment;
        const char* font;
        // A std::string because one case holds seven characters with a NUL after "Go". A C string
        // would lose the rest before it reached the model; this way the test shows that the node
        // itself stops at the NUL.
        std::string text;
        int startId;
        bool made;
        fw::Vec2 anchor;
        std::string shown;
    };
    // The font is read as a leading number: " 7 apples" still finds font 7, while "seven" finds
    // none. An unknown alignment falls back to the centre. In rows where no node is made, the
    // anchor and shown columns are not checked.
    const Case cases[] = {
        // A custom text is always centred.
        {"kCustomVector", "kCCTextAlignmentLeft", "7", "Play", 0, true, {0.5f, 0.5f}, "Play"},
        {"kCustomVector", "", "7", std::string("Go\0Stop", 7), 0, true, {0.5f, 0.5f}, "Go"},
        {"kScoreVector", "kCCTextAlignmentLeft", "7", "x", 0, true, {0.0f, 0.5f}, "0"},
        {"kScoreVector", "kCCTextAlignmentRight", "7", "x", 0, true, {1.0f, 0.5f}, "0"},
        {"kLoadingCounter", "kSomethingElse", " 7 apples", "x", 0, true, {0.5f, 0.5f}, "0"},
        {"kStartSceneName", "", "7", "", 0, true, {0.5f, 0.5f}, "0"},
        {"kStartSceneName", "", "7", "", 31, true, {0.5f, 0.5f}, "Canyon"},
        {"kStartSceneName", "", "7", "", 32, true, {0.5f, 0.5f}, "0"},
        // No font model: no node.
        {"kCustomVector", "", "", "Play", 0, false, {}, ""},
        {"kCustomVector", "", "8", "Play", 0, false, {}, ""},
        {"kCustomVector", "", "seven", "Play", 0, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " / " + c.alignment + " / font '" + c.font + "' / start " +
                     std::to_string(c.startId));
        // Must exist before createLabel(), which takes the start scene's name from it, and goes at
        // the end of each pass so that the next case can install its own.
        StartAt start(c.startId);
        auto model = label(c.action, c.font);
        setText(*model, "Alignment", c.alignment);
        setText(*model, "Text", c.text);
        fw::LabelBMFont* node = model->createLabel();
        ASSERT_EQ(node != nullptr, c.made);
        if (!node) continue;
        EXPECT_EQ(node->getAnchorPoint(), c.anchor);
        EXPECT_EQ(node->getString(), c.shown);
    }
    EXPECT_EQ(label("kCustomVector")->getAlignment(), "kCCTextAlignmentCenter");
    EXPECT_EQ(label("kCustomVector")->getContentSize(3.0f), fw::Size(100, 100));
}

TEST_F(TextTest, LoadingCounterFollowsTheProgress)
{
    JXPObjectText* text = widget(label("kLoadingCounter"));
    ASSERT_NE(text->getLabel(), nullptr);
    EXPECT_EQ(text->getType(), JXPObjectText::kTextKindBits);
    std::vector<std::string> shown;
    // The widget reads the shared progress in its update, so each value needs one update before
    // the label is compared.
    for (int percent : {0, 37, 64, 100}) {
        JXModelController::getInstance()->setLoadingProgress(percent);
        text->update(1.0f / 60);
        shown.push_back(text->getLabel()->getString());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "37", "64", "100"}));
}

TEST_F(TextTest, ScoreTexts)
{
    // The empty name is the global record; other names get their own record when first asked for.
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    global.distance.value = 500.0f;
    global.distance.best = 321.4f;
    global.coins.best = 77;
    JXPScoreRecord& forest = JXPScoreTable::getRecord("Forest");
    // Distances are shown rounded to whole numbers: 12.6 gives "13", 99.6 gives "100" and the
    // global 321.4 gives "321".
    forest.distance.value = 12.6f;
    forest.distance.best = 99.6f;
    forest.points.value = 5;
    forest.points.total = 300;
    JXPScoreTable::getRecord("Desert").distance.value = 30.0f;
    JXPScoreTable::getRecord("Desert").coins.value = 8;

    struct Case {
        const char* world;
        const char* type;
        const char* amount;
        const char* shown;
    };
    // An empty amount means the current play and an empty type means coins, so the third kGlobal
    // row shows Desert's 8. The summed distance is 12.6 + 30 = 42.6, shown as "43"; had the global
    // 500 been counted, it would be 543. Best values of the whole game are not summed but come
    // from the global record.
    const Case cases[] = {
        {"Forest", "kScoreDistance", "", "13"},
        {"Forest", "kScoreDistance", "kScoreBest", "100"},
        {"Forest", "kScorePoints", "kScoreTotal", "300"},
        {"Forest", "kScorePoints", "", "5"},
        // The whole game's current play: the named worlds' sum, the global record left out.
        {"kGlobal", "kScoreDistance", "", "43"},
        {"", "kScoreDistance", "", "43"},
        {"kGlobal", "", "", "8"},
        {"kGlobal", "kScoreDistance", "kScoreBest", "321"},
        {"", "kCoins", "kScoreBest", "77"},
        // Without a running 3D world the current world is the global record.
        {"kCurrentWorld", "kScoreDistance", "", "500"},
        {"Nowhere", "kScorePoints", "kScoreBest", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.world) + " / " + c.type + " / " + c.amount);
        auto model = label("kScoreVector");
        setText(*model, "World", c.world);
        setText(*model, "Score Type", c.type);
        setText(*model, "Amount", c.amount);
        JXPObjectText* text = widget(model);
        text->update(0.0f);
        EXPECT_EQ(text->getLabel()->getString(), c.shown);
    }
    // A world named by a label exists from then on.
    EXPECT_EQ(JXPScoreTable::getRecords().count("Nowhere"), 1u);
}

TEST_F(TextTest, ColourArrivesAtTheNextUpdateAndAutohideFadesOut)
{
    auto model = label("kCustomVector");
    // The delay is counted by the widget's own updates: after 0 + 0.5 s it is still shown, and at
    // 0.5 + 0.5 = 1 s it is hidden. The fade itself is an action and advances only with the
    // Director's frames.
    model->getAttribute<JXAttributeFloat>("Autohide")->setValue(1.0f, true);
    model->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(300, 200), true);
    JXPObjectText* text = widget(model);
    text->update(0.0f);
    EXPECT_EQ(text->getPosition(), fw::Vec2(300, 200));
    EXPECT_EQ(text->getLabel()->getDisplayedOpacity(), 255);

    text->setColor(fw::Color3B(10, 20, 30));
    EXPECT_EQ(text->getLabel()->getColor(), fw::Color3B::WHITE);
    text->update(0.5f);
    EXPECT_EQ(text->getLabel()->getColor(), fw::Color3B(10, 20, 30));
    EXPECT_FALSE(text->isAutohidden());

    // From 1 s on the text fades to 0 over 2 s.
    text->update(0.5f);
    EXPECT_TRUE(text->isAutohidden());
    // A frame of no length comes first to get the fade going. The 60 frames after it make 1 s,
    // half of the 2 s fade, so the opacity is about 255 / 2.
    fw::Director::getInstance()->mainLoop(0.0f);
    for (int i = 0; i < 60; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_NEAR(text->getLabel()->getOpacity(), 128, 4);
    // One frame more than the remaining second, so that rounding in the summed frame times cannot
    // leave the fade just short of its end.
    for (int i = 0; i < 61; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60);
    // A further update must not write the model's opacity over the finished fade.
    text->update(1.0f / 60);
    EXPECT_EQ(text->getLabel()->getOpacity(), 0);
}

// A "Font" that names no font model (an id of none, a font's name, nothing) draws nothing and is
// named in one line, once per label however often its node is made.
TEST_F(TextTest, WithoutAFontTheWidgetShowsNothing)
{
    // Has to be in place before the first label is made, since the lines counted at the end are
    // written during creation.
    fwtest::CapturedLog log;
    JXPObjectText* text = widget(label("kLoadingCounter", "404"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getLabel(), nullptr);
    EXPECT_EQ(text->getChildrenCount(), 0u);
    // The widget exists without a label, so setting a text and updating must both cope with the
    // missing node.
    text->setText("x");
    text->update(1.0f);
    EXPECT_EQ(JXPObjectText::create(nullptr), nullptr);

    auto named = label("kCustomVector", "Arial");
    named->setName("title");
    // Three attempts on the same model must add only one line to the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(named->createLabel(), nullptr);
    }
    EXPECT_EQ(label("kCustomVector", "")->createLabel(), nullptr);
    EXPECT_NE(label("kCustomVector")->createLabel(), nullptr);
    const auto missing = std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& line) {
        return line.find("names no font model") != std::string::npos;
    });
    // One line each for "404", "Arial" and the empty font; the label with font 7 adds none.
    EXPECT_EQ(missing, 3) << ::testing::PrintToString(log.lines);
    const std::string expected = "[JXModelObjectLabel] label " + std::to_string(named->getId()) +
                                 " \"title\": \"Font\" \"Arial\" names no font model (it takes a font model's id)";
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), expected), log.lines.end()) << ::testing::PrintToString(log.lines);
}
