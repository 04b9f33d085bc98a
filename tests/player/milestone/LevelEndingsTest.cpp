// The ways out of a 2D level that lead through ports of the screen-flow nodes, packed by jxpack
// and played offscreen through the player's own start-up on the demo's "World1": an end-of-game
// power-up that the hero runs into leaves through the HUD node's "End" for a win world, and the
// pause opens the pause screen linked from the world node's "Pause".
#include "../fixtures/DemoLevelSession.h"

#include "app/Application.h"

namespace demotest {

namespace {

// The end of the level: a power-up on the "Start" section, ahead of the hero, and the win world
// its "End" leads to (a game screen without sections, whose UI is the "You Win" screen).
constexpr int kEndPowerupAsset = 364;
constexpr int kEndPowerupId = 290;
constexpr float kEndPowerupX = 900.0f;
constexpr int kWinWorldNode = 441;
constexpr int kWinWorldScreen = 440;
constexpr int kWinUiNode = 443;
constexpr int kYouWinScreen = 442;
constexpr int kYouWinMenuId = 470;
// The pause screen that the world node's "Pause" opens.
constexpr int kPauseUiNode = 421;
constexpr int kPausedScreen = 422;
const fw::Vec2 kEndingTitleAt(568, 440);

nlohmann::json& modelOf(nlohmann::json& description, int id)
{
    for (nlohmann::json& model : description["models"]) {
        if (model["id"] == id) return model;
    }
    throw std::out_of_range("no model " + std::to_string(id));
}

// A screen of the demo's dark background with a white title.
void addTitledScreen(nlohmann::json& models, int screenId, const std::string& name, const std::string& title)
{
    models.push_back({{"class", "JXModelScreen"}, {"id", screenId}, {"children", {screenId + 10, screenId + 11}},
                      {"attributes", {{"Name", name}, {"Key", name}}}});
    models.push_back({{"class", "JXModelObjectImage"}, {"id", screenId + 10},
                      {"attributes", {{"Name", name + " background"}, {"Image", 12}, {"Position", {568, 320}}, {"Scale", {4, 4}},
                                      {"Opacity", 1}, {"Stick To Edge", false}}}});
    models.push_back({{"class", "JXModelObjectLabel"}, {"id", screenId + 11},
                      {"attributes", {{"Name", name + " title"}, {"Action", "kCustomVector"}, {"Text", title}, {"Font", "16"},
                                      {"Position", {kEndingTitleAt.x, kEndingTitleAt.y}}, {"Scale", {1, 1}}, {"Opacity", 1}, {"Z Depth", 2},
                                      {"Stick To Edge", false}}}});
}

// The UI node that stands for a screen.
void addUiNode(nlohmann::json& models, int nodeId, int screenId)
{
    models.push_back({{"class", "JXNodeUI"}, {"id", nodeId}, {"children", {screenId}}});
}

// The power-up ahead of the hero, the HUD node's "End" to the win world, and the win world: a game
// screen without sections whose UI is "You Win", with a way back to the menu.
void makeEndOfGameLevel(nlohmann::json& description)
{
    nlohmann::json& models = description["models"];
    models.push_back({{"class", "JXModelAssetPowerup"}, {"id", kEndPowerupAsset},
                      {"attributes", {{"Name", "Goal"}, {"Idle Animation", 323}, {"Collision Shape", 342},
                                      {"Powerup Type", "kPowerupEndGame"}, {"Appearance Chance", 100}}}});
    models.push_back({{"class", "JXModelObjectAssetPowerup"}, {"id", kEndPowerupId},
                      {"attributes", {{"Name", "goal"}, {"Asset", kEndPowerupAsset}, {"Position", {kEndPowerupX, 84}}, {"Scale", {1, 1}},
                                      {"Opacity", 1}, {"Z Depth", 3}}}});
    modelOf(description, kStartSection)["children"].push_back(kEndPowerupId);
    modelOf(description, 241)["links"]["End"] = {{{"model", kWinWorldNode}, {"attribute", "Load"}}};
    models.push_back({{"class", "JXNodeScene"}, {"id", kWinWorldNode}, {"children", {kWinWorldScreen}},
                      {"links", {{"UI", {{{"model", kWinUiNode}, {"attribute", "Load"}}}}}}});
    models.push_back({{"class", "JXModelScreenScene"}, {"id", kWinWorldScreen}, {"attributes", {{"Name", "Win"}, {"Key", "Win"}}}});
    addUiNode(models, kWinUiNode, kYouWinScreen);
    addTitledScreen(models, kYouWinScreen, "You Win", "YOU WIN");
    modelOf(description, kYouWinScreen)["children"].push_back(kYouWinMenuId);
    models.push_back({{"class", "JXModelObjectButton"}, {"id", kYouWinMenuId},
                      {"attributes", {{"Name", "Menu"}, {"Image", 15}, {"Position", {kGameOverMenuAt.x, kGameOverMenuAt.y}},
                                      {"Scale", {1, 1}}, {"Opacity", 1}, {"Z Depth", 3}, {"Stick To Edge", false}}},
                      {"links", {{"Menu", {{{"model", 30}, {"attribute", "Load"}}}}}}});
}

// The world node's "Pause" to the pause screen.
void makePausableLevel(nlohmann::json& description)
{
    nlohmann::json& models = description["models"];
    modelOf(description, 240)["links"]["Pause"] = {{{"model", kPauseUiNode}, {"attribute", "Load"}}};
    addUiNode(models, kPauseUiNode, kPausedScreen);
    addTitledScreen(models, kPausedScreen, "Paused", "PAUSED");
}

// The UI screen over the running game field ("" without one).
std::string fieldUiName()
{
    JXPScreenScene* field = runningField();
    JXPScreenUi* ui = field ? field->getUiLayer() : nullptr;
    return ui && ui->getModel() ? ui->getModel()->getName() : std::string();
}

// The ending screen's picture: the dark background and its white title.
void expectTitledScreen(const Frame& f)
{
    EXPECT_TRUE(near(f.at(2, 2), kSecondBackground)) << f.at(2, 2);
    EXPECT_GT(f.count(kEndingTitleAt, fw::Vec2(150, 16), white), 0);
}

}  // namespace

TEST(LevelEndings, TheEndOfGamePowerupLeavesThroughTheHudNodesEnd)
{
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open(makeEndOfGameLevel));
    LogLines log;
    LevelRun run;
    run.settingsFile = demo.settingsFile();
    std::string stoppedAt = "(not started)";
    fw::WeakRef<JXPScreenScene> level;
    const int status = playLevelRun("level_end", stoppedAt, [&](DemoSession& s) {
        addLevelOpens(s, log, run);
        s.add("press Right", [&s, &level, &run] {
            level = fw::WeakRef<JXPScreenScene>(run.field);
            key(s, GLFW_KEY_RIGHT, GLFW_PRESS);
            return true;
        });
        // The hero reaches the power-up about three seconds later: the win world replaces the
        // level, with its own UI.
        s.add("win world", [&s, &log, &level] {
            JXPScreenScene* field = runningField();
            if (!field || field == level.get() || fieldUiName() != "You Win") {
                return s.framesInStep() > 600 ? (ADD_FAILURE() << "no win world\n" << log.text(), true) : false;
            }
            EXPECT_EQ(JXPScreenNavigator::getInstance()->getGameScreenNode(), field);
            return true;
        });
        s.add("level freed", [&level] {
            EXPECT_EQ(level.get(), nullptr);
            return true;
        });
        s.shoot("you_win", [&log](const Frame& f) {
            expectTitledScreen(f);
            EXPECT_TRUE(near(f.atDesign(face(kGameOverMenuAt)), kBackFace)) << f.atDesign(face(kGameOverMenuAt));
            expectNoErrorLines(log);
        });
        click(s, "Menu", kGameOverMenuAt);
        s.add("menu after the win", [&s] {
            if (currentScreenName() == "Main Menu") return true;
            return s.framesInStep() > 120 ? (ADD_FAILURE() << "no menu after the win", true) : false;
        });
    });
    demo.restoreSearchPaths();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
}

