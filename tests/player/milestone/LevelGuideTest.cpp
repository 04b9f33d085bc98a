// What docs/2d-level.md tells a game author, tried on a level of the test's own: the demo's
// "World1" with the hero's own jump limited to the ground ("Jump Counter" 1, "Jump From Ground"),
// a HUD observer that opens a win screen at a distance, and a HUD button that restarts the level.
// Played offscreen through the player's own start-up, twice, with the saved progress kept between
// the runs as a new process finds it.
#include "../fixtures/DemoLevelSession.h"

#include "JXPCheckpointTable.h"

namespace demotest {

namespace {

// The HUD's additions: the observer, its win screen, and the restart button (left of "Menu").
constexpr int kGoalId = 400;
constexpr int kRestartId = 401;
constexpr int kWinScreenId = 410;
const fw::Vec2 kRestartAt(400, 590);
// The run's distance that opens the win screen: past the checkpoint, short of the spike.
constexpr float kGoalDistance = 3000.0f;

void makeGuideLevel(nlohmann::json& description)
{
    for (nlohmann::json& model : description["models"]) {
        if (model["id"] == 351) {
            model["attributes"]["Jump Counter"] = 1;
            model["attributes"]["Jump From Ground"] = true;
        } else if (model["id"] == 250) {
            model["children"].push_back(kGoalId);
            model["children"].push_back(kRestartId);
        }
    }
    nlohmann::json& models = description["models"];
    models.push_back({{"class", "JXModelObjectEventObserver"},
                      {"id", kGoalId},
                      {"attributes", {{"Name", "goal"}, {"Event Type", "kScoreSessionDistance"}, {"Limit Number", kGoalDistance}}},
                      {"links", {{"goal", {{{"model", kWinScreenId}, {"attribute", "Load"}}}}}}});
    models.push_back({{"class", "JXModelObjectButton"},
                      {"id", kRestartId},
                      {"attributes",
                       {{"Name", "Restart"}, {"Action", "kRestartButton"}, {"Image", 14}, {"Position", {kRestartAt.x, kRestartAt.y}},
                        {"Stick To Edge", false}}}});
    models.push_back({{"class", "JXModelScreen"}, {"id", kWinScreenId}, {"attributes", {{"Name", "You Win"}, {"Key", "You Win"}}}});
}

// Runs the player on the export with the steps the caller adds; the session closes it after them.
int playRun(const std::string& prefix, std::string& stoppedAt, const std::function<void(DemoSession&)>& addSteps)
{
    prepareRun();
    JXPAppDelegate application;
    JXPPlayerRunOptions options;
    options.passwordSlot = encodePasswordSlot(kPassword);
    options.makeFrameDriver = [&](fw::GLView* view) -> std::unique_ptr<fw::FrameDriver> {
        auto driver = std::make_unique<DemoSession>(view, prefix, stoppedAt);
        addSteps(*driver);
        driver->add("close", [s = driver.get()] {
            key(*s, GLFW_KEY_RIGHT, GLFW_RELEASE);
            s->requestClose();
            return true;
        });
        return driver;
    };
    const int status = runPlayer(options);
    JXPScreenNavigator::getInstance()->setStartSceneId(0);
    return status;
}

// The hero's vertical speed in metres per second.
float climb(JXPObjectAssetCharacter* h) { return h->getBody()->GetLinearVelocity().y; }

}  // namespace

TEST(LevelGuide, UnitsJumpsEndingAndCheckpointsAsTheGuideSays)
{
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open(makeGuideLevel));
    LogLines log;

