/*
 * Follows JXSound through its life: playing, pausing, replacing, stopping and deletion. A sound
 * plays either as an effect with its own engine id or as music on one shared channel, where its id
 * is -1 and getCurrentMusic names the holder. When it ends or is stopped, a delete-when-finished
 * sound destroys itself, while a kept one stays in the list of live sounds and can be played
 * again. Natural ends take effect while the test pumps, so tests that wait for one use pumpUntil.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "services/fixtures/SoundTestSupport.h"

namespace soundtest {
namespace {

using fw::AudioEngine;
using SoundEngineState = fw::AudioEngine::AudioState;

using JXSoundTest = SoundTest;

TEST_F(JXSoundTest, PlayingAnEffectAgainReplacesTheEarlierOne)
{
    auto* sound = new JXSound(tone(1, kLong), 1);
    sound->play(false, false);
    const int first = sound->getEngineId();
    ASSERT_NE(first, -1);
    // Playing again reuses the object but not the engine id: the earlier playback is dropped, and
    // there is still one live sound.
    sound->play(false, false);
    const int second = sound->getEngineId();
    EXPECT_NE(second, first);
    EXPECT_EQ(AudioEngine::getState(first), SoundEngineState::ERROR);
    EXPECT_EQ(AudioEngine::getState(second), SoundEngineState::PLAYING);
    EXPECT_EQ(sound->getState(), JXSound::kStatePlaying);
    EXPECT_EQ(JXSound::getLiveSounds().size(), 1u);
}

TEST_F(JXSoundTest, SecondMusicTakesTheChannelAndStopsTheFirst)
{
    int firstFinished = 0;
    auto* first = new JXSound(tone(1, kLong), 0);
    first->setDeleteWhenFinished(true);
    first->setFinishCallback([&] { ++firstFinished; });
    first->play(true, true);
    EXPECT_EQ(JXSound::getCurrentMusic(), first);
    EXPECT_EQ(first->getEngineId(), -1);
    EXPECT_TRUE(first->isLooping());

    auto* kept = new JXSound(tone(2, kLong, 660.0), 0);
    // Taking the channel counts as a stop for its holder. The first sound is delete-when-finished,
    // so its callback runs and it is gone; its pointer may only be looked up from here on.
    kept->play(false, true);
    EXPECT_EQ(firstFinished, 1);
    EXPECT_FALSE(isLive(first));
    EXPECT_EQ(JXSound::getCurrentMusic(), kept);
    EXPECT_FALSE(kept->isLooping());
    EXPECT_TRUE(musicChannelPlaying());

    auto* third = new JXSound(tone(3, kLong), 0);
    third->play(true, true);
    // Unlike the first, this sound was not set to delete itself, so losing the channel leaves it
    // stopped but alive.
    EXPECT_EQ(kept->getState(), JXSound::kStateStopped);
    EXPECT_TRUE(isLive(kept));
    EXPECT_EQ(JXSound::getCurrentMusic(), third);

    third->stop();
    EXPECT_EQ(JXSound::getCurrentMusic(), nullptr);
    EXPECT_FALSE(musicChannelPlaying());
}

TEST_F(JXSoundTest, AMutedChannelPlaysNothing)
{
    struct Case {
        bool effectsMuted, musicMuted, asMusic, plays;
    };
    // The first two rows mute the channel the sound is meant for, the last two mute only the other
    // one, which must not matter.
    const Case cases[] = {
        {true, false, false, false},
        {false, true, true, false},
        {true, false, true, true},
        {false, true, false, true},
    };
    auto model = tone(1, kLong);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effects muted " << c.effectsMuted << ", music " << c.asMusic);
        mutes.effects = c.effectsMuted;
        mutes.music = c.musicMuted;
        auto* sound = new JXSound(model, 0);
        sound->play(false, c.asMusic);
        EXPECT_EQ(sound->getState(), c.plays ? JXSound::kStatePlaying : JXSound::kStateStopped);
        // Only a playing effect has an engine id, and only playing music is the current music. In
        // the third row the sound plays as music, so its id is -1 and it is current.
        EXPECT_EQ(sound->getEngineId() != -1, c.plays && !c.asMusic);
        EXPECT_EQ(JXSound::getCurrentMusic() == sound, c.plays && c.asMusic);
        // Not delete-when-finished, so the loop has to delete it, which also keeps it from
        // reaching into the next row.
        delete sound;
    }
}

// The finish callback belongs to the sound's destruction: it runs when a delete-when-finished
// sound ends or is stopped, and when a kept sound is deleted, but not at a kept sound's end.
TEST_F(JXSoundTest, FinishCallbackRunsOnceWhenTheSoundIsDestroyedOnTheMainThread)
{
    // Keeping thread ids gives both the number of calls and proof that the callback ran on the
    // thread of the test.
    std::vector<std::thread::id> calls;
    auto record = [&] { calls.push_back(std::this_thread::get_id()); };

    auto* forgotten = new JXSound(tone(1, kShort), 1);
    forgotten->setDeleteWhenFinished(true);
    forgotten->setFinishCallback(record);
    forgotten->play(false, false);
    ASSERT_TRUE(pumpUntil([&] { return !isLive(forgotten); }, 3.0));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::this_thread::get_id());

    auto* kept = new JXSound(tone(2, kShort), 1);
    kept->setFinishCallback(record);
    kept->play(false, false);
    ASSERT_TRUE(pumpUntil([&] { return kept->getState() == JXSound::kStateStopped; }, 3.0));
    // The natural end clears the engine id but runs no callback, so the count stays at 1 until the
    // delete below.
    EXPECT_EQ(kept->getEngineId(), -1);
    EXPECT_TRUE(isLive(kept));
    EXPECT_EQ(calls.size(), 1u);
    delete kept;
    EXPECT_EQ(calls.size(), 2u);

    auto* looping = new JXSound(tone(3, kShort), 1);
    looping->setDeleteWhenFinished(true);
    looping->setFinishCallback(record);
    looping->play(true, false);
    // Three lengths of the tone: a sound that did not loop would have ended and deleted itself by
    // now.
    pumpFor(3 * kShort);
    ASSERT_TRUE(isLive(looping));
    looping->stop();
    EXPECT_FALSE(isLive(looping));
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(JXSoundTest, StopLoopingEndsALoopingEffectAfterItsPass)
{
    auto* sound = new JXSound(tone(1, kShort), 1);
    sound->setDeleteWhenFinished(true);
    sound->play(true, false);
    EXPECT_TRUE(sound->isLooping());
    pumpFor(2 * kShort);
    ASSERT_TRUE(isLive(sound));
    // Only the looping flag changes at once. The sound plays on to the end of its pass and then
    // deletes itself as any finished one would.
    sound->stopLooping();
    EXPECT_FALSE(sound->isLooping());
    EXPECT_TRUE(pumpUntil([&] { return !isLive(sound); }, 3.0));
}

// The second constructor argument is the kind that the bulk calls select by. The music and
// screenEffect share kind 0, so kind and channel are separate things.
TEST_F(JXSoundTest, BulkOperationsActOnOneKindOnly)
{
    auto model = tone(1, kLong);
    auto* music = new JXSound(model, 0);
    music->play(true, true);
    auto* screenEffect = new JXSound(model, 0);
    screenEffect->play(true, false);
    auto* objectEffect = new JXSound(model, 1);
    objectEffect->play(true, false);
    auto* forgotten = new JXSound(model, 1);
    forgotten->setDeleteWhenFinished(true);
    forgotten->play(false, false);
    // It never plays, so it has no end at which to delete itself; the deleting stopAll below has
    // to take it as well.
    auto* neverPlayed = new JXSound(model, 1);
    neverPlayed->setDeleteWhenFinished(true);
    auto* character = new JXSound(model, 2);
    character->play(true, false);

    JXSound::pauseAll(1);
    EXPECT_EQ(objectEffect->getState(), JXSound::kStatePaused);
    EXPECT_EQ(AudioEngine::getState(objectEffect->getEngineId()), SoundEngineState::PAUSED);
    EXPECT_EQ(screenEffect->getState(), JXSound::kStatePlaying);
    EXPECT_EQ(character->getState(), JXSound::kStatePlaying);

    JXSound::pauseAll(JXSound::kAllKinds);
    EXPECT_EQ(music->getState(), JXSound::kStatePaused);
    EXPECT_FALSE(musicChannelPlaying());
    // The 0 does not narrow the resume to kind 0: objectEffect, of kind 1 and paused by the first
    // call, is expected to play again, as is character of kind 2.
    JXSound::resumeAll(0);
    EXPECT_TRUE(musicChannelPlaying());
    EXPECT_EQ(character->getState(), JXSound::kStatePlaying);
    EXPECT_EQ(AudioEngine::getState(objectEffect->getEngineId()), SoundEngineState::PLAYING);

    // With false as second argument the sounds are stopped but stay alive, so character still
    // counts below.
    JXSound::stopAll(2, false);
    EXPECT_TRUE(isLive(character));
    EXPECT_EQ(character->getState(), JXSound::kStateStopped);

    int finished = 0;
    objectEffect->setFinishCallback([&] { ++finished; });
    forgotten->setFinishCallback([&] { ++finished; });
    const int objectEngineId = objectEffect->getEngineId();
    // With true, sounds of the kind are deleted even if they were not set to delete themselves:
    // objectEffect was not, yet its callback runs, making two calls with that of forgotten.
    JXSound::stopAll(1, true);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(AudioEngine::getState(objectEngineId), SoundEngineState::ERROR);
    for (const JXSound* live : JXSound::getLiveSounds()) {
        EXPECT_NE(live->getKind(), 1);
    }
    // Of six sounds, the three of kind 1 are gone; music, screenEffect and the stopped character
    // remain.
    EXPECT_EQ(JXSound::getLiveSounds().size(), 3u);
    EXPECT_EQ(screenEffect->getState(), JXSound::kStatePlaying);
    EXPECT_EQ(AudioEngine::getState(screenEffect->getEngineId()), SoundEngineState::PLAYING);
    EXPECT_EQ(JXSound::getCurrentMusic(), music);
    EXPECT_TRUE(musicChannelPlaying());
}

// A finish callback may delete other sounds while a bulk stop walks the list.
TEST_F(JXSoundTest, StopAllSurvivesCallbacksThatDeleteOtherSounds)
{
    auto model = tone(1, kLong);
    auto* owner = new JXSound(model, 1);
    auto* partner = new JXSound(model, 1);
    owner->setDeleteWhenFinished(true);
    // Frees partner in the middle of the bulk stop, so a walk over pointers gathered beforehand
    // would touch a deleted sound. The test relies on owner being reached first: were partner
    // deleted before it, this would delete it a second time.
    owner->setFinishCallback([&partner] {
        delete partner;
        partner = nullptr;
    });
    owner->play(true, false);
    partner->play(true, false);
    JXSound::stopAll(1, true);
    EXPECT_EQ(partner, nullptr);
    EXPECT_TRUE(JXSound::getLiveSounds().empty());
}

TEST_F(JXSoundTest, VolumeIsStoredWhileStoppedAndAppliedWhilePlaying)
{
    auto model = tone(1, kLong);
    auto* effect = new JXSound(model, 0);
    effect->setVolume(0.25f);
    // A sound that is not playing reports 0, whatever was set. The 0.25 is kept and reaches the
    // engine with play.
    EXPECT_FLOAT_EQ(effect->getVolume(), 0.0f);
    effect->play(false, false);
    EXPECT_FLOAT_EQ(AudioEngine::getVolume(effect->getEngineId()), 0.25f);
    effect->setVolume(0.5f);
    EXPECT_FLOAT_EQ(effect->getVolume(), 0.5f);

    auto* music = new JXSound(model, 0);
    music->setVolume(0.3f);
    music->play(true, true);
    // Music has no engine id, so its volume is that of the shared channel.
    EXPECT_FLOAT_EQ(fw::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), 0.3f);
    music->setVolume(0.6f);
    EXPECT_FLOAT_EQ(music->getVolume(), 0.6f);
    music->stop();
    EXPECT_FLOAT_EQ(music->getVolume(), 0.0f);
}

TEST_F(JXSoundTest, AnEffectPlayedAsMusicLeavesTheAudioEngine)
{
    auto* sound = new JXSound(tone(1, kLong), 0);
    sound->play(true, false);
    const int effectId = sound->getEngineId();
    // Playing the same sound as music moves it over: its effect is ended in the engine before the
    // channel is taken, or both would be heard.
    sound->play(true, true);
    EXPECT_EQ(AudioEngine::getState(effectId), SoundEngineState::ERROR);
    EXPECT_EQ(sound->getEngineId(), -1);
    EXPECT_EQ(JXSound::getCurrentMusic(), sound);
    EXPECT_TRUE(musicChannelPlaying());

    // The way back must free the channel in turn and give the sound an engine id again.
    sound->play(false, false);
    EXPECT_EQ(JXSound::getCurrentMusic(), nullptr);
    EXPECT_FALSE(musicChannelPlaying());
    EXPECT_EQ(AudioEngine::getState(sound->getEngineId()), SoundEngineState::PLAYING);
}

}  // namespace
}  // namespace soundtest
