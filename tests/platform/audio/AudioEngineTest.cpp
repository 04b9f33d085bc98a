#include <cstdlib>
#include <cstring>

#include "audio/AudioDevice.h"
#include "fs/FileUtils.h"
#define AUDIO_BEHAVIOUR_SUITE DummyDriverAudio
#include "platform/audio/fixtures/CommonAudioTests.h"

// CTest runs these with SDL's dummy driver: real mixing in real time, no sound card needed.
void selectAudioDriver() {}

TEST(AudioDeviceDummy, OpensWithTheDummyDriver) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) GTEST_SKIP() << "run under CTest (SDL_AUDIODRIVER=dummy)";
    EXPECT_TRUE(fw::AudioDevice::acquire());
    fw::AudioDevice::release();
    EXPECT_FALSE(fw::AudioDevice::isOpen());
}

TEST(AudioFiles, SoundsResolveThroughTheSearchPathsLikeOtherResources) {
    audiotest::TempFolder dir;
    std::filesystem::create_directories(dir.file("sounds"));
    audiotest::writeToneWav(dir.file("sounds/JXModelSound_ID7.wav"), 0.1);
    fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
    const int id = fw::AudioEngine::play2d("sounds/JXModelSound_ID7.wav");
    EXPECT_NE(id, fw::AudioEngine::INVALID_AUDIO_ID);
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic("/sounds/JXModelSound_ID7.wav", true);
    EXPECT_TRUE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
    fw::FileUtils::destroyInstance();
}
