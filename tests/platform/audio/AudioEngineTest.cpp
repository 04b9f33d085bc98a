#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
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

TEST(AudioFiles, MusicThatDoesNotDecodeGivesOneLineWithItsPath) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) GTEST_SKIP() << "run under CTest (SDL_AUDIODRIVER=dummy)";
    audiotest::TempFolder dir;
    const std::string path = dir.file("broken.ogg");
    std::ofstream(path, std::ios::binary) << "OggS but nothing a decoder can read";
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(path, true);
    fw::setDebugOutputSink(nullptr);
    EXPECT_FALSE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    fw::SimpleAudioEngine::end();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot decode music file " + path), std::string::npos) << lines[0];
}

// A sound file that is missing, empty or a folder gives no sound and one line naming it, however
// often it is played, as music or as an effect.
TEST(AudioFiles, AFileThatGivesNoSoundIsNamedOnce) {
    audiotest::TempFolder dir;
    std::ofstream(dir.file("empty.mp3"), std::ios::binary);
    std::filesystem::create_directories(dir.file("folder.mp3"));
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {dir.file("missing.mp3"), "[SoundFile] no sound from " + dir.file("missing.mp3") + ": there is no such file"},
        {dir.file("empty.mp3"), "[SoundFile] no sound from " + dir.file("empty.mp3") + ": the file is empty"},
        {dir.file("folder.mp3"), "[SoundFile] no sound from " + dir.file("folder.mp3") + ": it is a folder"},
    };
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    for (int round = 0; round < 2; ++round) {
        for (const auto& item : cases) {
            fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(item.path, true);
            EXPECT_FALSE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) << item.path;
            EXPECT_EQ(fw::AudioEngine::play2d(item.path), fw::AudioEngine::INVALID_AUDIO_ID) << item.path;
        }
    }
    fw::setDebugOutputSink(nullptr);
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i], cases[i].line);
    }
}
