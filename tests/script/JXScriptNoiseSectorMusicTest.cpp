// The script classes "PerlinNoise", "LevelSector" and "BackgroundMusic" on the player's script
// context: noise values against the engine's own functions, the laid-out state and name of level
// sections on a headless 3D screen's path, and music a script plays, stops and turns down.
#include "script/fixtures/ScriptTestSupport.h"

#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXModelScene.h"
#include "JXNoise.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"
#include "JXScriptLevelSector.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSoundModel.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "platform/fixtures/GLTestSupport.h"
#include "services/fixtures/SoundTestSupport.h"

#include <js/Object.h>

#include <memory>
#include <string>

namespace {

// Evaluates script expressions and compares them with the engine's own results or with exact error
// messages. The fixtures start from ScriptClassTest, which selects the player's script context and
// publishes values as globals. The level section fixture adds a 3D screen and installs itself as
// the screen stack; the music fixture adds a stored sound model with a playable file. Both
// register a pointer to themselves or to a member during SetUp, so TearDown has to withdraw it
// before the fixture is destroyed.
class ScriptClassTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        usePlayerContext = true;
        context();
    }
    void setGlobal(const char* name, JS::HandleValue value)
    {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        ASSERT_TRUE(JS_SetProperty(cx(), context().getGlobalObject(), name, value));
    }
};

using NoiseScriptTest = ScriptClassTest;

TEST_F(NoiseScriptTest, ValuesAreTheEnginesNoise)
{
    // Exact equality works because 0.5, 0.25, 1.5 and 2.75 have exact binary forms; 0.3 has none,
    // so its expected value is computed from 0.3f. The coordinates within a vector differ, which
    // would expose a swapped pair.
    EXPECT_EQ(number("PerlinNoise.noise1(0.5)"), noise1(0.5));
    EXPECT_EQ(number("PerlinNoise.noise2({x: 0.25, y: 1.5})"), noise2(0.25, 1.5));
    EXPECT_EQ(number("PerlinNoise.noise3({x: 0.25, y: 1.5, z: 2.75})"), noise3(0.25, 1.5, 2.75));
    // The octave count is truncated.
    EXPECT_EQ(number("PerlinNoise.noise1D(0.3, 2, 2, 3.9)"), noise1D(0.3f, 2, 2, 3));
    EXPECT_EQ(number("PerlinNoise.noise2D({x: 0.25, y: 1.5}, 2, 2, 2)"), noise2D(0.25, 1.5, 2, 2, 2));
    EXPECT_EQ(number("PerlinNoise.noise3D({x: 0.25, y: 1.5, z: 2.75}, 2, 2, 2)"), noise3D(0.25, 1.5, 2.75, 2, 2, 2));
}

TEST_F(NoiseScriptTest, OneMessagePerFunction)
{
    // Wrong count, wrong type and a getter that throws all end in the function's one message: the
    // 1 thrown by the getter does not come through.
    expectOutcomes({
        {"PerlinNoise.noise1()", "throws: expecting 1 argument - float"},
        {"PerlinNoise.noise1('a')", "throws: expecting 1 argument - float"},
        {"PerlinNoise.noise2(1)", "throws: expecting 1 argument - Vec2"},
        {"PerlinNoise.noise2({get x() { throw 1; }})", "throws: expecting 1 argument - Vec2"},
        {"PerlinNoise.noise3({}, 1)", "throws: expecting 1 argument - Vec3"},
        {"PerlinNoise.noise1D(1, 2, 3)", "throws: expecting 4 argument - float, alpha, beta, n"},
        {"PerlinNoise.noise1D(1, 2, 3, 'n')", "throws: expecting 4 argument - float, alpha, beta, n"},
        {"PerlinNoise.noise2D(1, 2, 3, 4)", "throws: expecting 4 argument - Vec2, alpha, beta, n"},
        {"PerlinNoise.noise3D({get z() { throw 1; }}, 2, 3, 4)", "throws: expecting 4 argument - Vec3, alpha, beta, n"},
    });
}

