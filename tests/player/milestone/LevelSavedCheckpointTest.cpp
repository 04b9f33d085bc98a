// The demo's "World1" started from what a saved-settings file says of its checkpoint, played
// offscreen through the player's own start-up. The file is outside input: a checkpoint that lies
// where no body moves, or whose hero lies far ahead of its section (a hand-edited or damaged file),
// had the level's start fill its horizon one section a frame for minutes or hours, and the window
// never changed.
#include "../fixtures/DemoLevelSession.h"

#include "JXPCheckpointTable.h"

namespace demotest {

namespace {

// How far on the playable far checkpoint lies, in scene points.
constexpr float kFarCheckpoint = 1000000.0f;

}  // namespace

TEST(LevelSavedCheckpoint, OnlyACheckpointTheLevelCanBePlayedFromIsWhereItResumes)
{
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open());
    struct Case {
        const char* name;
        const char* checkpoints;  // "PJX_Checkpoints": world, position, camera, distance, section
        bool resumes;
    };
    const Case cases[] = {
        {"x 1e38", "World1:1e+38 96 -1e+38 0 2272 212", false},
        {"the hero 1e8 ahead of its section", "World1:100002672 96 -2272 0 2272 212", false},
        {"a million points on", "World1:1002672 96 -1002272 0 1002272 212", true},
    };
    LogLines log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file as a new process finds it.
        prepareRun();
        JXPCheckpointTable::clear();
        fw::UserDefault* store = fw::UserDefault::getInstance();
        store->setStringForKey("PJX_Checkpoints", c.checkpoints);
        ASSERT_TRUE(store->flush());
        const int linesBefore = log.count("[JXPScreenScene] the saved checkpoint");
        std::string stoppedAt = "(not started)";
        const int status = playLevelRun("level_saved_checkpoint", stoppedAt, [&](DemoSession& s) {
            s.add("menu after loading", screenShown(s, "Main Menu"));
            click(s, "2D", k2DAt);
            s.add("the hero lands", [&s, &log, &c, linesBefore] {
                JXPObjectAssetCharacter* h = hero();
                if (!h || !grounded(h)) return s.framesInStep() > 240 ? (ADD_FAILURE() << "no hero", true) : false;
                // Where it resumes, the hero lands on the "Checkpoint" section's ground and the view
                // is where it was saved.
                const float x = c.resumes ? kFarCheckpoint + kCheckpointAt.x : kHeroStart.x;
                EXPECT_NEAR(h->getPositionX(), x, 0.01f);
                EXPECT_NEAR(h->getPositionY(), kGroundTop + kHeroHalf, 1.0f);
                JXPScreenScene* field = runningField();
                EXPECT_TRUE(field && field->getGameLayer()->getPosition() == fw::Vec2(kHeroStart.x - x, 0.0f));
                EXPECT_EQ(log.count("[JXPScreenScene] the saved checkpoint") - linesBefore, c.resumes ? 0 : 1)
                    << log.text();
                return true;
            });
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    }
    demo.restoreSearchPaths();
}

}  // namespace demotest