    // The first run: jumps, the fall, the run past the checkpoint to the win screen.
    LevelRun run;
    run.settingsFile = demo.settingsFile();
    std::string stoppedAt = "(not started)";
    int secondJumpAt = 0;
    float fallSpeed = 0.0f;
    int status = playRun("level_guide_first", stoppedAt, [&](DemoSession& s) {
        addLevelOpens(s, log, run);
        // The move component's jump sets 10 m/s upwards for its 0.2 s; the hero's own "Jump
        // Counter" and "Jump From Ground" do not limit it: pressed again while falling, it climbs.
        tapKey(s, "Space", GLFW_KEY_SPACE);
        s.add("falling", [&s] {
            JXPObjectAssetCharacter* h = hero();
            if (!h) return true;
            if (climb(h) >= 0.0f) return s.framesInStep() > 60 ? (ADD_FAILURE() << "no fall after the jump", true) : false;
            EXPECT_FALSE(grounded(h));
            return true;
        });
        s.add("jump in the air", [&s, &secondJumpAt] {
            secondJumpAt = s.frames();
            key(s, GLFW_KEY_SPACE, GLFW_PRESS);
            return true;
        });
        s.add("climbs again", [&s, &secondJumpAt] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || s.frames() - secondJumpAt < 2) return false;
            EXPECT_NEAR(climb(h), 10.0f, 1e-4f) << "10 m/s: 200 points a second";
            EXPECT_FALSE(grounded(h));
            key(s, GLFW_KEY_SPACE, GLFW_RELEASE);
            return true;
        });
        // Gravity [0, -30] is in metres per second per second: 0.5 m/s less every 1/60 s, 600
        // points a second per second.
        s.add("free fall", [&s, &secondJumpAt, &fallSpeed] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || s.frames() - secondJumpAt < 20) return false;
            fallSpeed = climb(h);
            return true;
        });
        s.add("gravity", [&fallSpeed] {
            JXPObjectAssetCharacter* h = hero();
            if (!h) return true;
            EXPECT_NEAR(climb(h) - fallSpeed, -0.5f, 1e-3f);
            return true;
        });
        s.add("lands", [&s] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || !grounded(h)) return s.framesInStep() > 180 ? (ADD_FAILURE() << "no landing", true) : false;
            return true;
        });
        // "Linear Velocity" 8 runs the hero at 160 points a second.
        s.add("run", [&s] {
            key(s, GLFW_KEY_RIGHT, GLFW_PRESS);
            return true;
        });
        s.add("run speed", [&s] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || s.framesInStep() < 10) return false;
            EXPECT_NEAR(h->getBody()->GetLinearVelocity().x * 20.0f, 160.0f, 1e-3f);
            return true;
        });
        addLevelCheckpoint(s, log, run);
        s.add("win screen", [&s, &log] {
            if (currentScreenName() != "You Win") {
                return s.framesInStep() > 600 ? (ADD_FAILURE() << "no win screen\n" << log.text(), true) : false;
            }
            EXPECT_GE(JXPScoreTable::getRecord("").distance.value, kGoalDistance);
            EXPECT_GE(log.findWhole("[JXPObjectEventObserver] an event observer got session distance limit"), 0);
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();

    // The second run, as a new process: only the saved progress knows the checkpoint. The level
    // starts there; the HUD's restart button starts it afresh and forgets the checkpoint.
    JXPCheckpointTable::clear();
    LevelRun again;
    again.settingsFile = demo.settingsFile();
    stoppedAt = "(not started)";
    status = playRun("level_guide_second", stoppedAt, [&](DemoSession& s) {
        s.add("menu after loading", screenShown(s, "Main Menu"));
        click(s, "2D", k2DAt);
        s.add("resumes at the checkpoint", [&s] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || !grounded(h)) return s.framesInStep() > 240 ? (ADD_FAILURE() << "no hero", true) : false;
            EXPECT_NEAR(h->getPositionX(), kCheckpointAt.x, 0.01f);
            return true;
        });
        click(s, "Restart", kRestartAt);
        s.add("starts afresh", [&s, &again] {
            JXPObjectAssetCharacter* h = hero();
            if (!h || !grounded(h) || std::abs(h->getPositionX() - kHeroStart.x) > 0.01f) {
                return s.framesInStep() > 240 ? (ADD_FAILURE() << "the restart did not go back to the start", true) : false;
            }
            const SavedProgress saved = readSavedProgress(again.settingsFile, "World1");
            EXPECT_EQ(saved.x, 0.0f) << "the checkpoint is cleared";
            EXPECT_EQ(saved.section, -1);
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    demo.restoreSearchPaths();
}

}  // namespace demotest