// The application going to the background (the window minimised) pauses the level through the
// world node's "Pause", as a pause button of the level's own screen would under its "Name".
TEST(LevelEndings, ThePauseOpensTheScreenOfTheWorldNodesPort)
{
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open(makePausableLevel));
    LogLines log;
    LevelRun run;
    run.settingsFile = demo.settingsFile();
    std::string stoppedAt = "(not started)";
    fw::Vec2 heroAt;
    const int status = playLevelRun("level_pause", stoppedAt, [&](DemoSession& s) {
        addLevelOpens(s, log, run);
        s.add("minimised and back", [] {
            fw::Application::getInstance()->applicationDidEnterBackground();
            fw::Application::getInstance()->applicationWillEnterForeground();
            return true;
        });
        s.add("paused", [&s, &log, &heroAt] {
            if (fieldUiName() != "Paused") {
                return s.framesInStep() > 60 ? (ADD_FAILURE() << "no pause screen\n" << log.text(), true) : false;
            }
            EXPECT_TRUE(runningField()->isPaused());
            EXPECT_GE(log.findWhole("[JXPAppDelegate] send game to pause"), 0);
            if (JXPObjectAssetCharacter* h = hero()) heroAt = h->getPosition();
            return true;
        });
        // The right arrow reaches no button of the pause screen, and the level stands still.
        s.add("press Right", [&s] {
            key(s, GLFW_KEY_RIGHT, GLFW_PRESS);
            return true;
        });
        s.add("stays paused", [&s, &heroAt] {
            if (s.framesInStep() < 30) return false;
            EXPECT_TRUE(runningField()->isPaused());
            if (JXPObjectAssetCharacter* h = hero()) {
                EXPECT_EQ(h->getPosition(), heroAt);
            }
            return true;
        });
        s.shoot("paused", [&log](const Frame& f) {
            expectTitledScreen(f);
            expectNoErrorLines(log);
        });
    });
    demo.restoreSearchPaths();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
}

}  // namespace demotest