// A headless 3D screen whose path lays out the sections "A" (id 1) and "B" (id 2), the current
// 3D screen of a stack the test installs.
class LevelSectorScriptTest : public ScriptClassTest, public JXScreenStackAccess {
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        // TearDown runs after a skip as well, with the screen still null.
        if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL";
        // The scene is finished before the screen is created from it. The tests rely on a fixed
        // layout, A as section 1 and B as section 2.
        scene->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
        scene->getAttribute<JXAttributeInt>("Deletion Threshold")->setValue(0);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(false);
        sections.straight(scene, "A");
        sections.straight(scene, "B");
        screen = JXScreenScene3D::create(scene);
        ASSERT_TRUE(screen->init());
        // Only B is added by hand; the check for section 1 shows that A is laid out without such a
        // call.
        screen->getScenePath()->addLevelSectionByName("B", false);
        ASSERT_TRUE(screen->getScenePath()->hasSection(1));
        ASSERT_TRUE(screen->getScenePath()->hasSection(2));
        JXScreenStackAccess::install(this);
        sector("first", 1);
        sector("second", 2);
    }
    void TearDown() override
    {
        // The stack access goes first, so no lookup through it can reach a released screen; the
        // pool is emptied before the base fixture takes its own state down.
        JXScreenStackAccess::install(nullptr);
        if (screen) screen->release();
        fw::AutoreleasePool::getInstance().clear();
        ScriptClassTest::TearDown();
    }
    JXPScreen* getCurrentUiScreen() const override { return nullptr; }
    // Clearing running hides the screen from scripts while the screen itself and its path still
    // exist.
    JXScreenScene3D* getGameScreen3D() const override { return running ? screen : nullptr; }

    // A "LevelSector" object of the section id in the global of that name.
    void sector(const char* name, int id)
    {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedObject object(cx(), LevelSectorScriptClassRecord().newObject(cx()));
        ASSERT_NE(object, nullptr);
        // The object carries the section's id, not a pointer, so it can outlive the section it
        // names.
        JS::SetReservedSlot(object, 0, JS::NumberValue(id));
        JS::RootedValue value(cx(), JS::ObjectValue(*object));
        setGlobal(name, value);
    }

    std::shared_ptr<JXModelScene> scene = JXModelScene::create();
    JXLevelSectionFixture sections;
    JXScreenScene3D* screen = nullptr;
    bool running = true;
};

TEST_F(LevelSectorScriptTest, LaidOutSectionsAndTheirNames)
{
    // isRemoved() answers true for a section on the path and false for one that is not there. The
    // prototype has no id: isRemoved() is false and name() throws.
    expectOutcomes({
        {"[first.isRemoved(), first.name(), second.isRemoved(), second.name()]", "[true,\"A\",true,\"B\"]"},
        {"first.name(1)", "throws: expecting 0 arguments"},
        {"LevelSector.prototype.isRemoved()", "false"},
        {"LevelSector.prototype.name()", "throws: null reference"},
    });
    // Takes A off the path and leaves B, so the same script object of section 1 changes its
    // answers.
    screen->getScenePath()->purgeFirstSector();
    expectOutcomes({
        {"[first.isRemoved(), second.isRemoved()]", "[false,true]"},
        {"first.name()", "throws: null reference"},
    });
    // Section 2 is still on the path, but without a current 3D screen both functions throw,
    // isRemoved() included.
    running = false;
    expectOutcomes({
        {"second.isRemoved()", "throws: no world is running"},
        {"second.name()", "throws: no world is running"},
    });
}

class MusicScriptTest : public ScriptClassTest {
protected:
    void SetUp() override
    {
        ScriptClassTest::SetUp();
        JXSoundMuteSettings::install(&mutes);
        fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
        std::filesystem::create_directories(dir.file("data/sounds"));
        model = JXModelSound::create();
        model->setId(77);
        // The id is set before the path is asked for, and the file lands under the added search
        // path, where the model's relative path leads to it.
        audiotest::writeToneWav(dir.file(model->getPath()), 5.0);
        JXModelController::getInstance()->addModel(model);
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedValue sound(cx(), modelWrapperValue(cx(), soundModelScriptClass(), model));
        setGlobal("sound", sound);
    }
    void TearDown() override
    {
        // Sounds are stopped before the engines are ended; the mute choices are a member of this
        // fixture, so their pointer is withdrawn before it dies.
        JXSound::stopAll(JXSound::kAllKinds, true);
        fw::AudioEngine::end();
        fw::SimpleAudioEngine::end();
        JXSoundMuteSettings::install(nullptr);
        ScriptClassTest::TearDown();
    }

