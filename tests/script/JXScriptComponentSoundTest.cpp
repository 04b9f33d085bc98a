// The script class "ComponentSound" on the player's script context (SDL's dummy audio driver):
// the volume of the sound a component keeps, the messages of a component that keeps none, and
// the warning of a one-shot component, which is logged with the place of the call while the
// function carries on.
#include "script/fixtures/ScriptTestSupport.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeSound.h"
#include "JXComponentSound.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentSound.h"
#include "services/fixtures/SoundTestSupport.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kWarning = "Sound nodes can only be adjusted in runtime if they are looped or non-overlapping.";

class ComponentSoundScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        usePlayerContext = true;
        context();
        JXSoundMuteSettings::install(&mutes);
        fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
        std::filesystem::create_directories(dir.file("data/sounds"));
        sound = JXModelSound::create();
        sound->setId(31);
        audiotest::writeToneWav(dir.file(sound->getPath()), 5.0);
    }
    void TearDown() override
    {
        if (component) component->release();
        JXSound::stopAll(JXSound::kAllKinds, true);
        EXPECT_TRUE(JXSound::getLiveSounds().empty());
        fw::AudioEngine::end();
        fw::SimpleAudioEngine::end();
        JXSoundMuteSettings::install(nullptr);
        ScriptTest::TearDown();
    }

    // A component named "Chime" on the tone, its object in the global "chime".
    void make(bool looped, bool overlapping)
    {
        model = JXModelComponentSound::create();
        model->setName("Chime");
        model->getAttribute<JXAttributeSound>("Sound")->setValue(sound);
        setFlags(looped, overlapping);
        component = new JXComponentSound();
        component->initWithModel(model);
        component->attachToCompound(nullptr);
        withGlobal("chime", component->getJsObject());
    }
    void setFlags(bool looped, bool overlapping)
    {
        model->getAttribute<JXAttributeBool>("Looped")->setValue(looped);
        model->getAttribute<JXAttributeBool>("Overlapping")->setValue(overlapping);
    }
    // Enable on, then the update that starts the sound.
    void start()
    {
        component->onBoolSignal(nullptr, model->getAttribute("Enable"), true);
        component->update(1.0f / 60.0f);
    }

    soundtest::MuteChoices mutes;
    audiotest::TempFolder dir;
    std::shared_ptr<JXModelSound> sound;
    std::shared_ptr<JXModelComponentSound> model;
    JXComponentSound* component = nullptr;
};

}  // namespace

// A looped component: the volume of its sound; the messages in the order
// count, kind, engine object; nothing logged.
TEST_F(ComponentSoundScriptTest, VolumeOfTheKeptSound)
{
    make(true, false);
    expectOutcomes({
        {"chime.isPlaying()", "false"},
        {"chime.volume()", "throws: Sound Node has no actively playing Sound"},
        {"chime.setVolume(0.5)", "throws: Sound Node has no actively playing Sound"},
        {"chime.name()", "\"Chime\""},
    });
    start();
    ASSERT_NE(component->getSoundInstance(), nullptr);
    expectOutcomes({
        {"chime.isPlaying()", "true"},
        {"chime.setVolume(0.25)", "undefined"},
        {"chime.volume()", "0.25"},
        {"chime.isPlaying(1)", "throws: expecting 0 arguments"},
        {"chime.volume(1)", "throws: expecting 0 arguments"},
        {"chime.setVolume()", "throws: expecting 1 argument - volume"},
        {"chime.setVolume(1, 2)", "throws: expecting 1 argument - volume"},
        {"chime.setVolume('1')", "throws: expecting number argument"},
        {"ComponentSound.prototype.volume()", "throws: null reference"},
        {"ComponentSound.prototype.setVolume.call({}, 1)", "throws: null reference"},
    });
    EXPECT_EQ(component->getSoundInstance()->getVolume(), 0.25f);
    EXPECT_EQ(count(hookLines, kWarning), 0);

    component->release();
    component = nullptr;
    expectOutcomes({
        {"chime.isPlaying()", "throws: null reference"},
        {"chime.setVolume(1)", "throws: null reference"},
        {"chime.setVolume('x')", "throws: expecting number argument"},
        {"chime.name()", "throws: null reference"},
    });
}

// Overlapping and not looped: each function warns after its checks, with the place of the call,
// then goes on. A component that plays one-shots keeps no sound, so the volume fails after the
// warning; one whose model turned one-shot while its sound plays still has it set.
TEST_F(ComponentSoundScriptTest, OneShotComponentsWarnAndGoOn)
{
    auto asset = JXModelAssetCharacter::create();
    asset->setId(500);
    asset->setName("Bell");
    auto script = JXModelComponentScript::create();
    script->setId(501);
    script->setName("Ringer");
    asset->addChild(script);
    JXModelController::getInstance()->addModel(asset);
    JXModelController::getInstance()->addModel(script);
    const std::string placed = std::string("JS Error [asset: Bell, component: Ringer, line: 2] - ") + kWarning;

    make(false, true);
    start();
    EXPECT_EQ(component->getSoundInstance(), nullptr);
    hookLines.clear();
    EXPECT_FALSE(runNamed("var a = 0;\nchime.setVolume(0.5);", "501"));
    EXPECT_EQ(hookLines, (std::vector<std::string>{placed, "JS Error [asset: Bell, component: Ringer, line: 2] - "
                                                           "Sound Node has no actively playing Sound"}));
    // The argument checks come first and give no warning.
    expectOutcomes({{"chime.setVolume('x')", "throws: expecting number argument"}});
    EXPECT_EQ(count(hookLines, kWarning), 1);

    component->release();
    make(true, false);
    start();
    setFlags(false, true);
    hookLines.clear();
    EXPECT_TRUE(runNamed("var a = 0;\nchime.setVolume(0.5);\nlog('' + chime.isPlaying() + chime.volume());", "501"));
    ASSERT_NE(component->getSoundInstance(), nullptr);
    EXPECT_EQ(component->getSoundInstance()->getVolume(), 0.5f);
    EXPECT_EQ(count(hookLines, kWarning), 3);
    EXPECT_TRUE(has(hookLines, placed));
    EXPECT_EQ(count(logLines, "true0.5"), 1);
}

// "isPlaying" tells that the sound has started, not that it is heard: a false on "Enable" pauses
// a looped sound and stops another, and the component still answers true.
TEST_F(ComponentSoundScriptTest, IsPlayingStaysTrueAfterAStop)
{
    for (const bool looped : {true, false}) {
        SCOPED_TRACE(looped ? "looped" : "not looped");
        make(looped, false);
        start();
        component->onBoolSignal(nullptr, model->getAttribute("Enable"), false);
        for (int frame = 0; frame < 5; ++frame) {
            component->update(1.0f / 60.0f);
        }
        ASSERT_NE(component->getSoundInstance(), nullptr);
        expectOutcomes({{"chime.isPlaying()", "true"}});
        component->release();
        component = nullptr;
    }
}
