#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#define AUDIO_BEHAVIOUR_SUITE NoDeviceAudio
#include "platform/audio/fixtures/CommonAudioTests.h"
#include "os/DebugOutput.h"

// A driver that does not exist stands for a machine without a sound card.
void selectAudioDriver() { setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }

TEST(NoAudioDevice, LogsOneLineAndCarriesOn) {
    selectAudioDriver();
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    const int id = fw::AudioEngine::play2d("whatever.wav");
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic("whatever.mp3");
    fw::setDebugOutputSink(nullptr);
    // The device's one line; beside it, the two files that are not there are named.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("[Audio] no audio output (", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "[SoundFile] no sound from whatever.wav: there is no such file");
    EXPECT_EQ(lines[2], "[SoundFile] no sound from whatever.mp3: there is no such file");
    EXPECT_FALSE(fw::AudioDevice::isOpen());
    EXPECT_EQ(id, fw::AudioEngine::INVALID_AUDIO_ID);
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
}
