#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/AudioDevice.h"
#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include <stb_image_write.h>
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

// What the player reads, whatever the file's name ends in (every sound of an export is stored as
// ".mp3"): WAV, MP3, Ogg Vorbis and FLAC, made by sox, play as effects and as music without a
// line. A picture, a text and damaged audio play nothing, and each is named once, by the name it
// was played under, as a file that is not a sound.
TEST(AudioFiles, TheFormatsThePlayerReadsPlayAndOtherFilesAreNamedOnce) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) GTEST_SKIP() << "run under CTest (SDL_AUDIODRIVER=dummy)";
    audiotest::TempFolder dir;
    std::filesystem::create_directories(dir.file("sounds"));
    for (const char* format : {"wav", "mp3", "ogg", "flac"}) {
        const std::string made = dir.file(std::string("tone.") + format);
        const std::string command = "sox -n -r 44100 -c 2 '" + made + "' synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "sox cannot write " << format;
        std::filesystem::rename(made, dir.file(std::string("sounds/") + format + ".mp3"));
    }
    const std::vector<unsigned char> pixels(8 * 8 * 3, 200);
    ASSERT_NE(stbi_write_png(dir.file("sounds/picture.mp3").c_str(), 8, 8, 3, pixels.data(), 8 * 3), 0);
    std::ofstream(dir.file("sounds/text.mp3"), std::ios::binary) << "a note, not a sound\n";
    std::ofstream(dir.file("sounds/damaged.mp3"), std::ios::binary) << "OggS but nothing a decoder can read";
    fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);

    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    for (int round = 0; round < 2; ++round) {
        for (const char* name : {"wav", "mp3", "ogg", "flac"}) {
            const std::string file = std::string("sounds/") + name + ".mp3";
            EXPECT_NE(fw::AudioEngine::play2d(file), fw::AudioEngine::INVALID_AUDIO_ID) << file;
            fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(file, false);
            EXPECT_TRUE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) << file;
        }
        for (const char* name : {"picture", "text", "damaged"}) {
            // An effect first, as a button's click plays it, then the same file as music.
            const std::string file = std::string("sounds/") + name + ".mp3";
            EXPECT_EQ(fw::AudioEngine::play2d(file), fw::AudioEngine::INVALID_AUDIO_ID) << file;
            fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(file, true);
            EXPECT_FALSE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) << file;
        }
    }
    // Music alone names the file too.
    std::filesystem::copy_file(dir.file("sounds/picture.mp3"), dir.file("sounds/music.mp3"));
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic("sounds/music.mp3", true);
    fw::setDebugOutputSink(nullptr);
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
    fw::FileUtils::destroyInstance();
    const std::string notASound = ": it is not a sound file the player reads (WAV, MP3, Ogg Vorbis or FLAC)";
    EXPECT_EQ(lines, (std::vector<std::string>{"[SoundFile] no sound from sounds/picture.mp3" + notASound,
                                               "[SoundFile] no sound from sounds/text.mp3" + notASound,
                                               "[SoundFile] no sound from sounds/damaged.mp3" + notASound,
                                               "[SoundFile] no sound from sounds/music.mp3" + notASound}));
}

// A sound file that is missing, empty or a folder gives no sound and one line naming it, by the
// name the game plays it under, however often it is played, as an effect or as music.
TEST(AudioFiles, AFileThatGivesNoSoundIsNamedOnce) {
    audiotest::TempFolder dir;
    std::filesystem::create_directories(dir.file("sounds/folder.mp3"));
    std::ofstream(dir.file("sounds/empty.mp3"), std::ios::binary);
    fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
    const struct {
        std::string name;
        std::string line;
    } cases[] = {
        {"sounds/missing.mp3", "[SoundFile] no sound from sounds/missing.mp3: there is no such file"},
        {"sounds/empty.mp3", "[SoundFile] no sound from sounds/empty.mp3: the file is empty"},
        {"sounds/folder.mp3", "[SoundFile] no sound from sounds/folder.mp3: it is a folder"},
    };
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    for (int round = 0; round < 2; ++round) {
        for (const auto& item : cases) {
            EXPECT_EQ(fw::AudioEngine::play2d(item.name), fw::AudioEngine::INVALID_AUDIO_ID) << item.name;
            fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(item.name, true);
            EXPECT_FALSE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying()) << item.name;
        }
    }
    fw::setDebugOutputSink(nullptr);
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
    fw::FileUtils::destroyInstance();
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i], cases[i].line);
    }
}

// A WAV file whose encoding one decoder does not take plays nothing there, and the line says it is
// a WAV file and what to save it as, not that it is no sound file: an IMA ADPCM WAV plays as an
// effect but not as music, a 64-bit float one as music but not as an effect.
TEST(AudioFiles, AWavFileOfAnEncodingOneDecoderLacksIsNamedAsSuch) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (!driver || std::strcmp(driver, "dummy") != 0) GTEST_SKIP() << "run under CTest (SDL_AUDIODRIVER=dummy)";
    audiotest::TempFolder dir;
    std::filesystem::create_directories(dir.file("sounds"));
    const struct {
        const char* name;
        const char* encoding;
    } made[] = {{"adpcm", "-e ima-adpcm -b 4"}, {"double", "-e floating-point -b 64"}};
    for (const auto& item : made) {
        const std::string file = dir.file(std::string(item.name) + ".wav");
        const std::string command = "sox -n -r 22050 -c 1 " + std::string(item.encoding) + " '" + file +
                                    "' synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << "sox cannot write " << item.name;
        std::filesystem::rename(file, dir.file(std::string("sounds/") + item.name + ".mp3"));
    }
    fw::FileUtils::getInstance()->addSearchPath(dir.path(), true);
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_NE(fw::AudioEngine::play2d("sounds/adpcm.mp3"), fw::AudioEngine::INVALID_AUDIO_ID);
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic("sounds/adpcm.mp3", false);
    EXPECT_FALSE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_EQ(fw::AudioEngine::play2d("sounds/double.mp3"), fw::AudioEngine::INVALID_AUDIO_ID);
    fw::SimpleAudioEngine::getInstance()->playBackgroundMusic("sounds/double.mp3", false);
    EXPECT_TRUE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());
    fw::setDebugOutputSink(nullptr);
    fw::AudioEngine::end();
    fw::SimpleAudioEngine::end();
    fw::FileUtils::destroyInstance();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[SoundFile] no sound from sounds/adpcm.mp3: it is a WAV file in an encoding that the player "
                         "does not play as music: save it as 16-bit PCM WAV",
                         "[SoundFile] no sound from sounds/double.mp3: it is a WAV file in an encoding that the player "
                         "does not play as an effect: save it as 16-bit PCM WAV"}));
}