    soundtest::MuteChoices mutes;
    audiotest::TempFolder dir;
    std::shared_ptr<JXModelSound> model;
};

TEST_F(MusicScriptTest, PlayVolumeAndStop)
{
    // Without music: nothing happens, nothing is reported.
    expectOutcomes({
        {"BackgroundMusic.volume()", "undefined"},
        {"BackgroundMusic.setVolume(0.5)", "undefined"},
        {"BackgroundMusic.stop()", "undefined"},
    });
    EXPECT_EQ(outcome("BackgroundMusic.play(sound, true)"), "undefined");
    // A plain pointer to a sound that deletes itself when finished: it must not be used after the
    // second play below.
    JXSound* music = JXSound::getCurrentMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getModel(), model);
    EXPECT_TRUE(music->isLooping());
    EXPECT_TRUE(music->isDeleteWhenFinished());
    // Values are clamped to the range 0 to 1: 1.5 gives 1, -2 gives 0. NaN gives 1, and since it
    // follows 0.25 this is a real change, not a leftover.
    const std::pair<const char*, float> volumes[] = {
        {"1.5", 1.0f}, {"-2", 0.0f}, {"0.25", 0.25f}, {"NaN", 1.0f}, {"1", 1.0f},
    };
    for (const auto& [given, set] : volumes) {
        EXPECT_EQ(outcome(std::string("BackgroundMusic.setVolume(") + given + ")"), "undefined");
        EXPECT_EQ(music->getVolume(), set) << given;
    }
    EXPECT_EQ(outcome("BackgroundMusic.setVolume(0.25), BackgroundMusic.volume()"), "0.25");
    // A second play takes the channel; the first music deletes itself.
    EXPECT_EQ(outcome("BackgroundMusic.play(sound)"), "undefined");
    ASSERT_EQ(JXSound::getLiveSounds().size(), 1u);
    EXPECT_FALSE(JXSound::getCurrentMusic()->isLooping());
    EXPECT_EQ(outcome("BackgroundMusic.stop()"), "undefined");
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
    EXPECT_EQ(JXSound::getCurrentMusic(), nullptr);

    // Muted music does not start and leaves no sound behind.
    mutes.music = true;
    EXPECT_EQ(outcome("BackgroundMusic.play(sound)"), "undefined");
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

TEST_F(MusicScriptTest, Messages)
{
    // An empty object and null fail the class check; SoundModel.prototype passes it but has no
    // model behind it, hence the different message. A number is not accepted for the looped flag.
    expectOutcomes({
        {"BackgroundMusic.play()", "throws: expecting 1 or 2 arguments - sound attribute and looped[optional]"},
        {"BackgroundMusic.play(sound, 1)", "throws: expecting 1 or 2 arguments - sound attribute and looped[optional]"},
        {"BackgroundMusic.play({})", "throws: expecting Sound argument"},
        {"BackgroundMusic.play(null)", "throws: expecting Sound argument"},
        {"BackgroundMusic.play(SoundModel.prototype)", "throws: null reference"},
        {"BackgroundMusic.stop(1)", "throws: expecting zero"},
        {"BackgroundMusic.setVolume()", "throws: expecting 1 argument - volume [0.0, 1.0]"},
        {"BackgroundMusic.setVolume('loud')", "throws: expecting number argument"},
        {"BackgroundMusic.volume(1)", "throws: expecting 0 arguments"},
    });
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
    // The model gone from the store: the object's handle finds nothing.
    JXModelController::getInstance()->removeModel(model);
    model.reset();
    EXPECT_EQ(outcome("BackgroundMusic.play(sound)"), "throws: null ptr reference");
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

}  // namespace
