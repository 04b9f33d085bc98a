/*
 * Drives JXSoundController through a fake screen and checks the stored mute choices, the looks of
 * the buttons and what is really playing against each other. setupButtons brings the buttons in
 * line with the choices; a press then goes through the button's callback into the controller,
 * which changes the choices, refreshes the looks and stops or restarts sounds. The screen counts
 * its music calls, so a test can tell music restarted through the screen from music the controller
 * brought back itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXModelController.h"
#include "JXModelScreen.h"
#include "JXMuteButton.h"
#include "JXSoundController.h"
#include "JXSoundScreen.h"
#include "services/fixtures/SoundTestSupport.h"

namespace soundtest {
namespace {

using fw::AudioEngine;
using EngineState = fw::AudioEngine::AudioState;

// None marks a button that was never given a look, which tells an ignored button from one set to
// Normal.
enum class Look { None, Selected, Normal };

struct RecordingButton final : JXMuteButton {
    void selected() override { look = Look::Selected; }
    void unselected() override { look = Look::Normal; }
    void setPressedCallback(PressedCallback callback) override { pressed = std::move(callback); }
    void press() { pressed(this); }

    Look look = Look::None;
    PressedCallback pressed;
};

// A screen whose music is a looping delete-when-finished sound of its own model, as screens play it.
struct RecordingScreen final : JXSoundScreen {
    // An action without buttons gives an empty result. The pointers lead into the vectors of the
    // map, so those vectors must not grow while the controller may still use them.
    std::vector<JXMuteButton*> getMuteButtonsWithAction(const std::string& action) override
    {
        std::vector<JXMuteButton*> result;
        for (auto& button : buttons[action]) result.push_back(&button);
        return result;
    }
    void playMusic() override
    {
        // Counted before the check for music, so a test without screen music still sees that the
        // screen was asked.
        ++playMusicCalls;
        if (!music) return;
        auto* sound = new JXSound(music, 0);
        // No pointer to the sound is kept, so it has to delete itself once it ends. The arguments
        // of play are looping first, then whether it plays as music.
        sound->setDeleteWhenFinished(true);
        sound->play(true, true);
    }
    void stopMusic() override
    {
        ++stopMusicCalls;
        fw::SimpleAudioEngine::getInstance()->stopBackgroundMusic(false);
    }

    // Two mute-all buttons show that a look reaches each button of an action; kOther is an action
    // the controller must leave alone.
    std::map<std::string, std::vector<RecordingButton>> buttons{
        {"kMuteAllSound", std::vector<RecordingButton>(2)},
        {"kMuteSoundEffects", std::vector<RecordingButton>(1)},
        {"kMuteBackgroundMusic", std::vector<RecordingButton>(1)},
        {"kOther", std::vector<RecordingButton>(1)},
    };
    std::shared_ptr<JXModelSound> music;
    int playMusicCalls = 0;
    int stopMusicCalls = 0;
};

class JXSoundControllerTest : public SoundTest {
protected:
    void TearDown() override
    {
        // The model controller is shared between tests, so a screen model left in it could be
        // found as a music source by a later one.
        for (const auto& model : storeModels) JXModelController::getInstance()->removeModel(model);
        SoundTest::TearDown();
    }
    RecordingButton& button(const std::string& action, std::size_t index = 0) { return screen.buttons[action][index]; }
    void expectLooks(Look all, Look effects, Look music)
    {
        for (const auto& b : screen.buttons["kMuteAllSound"]) EXPECT_EQ(b.look, all);
        EXPECT_EQ(button("kMuteSoundEffects").look, effects);
        EXPECT_EQ(button("kMuteBackgroundMusic").look, music);
        EXPECT_EQ(button("kOther").look, Look::None);
    }
    // Adds a screen model, with null for no music, and remembers it for TearDown. The order of the
    // calls matters to a test that expects the first model with music to win.
    std::shared_ptr<JXModelScreen> storeScreen(const std::shared_ptr<JXModelSound>& music, bool loop)
    {
        auto model = JXModelScreen::create();
        model->setId(JXModelController::getInstance()->takeNextId());
        model->setMusic(music);
        model->getAttribute<JXAttributeBool>("Loop Music")->setValue(loop);
        JXModelController::getInstance()->addModel(model);
        storeModels.push_back(model);
        return model;
    }

    RecordingScreen screen;
    // Declared after screen, whose address it takes, so it is also destroyed before it.
    JXSoundController controller{&screen};
    std::vector<std::shared_ptr<JXModel>> storeModels;
};

TEST_F(JXSoundControllerTest, ButtonsTakeTheirLooksFromTheMuteChoices)
{
    struct Case {
        bool effects, music;
        Look all, effectsLook, musicLook;
    };
    const Case cases[] = {
        {false, false, Look::Normal, Look::Normal, Look::Normal},
        {true, false, Look::Normal, Look::Selected, Look::Normal},
        {false, true, Look::Normal, Look::Normal, Look::Selected},
        {true, true, Look::Selected, Look::Selected, Look::Selected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effects " << c.effects << ", music " << c.music);
        // The choices are set without a press, so setupButtons has to read them itself. The same
        // buttons serve all rows, so each call must also replace the looks of the row before.
        mutes.effects = c.effects;
        mutes.music = c.music;
        controller.setupButtons();
        expectLooks(c.all, c.effectsLook, c.musicLook);
    }
}

TEST_F(JXSoundControllerTest, MuteAllMutesWhatIsLeftAndThenUnmutesBoth)
{
    mutes.music = true;
    controller.setupButtons();
    // With only music muted, mute-all still counts as off: the press adds the effects instead of
    // flipping both choices. It uses the second button, yet the first must change its look too.
    button("kMuteAllSound", 1).press();
    EXPECT_TRUE(mutes.effects);
    EXPECT_TRUE(mutes.music);
    expectLooks(Look::Selected, Look::Selected, Look::Selected);

    button("kMuteAllSound").press();
    EXPECT_FALSE(mutes.effects);
    EXPECT_FALSE(mutes.music);
    expectLooks(Look::Normal, Look::Normal, Look::Normal);

    button("kMuteSoundEffects").press();
    expectLooks(Look::Normal, Look::Selected, Look::Normal);
    button("kMuteBackgroundMusic").press();
    expectLooks(Look::Selected, Look::Selected, Look::Selected);
    // Mute-all is selected only while both choices are on, so releasing the effects clears its
    // look although music stays muted.
    button("kMuteSoundEffects").press();
    expectLooks(Look::Normal, Look::Normal, Look::Selected);
    EXPECT_FALSE(mutes.effects);
    EXPECT_TRUE(mutes.music);
}

// The audio engine's stop-all reports no ends, so the controller stops the sounds themselves:
// a forgotten effect is deleted (its callback runs) instead of living on.
TEST_F(JXSoundControllerTest, MutingEffectsStopsAndDeletesForgottenEffects)
{
    controller.setupButtons();
    auto model = tone(1, kLong);
    int finished = 0;
    auto* forgotten = new JXSound(model, 1);
    forgotten->setDeleteWhenFinished(true);
    forgotten->setFinishCallback([&] { ++finished; });
    forgotten->play(true, false);
    auto* kept = new JXSound(model, 0);
    kept->play(false, false);
    // Read before the press, because the sound need not hold its engine id once it is stopped.
    const int keptEngineId = kept->getEngineId();
    // Started in the engine with no JXSound around it, so stopping the known sounds one by one
    // would not reach it.
    const int loose = AudioEngine::play2d(model->getPath());
    auto* music = new JXSound(model, 0);
    music->play(true, true);

    button("kMuteSoundEffects").press();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(isLive(forgotten));
    EXPECT_EQ(kept->getState(), JXSound::kStateStopped);
    EXPECT_EQ(AudioEngine::getState(keptEngineId), EngineState::ERROR);
    EXPECT_EQ(AudioEngine::getState(loose), EngineState::ERROR);
    EXPECT_TRUE(musicChannelPlaying());

    // Playing while muted leaves the sound stopped; it starts only with the play call that follows
    // the second press.
    kept->play(false, false);
    EXPECT_EQ(kept->getState(), JXSound::kStateStopped);
    button("kMuteSoundEffects").press();
    kept->play(false, false);
    EXPECT_EQ(kept->getState(), JXSound::kStatePlaying);
}

TEST_F(JXSoundControllerTest, UnmutingPlaysTheMutedMusicAgain)
{
    controller.setupButtons();
    auto* music = new JXSound(tone(1, kLong), 0);
    music->setDeleteWhenFinished(true);
    music->play(false, true);
    // Taken while the sound is alive, since it deletes itself when it ends. Later its pointer is
    // only compared, not followed.
    const auto model = music->getModel();

    button("kMuteBackgroundMusic").press();
    EXPECT_EQ(screen.stopMusicCalls, 1);
    EXPECT_FALSE(musicChannelPlaying());
    // This attempt while muted asks for looping. The restarted music is expected not to loop, so
    // the attempt must not replace what was remembered at the mute.
    JXSound(model, 0).play(true, true);
    EXPECT_FALSE(musicChannelPlaying());

    button("kMuteBackgroundMusic").press();
    ASSERT_NE(JXSound::getCurrentMusic(), nullptr);
    EXPECT_NE(JXSound::getCurrentMusic(), music);
    EXPECT_EQ(JXSound::getCurrentMusic()->getModel(), model);
    EXPECT_FALSE(JXSound::getCurrentMusic()->isLooping());
    EXPECT_TRUE(JXSound::getCurrentMusic()->isDeleteWhenFinished());
    EXPECT_TRUE(musicChannelPlaying());
    EXPECT_EQ(screen.playMusicCalls, 0);
    EXPECT_EQ(JXSound::getLiveSounds().size(), 1u);  // the old music sound went with the channel
}

TEST_F(JXSoundControllerTest, UnmutingWithoutMutedMusicRestartsTheScreensMusic)
{
    screen.music = tone(1, kLong);
    controller.setupButtons();
    // No music was playing when the choice was set, so there is nothing to bring back and the
    // controller turns to the screen's playMusic.
    mutes.music = true;
    controller.unmuteMusic();
    EXPECT_EQ(screen.playMusicCalls, 1);
    ASSERT_NE(JXSound::getCurrentMusic(), nullptr);
    EXPECT_EQ(JXSound::getCurrentMusic()->getModel(), screen.music);
    EXPECT_TRUE(musicChannelPlaying());
}

TEST_F(JXSoundControllerTest, WithoutScreenMusicTheFirstScreenModelWithMusicPlays)
{
    // The first model has no music and is passed over, the second must win, and the third would be
    // a wrong, later pick. Only the second has looping off, so isLooping also shows whose setting
    // was used.
    storeScreen(nullptr, true);
    auto music = tone(1, kLong);
    storeScreen(music, false);
    storeScreen(tone(2, kLong), true);
    controller.setupButtons();
    mutes.music = true;
    controller.unmuteMusic();
    // The screen is asked first, but has no music and starts nothing; only then do the stored
    // models count.
    EXPECT_EQ(screen.playMusicCalls, 1);
    ASSERT_NE(JXSound::getCurrentMusic(), nullptr);
    EXPECT_EQ(JXSound::getCurrentMusic()->getModel(), music);
    EXPECT_FALSE(JXSound::getCurrentMusic()->isLooping());
    EXPECT_TRUE(musicChannelPlaying());
}

}  // namespace
}  // namespace soundtest
