// The sound component against the live-sound list (SDL's dummy audio driver): the start request,
// the stop countdown and its cancelling, pause and resume of a looped sound, one-shots that nobody
// keeps, and signals that must do nothing.
#include "services/fixtures/SoundTestSupport.h"

#include "JXAttributeBool.h"
#include "JXAttributeSound.h"
#include "JXComponentSound.h"
#include "JXModelComponentSound.h"

namespace soundtest {
namespace {

class ComponentSoundTest : public SoundTest {
protected:
    void TearDown() override
    {
        if (component) component->release();
        SoundTest::TearDown();
    }
    JXComponentSound* make(bool looped, bool overlapping, bool withSound = true)
    {
        model = JXModelComponentSound::create();
        if (withSound) model->getAttribute<JXAttributeSound>("Sound")->setValue(tone(1, kLong));
        model->getAttribute<JXAttributeBool>("Looped")->setValue(looped);
        model->getAttribute<JXAttributeBool>("Overlapping")->setValue(overlapping);
        component = new JXComponentSound();
        component->initWithModel(model);
        component->attachToCompound(nullptr);
        return component;
    }
    void enable(bool value) { component->onBoolSignal(nullptr, model->getAttribute("Enable"), value); }
    void updates(int count)
    {
        for (int i = 0; i < count; ++i) component->update(1.0f / 60.0f);
    }
    int state() const { return component->getSoundInstance()->getState(); }
    int engineId() const { return component->getSoundInstance()->getEngineId(); }

    std::shared_ptr<JXModelComponentSound> model;
    JXComponentSound* component = nullptr;
};

TEST_F(ComponentSoundTest, LoopedSoundPausesAfterThreeUpdatesUnlessATrueCancelsTheStop)
{
    make(true, false);
    enable(true);
    ASSERT_NE(component->getSoundInstance(), nullptr);
    EXPECT_EQ(state(), JXSound::kStateStopped);  // the start waits for the update
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    EXPECT_TRUE(component->isPlaying());
    EXPECT_TRUE(component->getSoundInstance()->isLooping());
    EXPECT_EQ(component->getSoundInstance()->getKind(), 1);
    const int first = engineId();

    // True, false, true within two updates: nothing is paused; the sound starts anew.
    enable(false);
    updates(2);
    enable(true);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    EXPECT_NE(engineId(), first);
    updates(5);
    EXPECT_EQ(state(), JXSound::kStatePlaying);

    // An uncancelled false pauses at the third update; the next true resumes the same playback.
    enable(false);
    updates(2);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePaused);
    EXPECT_TRUE(component->isPlaying());  // kept until the sound is destroyed
    const int paused = engineId();
    enable(true);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    EXPECT_EQ(engineId(), paused);
    EXPECT_EQ(JXSound::getLiveSounds().size(), 1u);
}

TEST_F(ComponentSoundTest, ManagedSoundStopsAtTheThirdUpdateAndPlaysAgainFromTheStart)
{
    make(false, false);
    enable(true);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    EXPECT_FALSE(component->getSoundInstance()->isLooping());
    enable(false);
    updates(2);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStateStopped);
    EXPECT_TRUE(component->isPlaying());
    ASSERT_EQ(JXSound::getLiveSounds().size(), 1u);  // owned, not self-deleting

    enable(true);
    updates(1);
    EXPECT_EQ(state(), JXSound::kStatePlaying);

    // Destroying the component destroys its sound.
    component->release();
    component = nullptr;
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

TEST_F(ComponentSoundTest, OneShotsOverlapAndAreNotKept)
{
    make(false, true);
    for (int i = 0; i < 3; ++i) enable(true);
    updates(3);
    const auto live = JXSound::getLiveSounds();
    ASSERT_EQ(live.size(), 3u);
    for (const JXSound* sound : live) {
        EXPECT_TRUE(sound->isDeleteWhenFinished());
        EXPECT_EQ(sound->getKind(), 1);
        EXPECT_EQ(sound->getState(), JXSound::kStatePlaying);
    }
    EXPECT_FALSE(component->isPlaying());
    EXPECT_EQ(component->getSoundInstance(), nullptr);
    enable(false);  // cannot reach a one-shot
    updates(4);
    EXPECT_EQ(JXSound::getLiveSounds().size(), 3u);
}

// A muted one-shot never starts, so it would never report its end and delete itself: it leaves
// nothing behind, however often it fires.
TEST_F(ComponentSoundTest, MutedOneShotsLeaveNothingBehind)
{
    make(false, true);
    mutes.effects = true;
    for (int i = 0; i < 3; ++i) enable(true);
    updates(2);
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

TEST_F(ComponentSoundTest, SignalsThatMustDoNothing)
{
    make(true, false);
    static_cast<JXComponent*>(component)->start();  // as the compound starts every component
    enable(false);  // no instance yet
    component->onBoolSignal(nullptr, model->getAttribute("Looped"), true);  // not "Enable"
    component->onBoolSignal(nullptr, nullptr, true);
    updates(4);
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
    EXPECT_FALSE(component->isPlaying());

    component->release();
    make(true, false, false);  // no sound model
    enable(true);
    updates(2);
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

// The sound is destroyed by someone else (a stop of every sound): the component forgets it and
// the next true makes a new one.
TEST_F(ComponentSoundTest, ASoundDestroyedElsewhereIsReplacedAtTheNextStart)
{
    make(false, false);
    enable(true);
    updates(1);
    JXSound::stopAll(JXSound::kAllKinds, true);
    EXPECT_EQ(component->getSoundInstance(), nullptr);
    EXPECT_FALSE(component->isPlaying());
    updates(2);
    enable(true);
    updates(1);
    ASSERT_NE(component->getSoundInstance(), nullptr);
    EXPECT_EQ(state(), JXSound::kStatePlaying);
}

}  // namespace
}  // namespace soundtest
