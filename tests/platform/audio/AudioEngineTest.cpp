#include <cstdlib>
#include <cstring>

#include "audio/AudioDevice.h"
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
