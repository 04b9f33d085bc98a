#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/AudioEngine.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/audio/fixtures/TestSounds.h"

// SDL's disk driver writes the mixed output (signed 16-bit stereo here) to a file in real time.
// The driver is chosen before the first audio call of the process; CTest's dummy setting is
// overridden for this executable only.
namespace {

class DiskOutput : public ::testing::Test {
protected:
    void SetUp() override {
        output = dir.file("mix.raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        audiotest::writeToneWav(tone, 0.2);
    }

    // Peak amplitude of what the device wrote, once it is closed; -1 when it wrote less than the tone.
    int peakOfOutput() {
        std::ifstream in(output, std::ios::binary);
        const std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (raw.size() < size_t(0.2 * 44100) * 4) return -1;
        int peak = 0;
        for (size_t i = 0; i + 1 < raw.size(); i += 2) {
            const int16_t sample = int16_t(uint16_t(uint8_t(raw[i])) | uint16_t(uint8_t(raw[i + 1])) << 8);
            peak = std::max(peak, std::abs(int(sample)));
        }
        return peak;
    }

    audiotest::TempFolder dir;
    std::string output;
    std::string tone = dir.file("tone.wav");
};

TEST_F(DiskOutput, EffectToneReachesTheOutput) {
    bool ended = false;
    const int id = fw::AudioEngine::play2d(tone);
    ASSERT_TRUE(fw::AudioDevice::isOpen());
    fw::AudioEngine::setFinishCallback(id, [&](int, const std::string&) { ended = true; });
    ASSERT_TRUE(audiotest::pumpUntil([&] { return ended; }, 3.0));
    fw::AudioEngine::end();
    EXPECT_GT(peakOfOutput(), 8000);  // the tone's amplitude is 16383
}

TEST_F(DiskOutput, MusicToneReachesTheOutputAndSilenceDoesNot) {
    auto* music = fw::SimpleAudioEngine::getInstance();
    music->setBackgroundMusicVolume(0.0f);
    music->playBackgroundMusic(tone);
    audiotest::pumpUntil([&] { return !music->isBackgroundMusicPlaying(); }, 3.0);
    fw::SimpleAudioEngine::end();
    EXPECT_EQ(peakOfOutput(), 0);

    music = fw::SimpleAudioEngine::getInstance();
    music->setBackgroundMusicVolume(1.0f);
    music->playBackgroundMusic(tone);
    ASSERT_TRUE(audiotest::pumpUntil([&] { return !music->isBackgroundMusicPlaying(); }, 3.0));
    fw::SimpleAudioEngine::end();
    EXPECT_GT(peakOfOutput(), 8000);
}

}  // namespace
