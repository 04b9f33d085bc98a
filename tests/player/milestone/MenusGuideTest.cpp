// What docs/menus.md tells a game author, given to the demo as it says and played offscreen
// through the player's own start-up, twice, with the saved progress kept between the runs as a
// new process finds it: the settings screen's sound buttons on their keys, the level choice whose
// locked entry opens once World1 is won, and what the next start keeps of both.
#include "../fixtures/DemoLevelSession.h"
#include "fixtures/JXReadmeExamples.h"

#include "JXPLockStateTable.h"
#include "JXSoundMuteSettings.h"

namespace demotest {

namespace {

// The guide's models given to the demo: a model of an id the demo has replaces it.
void addMenusGuide(nlohmann::json& description)
{
    const std::vector<nlohmann::json> examples = readme::guideExamples("menus.md");
    ASSERT_EQ(examples.size(), 1u);
    description = readme::withModelsOf(description, examples.front());
}

// Waits a second on the screen shown, which must stay that one.
DemoSession::Step staysOn(DemoSession& s, const std::string& name)
{
    return [&s, name] {
        EXPECT_EQ(currentScreenName(), name);
        return s.framesInStep() >= 60;
    };
}

}  // namespace

TEST(MenusGuide, SoundChoicesAndTheLevelWonAreKeptAsTheGuideSays)
{
    ExportedDemo demo;
    ASSERT_NO_FATAL_FAILURE(demo.open(addMenusGuide));
    LogLines log;

    std::string stoppedAt = "(not started)";
    int status = playLevelRun("menus_guide_first", stoppedAt, [&](DemoSession& s) {
        s.add("menu after loading", screenShown(s, "Main Menu"));
        tapKey(s, "S", GLFW_KEY_S);
        s.add("settings", screenShown(s, "Settings"));
        tapKey(s, "M", GLFW_KEY_M);
        tapKey(s, "E", GLFW_KEY_E);
        s.add("both muted", [&s] {
            if (s.framesInStep() < 10) return false;
            EXPECT_TRUE(JXSoundMuteSettings::get().isMusicMuted());
            EXPECT_TRUE(JXSoundMuteSettings::get().isEffectsMuted());
            return true;
        });
        tapKey(s, "E", GLFW_KEY_E);
        s.add("effects on again", [&s] {
            if (s.framesInStep() < 10) return false;
            EXPECT_TRUE(JXSoundMuteSettings::get().isMusicMuted());
            EXPECT_FALSE(JXSoundMuteSettings::get().isEffectsMuted());
            return true;
        });
        tapKey(s, "Escape", GLFW_KEY_ESCAPE);
        s.add("back to the menu", screenShown(s, "Main Menu"));
        tapKey(s, "L", GLFW_KEY_L);
        s.add("level choice", screenShown(s, "Levels"));
        // The 3D world is locked: its button does nothing.
        tapKey(s, "2", GLFW_KEY_2);
        s.add("locked", staysOn(s, "Levels"));
        tapKey(s, "1", GLFW_KEY_1);
        s.add("level opens", [&s] { return hero() != nullptr || s.framesInStep() > 240; });
        s.add("run", [&s] {
            key(s, GLFW_KEY_RIGHT, GLFW_PRESS);
            return true;
        });
        s.add("won", [&s, &log] {
            if (currentScreenName() != "You Win") {
                return s.framesInStep() > 1500 ? (ADD_FAILURE() << "no win screen\n" << log.text(), true) : false;
            }
            key(s, GLFW_KEY_RIGHT, GLFW_RELEASE);
            return true;
        });
        tapKey(s, "Enter", GLFW_KEY_ENTER);
        s.add("level choice again", screenShown(s, "Levels"));
        tapKey(s, "2", GLFW_KEY_2);
        s.add("the 3D world opens", [&s] {
            if (!currentWorld()) return s.framesInStep() > 240 ? (ADD_FAILURE() << "the lock stayed shut", true) : false;
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    {
        std::ifstream in(demo.settingsFile());
        const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(saved.find("\"Demo World:1\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("key=\"JXP_muteBackgroundSound\" value=\"true\""), std::string::npos) << saved;
        EXPECT_NE(saved.find("key=\"JXP_muteEffectsSound\" value=\"false\""), std::string::npos) << saved;
    }

    // The second run, as a new process: only the saved progress knows the lock and the choices.
    JXPLockStateTable::clear();
    JXSoundMuteSettings::get().setMusicMuted(false);
    stoppedAt = "(not started)";
    status = playLevelRun("menus_guide_second", stoppedAt, [&](DemoSession& s) {
        s.add("menu after loading", screenShown(s, "Main Menu"));
        s.add("music still muted", [] {
            EXPECT_TRUE(JXSoundMuteSettings::get().isMusicMuted());
            return true;
        });
        tapKey(s, "L", GLFW_KEY_L);
        s.add("level choice", screenShown(s, "Levels"));
        tapKey(s, "2", GLFW_KEY_2);
        s.add("the 3D world opens at once", [&s] {
            if (!currentWorld()) return s.framesInStep() > 240 ? (ADD_FAILURE() << "the lock was not kept", true) : false;
            return true;
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stoppedAt, "(finished)") << log.text();
    demo.restoreSearchPaths();
}

}  // namespace demotest
