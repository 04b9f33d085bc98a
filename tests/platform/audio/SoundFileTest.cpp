/*
 * Checks reading a sound file into memory and working out its length in seconds from those bytes,
 * for WAV, MP3 and unrecognised data.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "audio/SoundFile.h"
#include "platform/audio/fixtures/TestSounds.h"

using fw::SoundFile;

TEST(SoundFile, ReadsBytesAndGivesNothingForAMissingFile) {
    audiotest::TempFolder dir;
    audiotest::writeToneWav(dir.file("t.wav"), 0.5);
    // A 44-byte WAV header, then 0.5 s * 44100 = 22050 frames of 4 bytes each: 88244 bytes.
    EXPECT_EQ(SoundFile::read(dir.file("t.wav")).size(), 44u + 44100u / 2u * 4u);
    EXPECT_TRUE(SoundFile::read(dir.file("none.wav")).empty());
}

TEST(SoundFile, LengthOfWavIsExactAndOfUnknownDataEstimated) {
    audiotest::TempFolder dir;
    audiotest::writeToneWav(dir.file("t.wav"), 0.5);
    EXPECT_NEAR(SoundFile::lengthSeconds(SoundFile::read(dir.file("t.wav"))), 0.5, 1e-4);
    // Empty data, which is also what reading a missing file gives, has length 0.
    EXPECT_DOUBLE_EQ(SoundFile::lengthSeconds({}), 0.0);
    const std::vector<unsigned char> noise(16000, 0x5a);  // 1 s at 128 kbit/s
    EXPECT_NEAR(SoundFile::lengthSeconds(noise), 1.0, 1e-9);
}

TEST(SoundFile, LengthOfMp3CountsItsFrames) {
    audiotest::TempFolder dir;
    const std::string mp3 = dir.file("t.mp3");
    const std::string command = "sox -n -r 44100 -c 2 '" + mp3 + "' synth 0.6 sine 440 2>/dev/null";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "sox with mp3 support is not installed";
    // The encoder adds up to a few frames of delay and padding (26 ms each).
    EXPECT_NEAR(SoundFile::lengthSeconds(SoundFile::read(mp3)), 0.6, 0.08);
}
